// variable_names.cpp - INSERT VARNAMES: size, address and name of every variable.

#include <cstdint>
#include <string>
#include <string_view>

#include "columns.h"
#include "generate/generators.h"
#include "listing/listing_line.h"

namespace veltrix {

// Per labelled data line: size, address high byte, address low byte (only the low 16 bits of
// the address), the quoted label and a zero; a single 0 where a size would be ends the table.
// A program has a name line per variable, so each line is laid out straight into the
// writer's buffer.
void WriteVariableNames(RunContext& ctx, LineWriter& out) {
  constexpr auto kMnemonic = static_cast<size_t>(kMnemonicColumn);
  constexpr auto kOperand = static_cast<size_t>(kOperandColumn);
  // Beyond the label and the name: the columns, "byte", the numbers and the punctuation.
  constexpr size_t kFixedRoom = kOperand + 48;
  std::string_view label = "VarNames";
  for (const CodeLine& entry : ctx.CodeLines) {
    const auto address = static_cast<uint32_t>(entry.address);
    const std::string_view name = ctx.Text(entry.label);
    const std::string size = HexText(static_cast<uint32_t>(entry.size));
    WriteLaidOutLines(out, label.size() + name.size() + kFixedRoom, [&](LineBuilder& b) {
      b.Write(label);
      b.PadToColumn(kMnemonic);
      b.Write("byte");
      b.PadToColumn(kOperand);
      b.Write(size);
      b.Write(", $");
      b.Write(HexByte(address >> 8));
      b.Write(", $");
      b.Write(HexByte(address));
      b.Write(", \"");
      b.Write(name);
      b.Write("\", 0");
      b.EndLine();
    });
    label = {};
  }
  out.Write(label);
  PadToColumn(kMnemonicColumn, out);
  out.Write("byte");
  PadToColumn(kOperandColumn, out);
  out.WriteLine("0");
}

}  // namespace veltrix
