// tv_pin.cpp - placeholder until this generated block is written.

#include "generate/generators.h"

namespace veltrix {

// Writes nothing yet.
void WriteTvPin(RunContext&, LineWriter&) {}

}  // namespace veltrix
