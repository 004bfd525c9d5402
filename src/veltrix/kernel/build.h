// build.h - the build of one output program from the listing and a kernel template.

#pragma once

#include <string>
#include <string_view>

#include "veltrix/run_context.h"

namespace veltrix {

// Reads the source listing and the kernel template kernel_file and writes SourceName +
// ".Spin". Returns false, with the console line for it in *err, when nothing was built; the
// line is about a file (the listing, the template or the program), whose name goes to
// *err_file when it is not null.
bool BuildProgram(RunContext& ctx, std::string_view kernel_file, std::string* err,
                  std::string* err_file = nullptr);

}  // namespace veltrix
