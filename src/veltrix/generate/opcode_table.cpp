// opcode_table.cpp - INSERT OPCTABLE: the jump table the virtual machine dispatches through.

#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"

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

}  // namespace veltrix
