// opcode_table.cpp - INSERT OPCTABLE: the jump table the virtual machine dispatches through.

#include <algorithm>
#include <string>
#include <unordered_set>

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
  // Spin's labels are the same in any letter case.
  std::unordered_set<std::string> labels;
  bool table = false;
  for (const Instruction& ins : ctx.Instructions) {
    if (ins.line_number == 0) continue;
    const std::string_view mnemonic = ctx.Text(ins.mnemonic());
    if (EqualsUpperAscii(mnemonic, "LAB")) {
      labels.insert(UpperAscii(ctx.Text(ins.operands())));
    } else if (EqualsUpperAscii(mnemonic, "INSERT") && ctx.Text(ins.operands()) == "OPCTABLE") {
      table = true;
    }
  }
  if (!table) return;
  const int32_t last = std::min(ctx.MaxOpcode, kLastOpcode);
  for (int32_t n = kFirstDispatch; n <= last; ++n) {
    const std::string& name = ctx.OpcodeNames[n];
    if (name.empty() || labels.contains(UpperAscii(name))) continue;
    ReportAtListing(
        ctx, Severity::kWarning, ctx.OpcodeLines[n],
        "No routine " + name + " for opcode $" + std::string(HexByte(static_cast<uint32_t>(n))));
  }
}

}  // namespace veltrix
