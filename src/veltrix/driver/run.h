// run.h - the run driver: from the command line to the finished program.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"
#include "veltrix/driver/run_flags.h"
#include "veltrix/run_context.h"

namespace veltrix {

// The exit status of a command line whose flags are wrong: nothing is read or written.
inline constexpr int kFlagErrorStatus = 2;

// Runs one build in host's directory with the flags and returns the exit status: 0 after a
// finished build (warnings included, unless flags.werror), the help screen or the version
// line, 1 when the run ends on an error. flags.help shows the help screen and the flags,
// flags.version prints "veltrix " + the version.
int Run(Host& host, const RunFlags& flags, std::string_view command_line);

// Runs the program's arguments: the flags at their start (see ParseFlags), then the rest
// joined by single spaces as the command line. A wrong flag is said on standard error and
// ends the run with kFlagErrorStatus.
int RunArguments(Host& host, const std::vector<std::string>& args);

// As RunArguments, with command_line split into arguments at each space.
int Run(Host& host, std::string_view command_line);

}  // namespace veltrix
