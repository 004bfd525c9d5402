// bytecode_version.cpp - INSERT BYTECODEVERSION: the bytecode version that the listing names.

#include <string_view>

#include "veltrix/generate/generators.h"

namespace veltrix {
// The first version line anywhere in the listing counts, also one behind the end line; the
// listing's reading kept it. See Note [kept listing].
void WriteBytecodeVersion(const RunContext& ctx, ProgramWriter& out) {
  if (!ctx.Listing.VersionFound) return;
  out.Write("  return String( \"");
  out.Write(ctx.Listing.Version);
  out.WriteLine("\" )", kFromBlock);
}

}  // namespace veltrix
