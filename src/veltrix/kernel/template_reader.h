// template_reader.h - reads the kernel template into the kept lines and the instructions.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "veltrix/hide_stack.h"
#include "veltrix/run_context.h"

namespace veltrix {

// The text in a kernel template line, in any letter case, after which the kernel begins.
inline constexpr std::string_view kKernelMarker = "<<KERNEL FOR LCC>>";

// Sets the template's tables and reading state to their start.
void StartTemplate(RunContext& ctx);

// Reads the kernel template kernel_file into the tables, behind the entries made before.
// False, with the error about kernel_file that ends the build in *err, when the file cannot
// be read or holds no marker.
bool ReadKernelTemplate(RunContext& ctx, std::string_view kernel_file, Error* err);

// Sorts one kernel template line after the marker into the line store, the instruction
// parser or the directive processor, following its block comments. ctx.LineNumber must
// already count it.
void ClassifyLine(RunContext& ctx, std::string_view line);

// The section that line opens when it starts with a section keyword in column 1, in any
// letter case: Level::kSpin for CON, VAR, OBJ, PUB and PRI, Level::kPasm for DAT. The
// keyword stands alone or is followed by a space, a tab, a "'" or a "{".
std::optional<Level> SectionKeyword(std::string_view line);

}  // namespace veltrix
