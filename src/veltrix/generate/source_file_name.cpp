// source_file_name.cpp - INSERT SOURCEFILE: the name of the C source the program came from.

#include "veltrix/generate/generators.h"

namespace veltrix {

void WriteSourceFileName(const RunContext& ctx, LineWriter& out) {
  out.Write("  return String( \"");
  out.Write(ctx.SourceName);
  out.WriteLine(".c\" )");
}

}  // namespace veltrix
