// opcode_names.cpp - INSERT OPCNAMES: opcode numbers paired with their names, as byte data.

#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"

namespace veltrix {
namespace {

// One "byte" line: label, then data from column 25, then ", 0" from column 41.
void WriteNameLine(ProgramWriter& out, std::string& label, std::string_view data) {
  std::string line = PadToColumn(kMnemonicColumn, label) + "byte";
  label.clear();
  line = PadToColumn(kOperandColumn, line);
  line += data;
  line = PadToColumn(kEffectsColumn, line) + ", 0";
  out.WriteLine(line, kFromBlock);
}
}  // namespace

// Each entry is the opcode byte, the name and a zero byte; the entry $00 "?" ends the table.
void WriteOpcodeNames(const RunContext& ctx, ProgramWriter& out) {
  std::string label = "OpcNames";
  int32_t last = std::min(ctx.MaxOpcode, kLastOpcode);
  for (int32_t n = kFirstDispatch; n <= last; ++n) {
    const std::string& name = ctx.OpcodeNames[n];
    if (name.empty()) continue;
    std::string data = "$";
    data += HexByte(static_cast<uint32_t>(n));
    data += " , \"" + name + "\"";
    WriteNameLine(out, label, data);
  }
  WriteNameLine(out, label, "$00 , \"?\"");
}

}  // namespace veltrix
