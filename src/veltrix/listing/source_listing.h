// source_listing.h - reads the source listing into the opcode and code-line tables.

#pragma once

#include <cstdint>
#include <cstdio>

#include "base/error.h"
#include "host/files.h"
#include "host/line_reader.h"
#include "veltrix/run_context.h"

namespace veltrix {

// Reads SourceName + ".Lst", its one reading: fills OpcodeNames, MaxOpcode and CodeLines,
// keeps in Listing what the bytecode image and version need (see Note [kept listing]) and, with
// BATCH, appends the listing's flags to Options. False, with "Cannot open " + the name in
// *err, when the file cannot be opened (the tables are then left as they were) or when
// reading it fails part way (they hold what was read).
bool ReadSourceListing(RunContext& ctx, Error* err);

// The two steps of ReadSourceListing: opening SourceName + ".Lst" (false when it cannot be
// opened), then reading the open file (false when reading fails part way).
bool OpenSourceListing(const RunContext& ctx, FileHandle* file);
bool ReadSourceListing(RunContext& ctx, std::FILE* file);

// The same from an open reader: creates the tables afresh and reads up to the end line or
// the end of the text; listing_bytes, the size of the listing when known, tells how much room
// to make at once. Reports nothing; lines it does not know are passed over.
void ReadSourceListing(RunContext& ctx, LineReader& reader, uint64_t listing_bytes = 0);

}  // namespace veltrix
