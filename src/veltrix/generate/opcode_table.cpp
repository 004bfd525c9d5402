// opcode_table.cpp - INSERT OPCTABLE: the jump table the virtual machine dispatches through.

#include <algorithm>
#include <string>
#include <unordered_map>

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
  // The names of the table, in upper case (Spin's labels are the same in any letter case),
  // each with whether a label of the template has it.
  const int32_t last = std::min(ctx.MaxOpcode, kLastOpcode);
  std::unordered_map<std::string, bool> labelled;
  for (int32_t n = kFirstDispatch; n <= last; ++n) {
    if (!ctx.OpcodeNames[n].empty()) labelled.emplace(UpperAscii(ctx.OpcodeNames[n]), false);
  }
  bool table = false;
  std::string label;
  for (const Instruction& ins : ctx.Instructions) {
    if (ins.line_number == 0) continue;
    const std::string_view mnemonic = ctx.Text(ins.mnemonic());
    if (EqualsUpperAscii(mnemonic, "LAB")) {
      label.assign(ctx.Text(ins.operands()));
      for (char& c : label) c = UpperAsciiChar(c);
      if (const auto it = labelled.find(label); it != labelled.end()) it->second = true;
    } else if (EqualsUpperAscii(mnemonic, "INSERT") && ctx.Text(ins.operands()) == "OPCTABLE") {
      table = true;
    }
  }
  if (!table) return;
  for (int32_t n = kFirstDispatch; n <= last; ++n) {
    const std::string& name = ctx.OpcodeNames[n];
    if (name.empty() || labelled[UpperAscii(name)]) continue;
    ReportAtListing(
        ctx, Severity::kWarning, ctx.OpcodeLines[n],
        "No routine " + name + " for opcode $" + std::string(HexByte(static_cast<uint32_t>(n))));
  }
}

}  // namespace veltrix
