// command_line.cpp - placeholder.
#include "driver/command_line.h"
namespace veltrix {
// Takes the whole command-line text as the source name; the other two functions do nothing.
void ParseCommandLine(RunContext& ctx, std::string_view command_line) {
  ctx.SourceName = std::string(command_line);
}
void RemoveOption(RunContext&, std::string_view) {}
void PrintHelp(RunContext&) {}
}  // namespace veltrix
