// opcode_values.cpp - INSERT OPCVALUES: a Spin constant for each named opcode from $90 on.

#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"

namespace veltrix {
namespace {
constexpr int32_t kFirstValue = 0x90;
}  // namespace

// "  VAL_" + name, "=" in column 17 when the name has at most 9 characters.
void WriteOpcodeValues(const RunContext& ctx, ProgramWriter& out) {
  int32_t last = std::min(ctx.MaxOpcode, kLastOpcode);
  for (int32_t n = kFirstValue; n <= last; ++n) {
    const std::string& name = ctx.OpcodeNames[n];
    if (name.empty()) continue;
    out.Write(PadToColumn(kMnemonicColumn, "  VAL_" + name));
    out.Write("= $");
    out.WriteLine(HexByte(static_cast<uint32_t>(n)), kFromBlock);
  }
}

}  // namespace veltrix
