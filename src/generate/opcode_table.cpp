// opcode_table.cpp - placeholder until this generated block is written.

#include "generate/generators.h"

namespace veltrix {

// Writes nothing yet.
void WriteOpcodeTable(RunContext&, LineWriter&) {}

}  // namespace veltrix
