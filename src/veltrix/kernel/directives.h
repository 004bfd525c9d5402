// directives.h - template directives, the visibility stack and the processing log.

#pragma once

#include <string_view>

#include "veltrix/run_context.h"

namespace veltrix {

// Carries out one directive line of the kernel template (a comment line whose text after
// "'" and spaces begins with "<<"), with ctx.LineNumber set.
void ProcessDirective(RunContext& ctx, std::string_view line);

// Opens a hidden level, then logs text.
void PushHidden(RunContext& ctx, std::string_view text);
// Opens a level that copies the top entry, then logs text.
void PushCopy(RunContext& ctx, std::string_view text);
// Logs text, then closes the top level; a pop that would take the mode entry, or finds the
// stack empty, is reported as a nesting error and closes nothing.
void PopLevel(RunContext& ctx, std::string_view text);

// Called when the whole template has been read: reports each level still open above the
// mode entry, outermost first, by the line of the directive that opened it, on the console
// and, with a log, in the log at column 1.
void ReportOpenLevels(RunContext& ctx);

}  // namespace veltrix
