// variable_names.cpp - INSERT VARNAMES: size, address and name of every variable.

#include <cstdint>
#include <string_view>

#include "base/numbers.h"
#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"

namespace veltrix {

// Per labelled data line: size, address high byte, address low byte (only the low 16 bits of
// the address), the quoted label and a zero; a single 0 where a size would be ends the table.
void WriteVariableNames(const RunContext& ctx, ProgramWriter& out) {
  std::string_view label = "VarNames";
  for (const CodeLine& entry : ctx.CodeLines) {
    const auto address = static_cast<uint32_t>(entry.address);
    out.Write(label);
    PadToColumn(kMnemonicColumn, out);
    out.Write("byte");
    PadToColumn(kOperandColumn, out);
    out.Write(HexText(static_cast<uint32_t>(entry.size)));
    out.Write(", $");
    out.Write(HexByte(address >> 8));
    out.Write(", $");
    out.Write(HexByte(address));
    out.Write(", \"");
    out.Write(ctx.Text(entry.label));
    out.WriteLine("\", 0", kFromBlock);
    label = {};
  }
  out.Write(label);
  PadToColumn(kMnemonicColumn, out);
  out.Write("byte");
  PadToColumn(kOperandColumn, out);
  out.WriteLine("0", kFromBlock);
}

}  // namespace veltrix
