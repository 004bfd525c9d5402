// source_listing.h - reads the source listing into the opcode and code-line tables.

#pragma once

#include "host/line_reader.h"
#include "run_context.h"

namespace veltrix {

// Reads SourceName + ".Lst": fills OpcodeNames, MaxOpcode and CodeLines and, with BATCH,
// appends the listing's flags to Options. False when the file cannot be opened.
bool ReadSourceListing(RunContext& ctx);

// The same from an open reader.
void ReadSourceListing(RunContext& ctx, LineReader& reader);

}  // namespace veltrix
