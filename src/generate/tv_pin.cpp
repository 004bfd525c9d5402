// tv_pin.cpp - INSERT TVPIN: the pin of the TV output, the same on every board.

#include "generate/generators.h"

namespace veltrix {

void WriteTvPin(RunContext&, LineWriter& out) { out.WriteLine("  TV_PIN        = 12"); }

}  // namespace veltrix
