// name_hints.h - what the run says besides "Cannot find" when the typed text explains why.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"

namespace veltrix {

// The lines that follow "Cannot find NAME.Lst" for the text typed after the flags: how the
// command is used for an empty one; what happened and what to type when the name holds a path
// (a "/" starts the options) or a flag after it (flags go before the name); none otherwise.
// host's folder tells a path from a run of options ("/tmp/x/hello" from "/SPIN/LOG").
std::vector<std::string> NameHints(const Host& host, std::string_view typed);

}  // namespace veltrix
