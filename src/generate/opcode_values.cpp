// opcode_values.cpp - placeholder until this generated block is written.

#include "generate/generators.h"

namespace veltrix {

// Writes nothing yet.
void WriteOpcodeValues(RunContext&, LineWriter&) {}

}  // namespace veltrix
