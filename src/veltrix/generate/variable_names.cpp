// variable_names.cpp - INSERT VARNAMES: size, address and name of every variable.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/numbers.h"
#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"

namespace veltrix {

// Per labelled data line: size, address high byte, address low byte (only the low 16 bits of
// the address), the quoted label and a zero; a single 0 where a size would be ends the table.
void WriteVariableNames(const RunContext& ctx, ProgramWriter& out) {
  // Every line begins alike: "byte" in the mnemonic column and its operand in the operand
  // column, the first line behind the table's label.
  constexpr std::string_view kFirstHead = "VarNames        byte    ";
  constexpr std::string_view kHead = "                byte    ";
  static_assert(kFirstHead.size() == kOperandColumn && kHead.size() == kOperandColumn &&
                kHead.find("byte") == kMnemonicColumn &&
                kFirstHead.find("byte") == kMnemonicColumn);
  // The head, the size in at most eight digits and the address bytes.
  constexpr size_t kMostNumbers = kHead.size() + 8 + 13;
  std::string_view head = kFirstHead;
  for (const CodeLine& entry : ctx.CodeLines) {
    const auto address = static_cast<uint32_t>(entry.address);
    char* const begin = out.Reserve(kMostNumbers);
    char* at = begin;
    const auto put = [&at](std::string_view text) {
      std::memcpy(at, text.data(), text.size());
      at += text.size();
    };
    put(head);
    const auto size = static_cast<uint32_t>(entry.size);
    if (size < 16) {
      *at++ = HexByte(size)[1];
    } else {
      put(HexText(size));
    }
    put(", $");
    put(HexByte(address >> 8));
    put(", $");
    put(HexByte(address));
    put(", \"");
    out.Commit(at);
    out.Write(ctx.Text(entry.label));
    out.WriteLine("\", 0", kFromBlock);
    head = kHead;
  }
  out.Write(head);
  out.WriteLine("0", kFromBlock);
}

}  // namespace veltrix
