// variable_names.cpp - INSERT VARNAMES: size, address and name of every variable.

#include <string>

#include "emit/columns.h"
#include "generate/generators.h"
#include "listing/listing_line.h"

namespace veltrix {

// Per labelled data line: size, address high byte, address low byte (only the low 16 bits of
// the address), the quoted label and a zero; a single 0 where a size would be ends the table.
void WriteVariableNames(RunContext& ctx, LineWriter& out) {
  std::string label = "VarNames";
  for (const CodeLine& entry : ctx.CodeLines) {
    uint32_t address = static_cast<uint32_t>(entry.address);
    std::string line = PadToColumn(kMnemonicColumn, label) + "byte";
    label.clear();
    line = PadToColumn(kOperandColumn, line);
    line += HexText(static_cast<uint32_t>(entry.size));
    line += ", $";
    line += HexByte(address >> 8);
    line += ", $";
    line += HexByte(address);
    line += ", \"";
    line += ctx.Text(entry.label);
    line += "\", 0";
    out.WriteLine(line);
  }
  out.WriteLine(PadToColumn(kOperandColumn, PadToColumn(kMnemonicColumn, label) + "byte") + "0");
}

}  // namespace veltrix
