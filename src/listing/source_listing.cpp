// source_listing.cpp - placeholder.
#include "listing/source_listing.h"
namespace veltrix {
bool ReadSourceListing(RunContext&) { return true; }
void ReadSourceListing(RunContext&, LineReader&) {}
}  // namespace veltrix
