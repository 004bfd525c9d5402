// newest_version.h - the newest numbered version of a file: BASE_NNN.Spin.

#pragma once

#include <string>
#include <string_view>

#include "host/files.h"

namespace veltrix {

// base + "_" + three digits for the newest numbered version of base + ".Spin", else base when
// base + ".Spin" exists, else "". The digits are decided one position at a time, highest
// first, and the search never goes back. Kernel templates and the debugger object are found
// this way.
std::string FindNewestVersion(const Host& host, std::string_view base);

}  // namespace veltrix
