// output_program.cpp - placeholder.
#include "emit/output_program.h"
namespace veltrix {
// Returns true without reading the context or touching the string, which may be null.
bool WriteOutputProgram(RunContext&, std::string*) { return true; }
void WriteProgramLines(RunContext&, LineWriter&) {}
void WriteKeptLine(RunContext&, LineWriter&, size_t) {}
}  // namespace veltrix
