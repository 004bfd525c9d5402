// lcc_reader.h - reads one file of LCC's bytecode text into a unit.

#pragma once

#include <string_view>

#include "as/unit.h"
#include "base/error.h"
#include "host/line_reader.h"

namespace veltrix::as {

struct ReadOptions {
  bool debug = false;    // keep LCC's C lines (";N:text") as comments for the listing
  bool library = false;  // the unit is linked only when it defines a symbol still undefined
};

// Reads the lines of file into *unit: every directive and operator LCC writes. False with *err
// at the line of the first malformed statement or operator without an opcode.
bool ReadUnit(std::string_view file, LineReader& lines, const ReadOptions& options, Unit* unit,
              Error* err);

}  // namespace veltrix::as
