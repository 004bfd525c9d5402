// clock_settings.cpp - placeholder until this generated block is written.

#include "generate/generators.h"

namespace veltrix {

std::string PickOption(const RunContext&, std::string current, std::string_view) {
  return current;
}

// Writes nothing yet.
void WriteClockSettings(RunContext&, LineWriter&) {}

}  // namespace veltrix
