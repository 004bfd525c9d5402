// build.h - the build of one output program from the listing and a kernel template.

#pragma once

#include <string>
#include <string_view>

#include "run_context.h"

namespace veltrix {

// Reads the source listing and the kernel template kernel_file and writes SourceName +
// ".Spin". Returns false, with the console line for it in *err, when nothing was built.
bool BuildProgram(RunContext& ctx, std::string_view kernel_file, std::string* err);

// Appends line to KeptLines unless the current level is hidden.
void KeepLine(RunContext& ctx, std::string_view line);

// Sorts one kernel template line after the marker into the line store, the instruction
// parser or the directive processor. ctx.LineNumber must already count it.
void ClassifyLine(RunContext& ctx, std::string_view line);

}  // namespace veltrix
