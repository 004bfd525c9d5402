// emitter.cpp - placeholder.
#include "emit/emitter.h"
namespace veltrix {
void EmitInstruction(RunContext&, LineWriter&, size_t, std::string) {}
}  // namespace veltrix
