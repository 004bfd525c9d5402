// build.cpp - the build of one output program: the listing is read, its opcode names are
// registered, the kernel template is read and the program is written, in that order.

#include "veltrix/kernel/build.h"

#include <cstdint>
#include <string>

#include "veltrix/emit/instruction_parser.h"
#include "veltrix/emit/output_program.h"
#include "veltrix/generate/generators.h"
#include "veltrix/kernel/template_reader.h"
#include "veltrix/listing/source_listing.h"
#include "veltrix/messages.h"

namespace veltrix {
namespace {

// Hands every named opcode from 1 up to MaxOpcode to the parser; opcode 0 never takes part.
void RegisterOpcodes(RunContext& ctx) {
  std::string line;
  for (int32_t n = 1; n <= ctx.MaxOpcode && n < static_cast<int32_t>(ctx.OpcodeNames.size()); ++n) {
    const std::string& name = ctx.OpcodeNames[static_cast<size_t>(n)];
    if (name.empty()) continue;
    line = " OPC ";
    line += name;
    ParseInstructionLine(ctx, line);
  }
}

// A listing without its end line was cut short: the image may lack its last part.
void ReportMissingEnd(RunContext& ctx) {
  if (!ctx.ListingEndSeen) {
    ReportAtListing(ctx, Severity::kWarning, 0, "Missing END in " + ctx.SourceName + ".Lst");
  }
}

}  // namespace

bool BuildProgram(RunContext& ctx, std::string_view kernel_file, Error* err) {
  ctx.Places.Listing = NameShownInMessages(ctx, ctx.SourceName + ".Lst");
  if (!ReadSourceListing(ctx, err)) return false;
  ReportMissingEnd(ctx);
  StartTemplate(ctx);
  RegisterOpcodes(ctx);
  if (!ReadKernelTemplate(ctx, kernel_file, err)) return false;
  ReportMissingRoutines(ctx);
  return WriteOutputProgram(ctx, err);
}

}  // namespace veltrix
