// build.h - the build of one output program from the listing and a kernel template.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kernel/hide_stack.h"
#include "run_context.h"

namespace veltrix {

// The text in a kernel template line, in any letter case, after which the kernel begins.
inline constexpr std::string_view kKernelMarker = "<<KERNEL FOR LCC>>";

// Reads the source listing and the kernel template kernel_file and writes SourceName +
// ".Spin". Returns false, with the console line for it in *err, when nothing was built.
bool BuildProgram(RunContext& ctx, std::string_view kernel_file, std::string* err);

// Appends line to KeptLines unless the current level is hidden.
void KeepLine(RunContext& ctx, std::string_view line);

// Sorts one kernel template line after the marker into the line store, the instruction
// parser or the directive processor. ctx.LineNumber must already count it.
void ClassifyLine(RunContext& ctx, std::string_view line);

// The section that line opens when it starts with a section keyword in column 1 and in upper
// case: Level::kSpin for CON, VAR, PUB and PRI, Level::kPasm for DAT. The keyword must stand
// alone or be followed by a space.
std::optional<Level> SectionKeyword(std::string_view line);

}  // namespace veltrix
