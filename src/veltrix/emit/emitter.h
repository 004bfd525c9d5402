// emitter.h - writes one Instructions entry into the output program.

#pragma once

#include <cstddef>

#include "veltrix/program_writer.h"
#include "veltrix/run_context.h"

namespace veltrix {

// Writes Instructions[index] in columns, with the label that waits for it
// (Writer.PendingLabel) in front, or carries out its generator mnemonic. Updates the label
// that waits.
void EmitInstruction(RunContext& ctx, ProgramWriter& out, size_t index);

}  // namespace veltrix
