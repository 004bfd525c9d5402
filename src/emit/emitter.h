// emitter.h - writes one Instructions entry into the output program.

#pragma once

#include <string>

#include "host/line_writer.h"
#include "run_context.h"

namespace veltrix {

// Writes Instructions[index] in columns, with the label that waits for it (pending, the value
// of ctx.PendingLabel when called, which it may be) in front, or carries out its generator
// mnemonic. Updates ctx.PendingLabel.
void EmitInstruction(RunContext& ctx, LineWriter& out, size_t index, const std::string& pending);

}  // namespace veltrix
