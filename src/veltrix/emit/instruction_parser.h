// instruction_parser.h - splits assembly lines into Instructions entries, with checks.

#pragma once

#include <string_view>

#include "veltrix/run_context.h"

namespace veltrix {

// Appends zero or more entries for one assembly line to ctx.Instructions, with the current
// ctx.LineNumber, and may print warnings. Does nothing while the current level is hidden.
void ParseInstructionLine(RunContext& ctx, std::string_view line);

}  // namespace veltrix
