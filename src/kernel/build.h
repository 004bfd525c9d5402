// build.h - the build of one output program from the listing and a kernel template.

#pragma once

#include <string>
#include <string_view>

#include "run_context.h"

namespace veltrix {

// Reads the source listing and the kernel template kernel_file and writes SourceName +
// ".Spin". Returns false, with the console line for it in *err, when nothing was built.
bool BuildProgram(RunContext& ctx, std::string_view kernel_file, std::string* err);

}  // namespace veltrix
