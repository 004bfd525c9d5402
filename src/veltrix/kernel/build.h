// build.h - the build of one output program from the listing and a kernel template.

#pragma once

#include <string_view>

#include "base/error.h"
#include "veltrix/run_context.h"

namespace veltrix {

// Reads the source listing and the kernel template kernel_file and writes SourceName +
// ".Spin". Returns false when nothing was built, with the error in *err: it is about a file
// (the listing, the template or the program), which err->file names.
bool BuildProgram(RunContext& ctx, std::string_view kernel_file, Error* err);

}  // namespace veltrix
