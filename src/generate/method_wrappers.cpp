// method_wrappers.cpp - placeholder until this generated block is written.

#include "generate/generators.h"

namespace veltrix {

// Writes nothing yet.
void WriteMethodWrappers(RunContext&, LineWriter&) {}

}  // namespace veltrix
