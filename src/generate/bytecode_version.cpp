// bytecode_version.cpp - placeholder until this generated block is written.

#include "generate/generators.h"

namespace veltrix {

// Writes nothing yet.
void WriteBytecodeVersion(RunContext&, LineWriter&) {}

}  // namespace veltrix
