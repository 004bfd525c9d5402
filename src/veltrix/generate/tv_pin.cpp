// tv_pin.cpp - INSERT TVPIN: the pin of the TV output, the same on every board.

#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"

namespace veltrix {

// The constant name in front of "=", which stands in column 17, as the clock constants do.
void WriteTvPin(const RunContext&, ProgramWriter& out) {
  out.Write("  TV_PIN");
  PadToColumn(kMnemonicColumn, out);
  out.WriteLine("= 12", kFromBlock);
}

}  // namespace veltrix
