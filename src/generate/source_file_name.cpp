// source_file_name.cpp - placeholder until this generated block is written.

#include "generate/generators.h"

namespace veltrix {

// Writes nothing yet.
void WriteSourceFileName(RunContext&, LineWriter&) {}

}  // namespace veltrix
