// opcode_table.cpp - INSERT OPCTABLE: the jump table the virtual machine dispatches through.

#include <algorithm>
#include <string>

#include "base/ascii.h"
#include "base/numbers.h"
#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"
#include "veltrix/messages.h"

namespace veltrix {
// One jmp per number from $C0 to MaxOpcode, so the entry for opcode n lies n - $C0 longs
// after OpcTable; an unnamed number jumps to Crash.
void WriteOpcodeTable(const RunContext& ctx, ProgramWriter& out) {
  std::string label = "OpcTable";
  int32_t last = std::min(ctx.MaxOpcode, kLastOpcode);
  for (int32_t n = kFirstDispatch; n <= last; ++n) {
    const std::string& name = ctx.OpcodeNames[n];
    std::string line = PadToColumn(kMnemonicColumn, label) + "jmp";
    label.clear();
    line = PadToColumn(kOperandColumn, line) + "#" + (name.empty() ? "Crash" : name);
    line = PadToColumn(kCommentColumn, line) + "' $";
    line += HexByte(static_cast<uint32_t>(n));
    if (name.empty()) line += " - Missing Opcode";
    out.WriteLine(line, kFromBlock);
  }
}

void ReportMissingRoutines(const RunContext& ctx) {
  if (!ctx.OpcodeTableInserted) return;
  for (int32_t n = kFirstDispatch; n <= std::min(ctx.MaxOpcode, kLastOpcode); ++n) {
    const std::string& name = ctx.OpcodeNames[static_cast<size_t>(n)];
    if (name.empty() || ctx.RoutineLabelled[static_cast<size_t>(n)]) continue;
    ReportAtListing(
        ctx, Severity::kWarning, ctx.OpcodeLines[n],
        "No routine " + name + " for opcode $" + std::string(HexByte(static_cast<uint32_t>(n))));
  }
}

}  // namespace veltrix
