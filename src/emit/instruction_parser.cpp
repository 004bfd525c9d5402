// instruction_parser.cpp - placeholder.
#include "emit/instruction_parser.h"
namespace veltrix {
void ParseInstructionLine(RunContext&, std::string_view) {}
}  // namespace veltrix
