// directives.h - template directives, the visibility stack and the processing log.

#pragma once

#include <string_view>

#include "run_context.h"

namespace veltrix {

// Carries out one directive line of the kernel template (a comment line whose text after
// "'" and spaces begins with "<<"), with ctx.LineNumber set.
void ProcessDirective(RunContext& ctx, std::string_view line);

// Opens a hidden level, then logs text.
void PushHidden(RunContext& ctx, std::string_view text);
// Opens a level that copies the top entry, then logs text.
void PushCopy(RunContext& ctx, std::string_view text);
// Logs text, reports a pop from an empty stack, then closes the top level.
void PopLevel(RunContext& ctx, std::string_view text);

}  // namespace veltrix
