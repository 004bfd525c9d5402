// source_file_name.cpp - INSERT SOURCEFILE: the name of the C source the program came from.

#include "veltrix/generate/generators.h"

namespace veltrix {

void WriteSourceFileName(const RunContext& ctx, ProgramWriter& out) {
  out.Write("  return String( \"");
  out.Write(ctx.SourceName);
  out.WriteLine(".c\" )", kFromBlock);
}

}  // namespace veltrix
