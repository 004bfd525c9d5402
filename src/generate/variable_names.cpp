// variable_names.cpp - INSERT VARNAMES: size, address and name of every variable.

#include <bit>
#include <cstdint>
#include <string_view>

#include "columns.h"
#include "generate/generators.h"
#include "listing_image.h"

namespace veltrix {
namespace {
// n in upper-case hexadecimal without leading zeros ("0" for 0), laid out in text.
std::string_view HexDigits(uint32_t n, char (&text)[8]) {
  const size_t digits = n == 0 ? 1 : (32 - static_cast<size_t>(std::countl_zero(n)) + 3) / 4;
  return AddressDigits(static_cast<int32_t>(n), digits, text);
}
// The two upper-case hexadecimal digits of the low byte of n.
std::string_view HexPair(uint32_t n) { return {&kUpperHexPairs[2 * (n & 0xFFu)], 2}; }
}  // namespace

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
    char size_text[8];
    const std::string_view size = HexDigits(static_cast<uint32_t>(entry.size), size_text);
    WriteLaidOutLines(out, label.size() + name.size() + kFixedRoom, [&](LineBuilder& b) {
      b.Write(label);
      b.PadToColumn(kMnemonic);
      b.Write("byte");
      b.PadToColumn(kOperand);
      b.Write(size);
      b.Write(", $");
      b.Write(HexPair(address >> 8));
      b.Write(", $");
      b.Write(HexPair(address));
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
