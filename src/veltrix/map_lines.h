// map_lines.h - tells the line map where the program lines written next come from.

#pragma once

#include <cstdint>

#include "host/line_writer.h"
#include "veltrix/line_map.h"
#include "veltrix/run_context.h"

namespace veltrix {

// The lines that out writes from now on come from kernel line line_number (counted from the
// marker, as LineNumber is). keeps_columns: they are copied as written. See Note [line map].
inline void MapKernelLine(const RunContext& ctx, const LineWriter& out, int32_t line_number,
                          bool keeps_columns = false) {
  if (ctx.Map == nullptr) return;
  ctx.Map->SetOrigin(out.LinesEnded() + 1,
                     {ctx.MapKernel, ctx.Places.MarkerLine + line_number, keeps_columns});
}

// The lines that out writes from now on come from line listing_line of the listing.
inline void MapListingLine(const RunContext& ctx, const LineWriter& out, int64_t listing_line) {
  if (ctx.Map == nullptr) return;
  ctx.Map->SetOrigin(out.LinesEnded() + 1, {ctx.MapListing, listing_line, false});
}

}  // namespace veltrix
