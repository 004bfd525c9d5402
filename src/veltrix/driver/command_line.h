// command_line.h - turns the command line into SourceName and Options; the help screen.

#pragma once

#include <string_view>

#include "veltrix/run_context.h"

namespace veltrix {

// Sets ctx.SourceName and ctx.Options from the command-line text (the program's arguments
// joined by single spaces). Prints one empty console line unless BATCH is given or the
// console shows no notes or no plain messages.
void ParseCommandLine(RunContext& ctx, std::string_view command_line);

// Deletes from ctx.Options every entry that begins with "/" + name, with whatever is attached
// to it up to the next "/".
void RemoveOption(RunContext& ctx, std::string_view name);

// Prints the help screen. The caller ends the run with exit status 0.
void PrintHelp(RunContext& ctx);

// Prints what --help shows below the help screen: a line for each flag, then where the
// manual is.
void PrintFlagHelp(RunContext& ctx);

}  // namespace veltrix
