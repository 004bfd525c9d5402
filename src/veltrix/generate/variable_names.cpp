// variable_names.cpp - INSERT VARNAMES: size, address and name of every variable.

#include <cstdint>
#include <string_view>

#include "base/numbers.h"
#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"

namespace veltrix {

// Per labelled data line: size, address high byte, address low byte (only the low 16 bits of
// the address), the quoted label and a zero; a single 0 where a size would be ends the table.
// A program has a name line per variable; the lines after the first have no label, so their
// columns up to the operands are one text.
void WriteVariableNames(const RunContext& ctx, ProgramWriter& out) {
  constexpr std::string_view kUnlabelled = "                byte    ";
  static_assert(kUnlabelled.size() == kOperandColumn && kUnlabelled.find('b') == kMnemonicColumn);
  std::string_view label = "VarNames";
  for (const CodeLine& entry : ctx.CodeLines) {
    const auto address = static_cast<uint32_t>(entry.address);
    if (label.empty()) {
      out.Write(kUnlabelled);
    } else {
      out.Write(label);
      PadToColumn(kMnemonicColumn, out);
      out.Write("byte");
      PadToColumn(kOperandColumn, out);
    }
    // A size is 1, 2 or 4: one digit.
    const auto size = static_cast<uint32_t>(entry.size);
    if (size < 16) {
      out.Write(HexByte(size).substr(1));
    } else {
      out.Write(HexText(size));
    }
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
