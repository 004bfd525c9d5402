// variable_names.cpp - placeholder until this generated block is written.

#include "generate/generators.h"

namespace veltrix {

// Writes nothing yet.
void WriteVariableNames(RunContext&, LineWriter&) {}

}  // namespace veltrix
