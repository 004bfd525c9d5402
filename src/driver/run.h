// run.h - the run driver: from the command line to the finished program.

#pragma once

#include <string>
#include <string_view>

#include "host/files.h"
#include "run_context.h"

namespace veltrix {

// Runs one build in host's directory and returns the exit status: 0 after a finished build
// (warnings included), the help screen or the version line, 1 when the run ends on an error.
// A command line of exactly "--help" shows the help screen as "/?" does; exactly "--version"
// prints "veltrix " + the version.
int Run(Host& host, std::string_view command_line);

// Chooses the kernel template from ctx.Options: the one named by /KERNEL:name (or
// /KERNAL:name), as name + ".Spin" or else "Kernel_" + name + ".Spin", otherwise the newest
// numbered default kernel, otherwise "Kernel". Sets *kernel_name to the base name without
// ".Spin"; the default need not exist. False, with the console line in *err, when the options
// name no usable kernel.
bool ChooseKernel(const RunContext& ctx, std::string* kernel_name, std::string* err);

}  // namespace veltrix
