// build.h - the build of one output program from the listing and a kernel template.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hide_stack.h"
#include "run_context.h"

namespace veltrix {

// The text in a kernel template line, in any letter case, after which the kernel begins.
inline constexpr std::string_view kKernelMarker = "<<KERNEL FOR LCC>>";

// Reads the source listing and the kernel template kernel_file and writes SourceName +
// ".Spin". Returns false, with the console line for it in *err, when nothing was built.
bool BuildProgram(RunContext& ctx, std::string_view kernel_file, std::string* err);

// Appends line, without trailing blanks, to KeptLines unless the current level is hidden;
// section marks a section keyword line.
void KeepLine(RunContext& ctx, std::string_view line, bool section = false);

// Sorts one kernel template line after the marker into the line store, the instruction
// parser or the directive processor, following its block comments. ctx.LineNumber must
// already count it.
void ClassifyLine(RunContext& ctx, std::string_view line);

// The section that line opens when it starts with a section keyword in column 1, in any
// letter case: Level::kSpin for CON, VAR, OBJ, PUB and PRI, Level::kPasm for DAT. The
// keyword stands alone or is followed by a space, a tab, a "'" or a "{".
std::optional<Level> SectionKeyword(std::string_view line);

}  // namespace veltrix
