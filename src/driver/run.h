// run.h - the run driver: from the command line to the finished program.

#pragma once

#include <string>
#include <string_view>

#include "host/files.h"

namespace veltrix {

// Runs one build in host's directory and returns the exit status: 0 after a finished build
// (warnings included) or the help screen, 1 when the run ends on an error.
int Run(Host& host, std::string_view command_line);

// base + "_" + three digits for the newest numbered version of base + ".Spin", else base when
// base + ".Spin" exists, else "". The digits are decided one position at a time, highest
// first, and the search never goes back.
std::string FindNewestVersion(const Host& host, std::string_view base);

}  // namespace veltrix
