// bytecode_image.cpp - placeholder until this generated block is written.

#include "generate/generators.h"

namespace veltrix {

// Writes nothing yet.
void WriteBytecodeImage(RunContext&, LineWriter&) {}

}  // namespace veltrix
