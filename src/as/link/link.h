// link.h - links units into one program: the units it needs, their addresses, their symbols.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "as/unit.h"
#include "base/error.h"

namespace veltrix::as {

// The hub memory the image may take: 32 KB less what the Spin program, the kernel and the
// smallest stack need.
constexpr uint32_t kHubBytes = 32768;
constexpr uint32_t kMachineReserve = 4096;
constexpr uint32_t kImageLimit = kHubBytes - kMachineReserve;

// A symbol of the linked program, for the symbol table.
struct Symbol {
  std::string name;
  std::string unit_file;  // the file of a symbol local to it; "" for an exported one
  uint32_t address = 0;
  std::string kind;  // "code", "BYTE", "WORD", "LONG"
};

// The linked program: its units in image order (the start-up code first, the relocation table
// last), every statement with its address and every fixup's bytes filled in.
struct Program {
  std::vector<Unit> units;
  uint32_t size = 0;                               // bytes of the image
  uint32_t segment_start[kSegmentCount + 1] = {};  // the last entry is the end of bss
  std::vector<Symbol> symbols;                     // sorted by name
};

// Links the inputs with what they need of the libraries (a library unit is taken when it
// defines a symbol still undefined, until nothing more is taken) and of the machine's own
// routines. False with *err for an undefined or twice-defined symbol or an image larger than
// kImageLimit.
// A library unit that defines this symbol serves only programs with float operators (see
// Note [library units]).
constexpr std::string_view kFloatsOnlySymbol = "__floats_only";

bool LinkProgram(std::vector<Unit> inputs, std::vector<Unit> libraries, Program* program,
                 Error* err);

}  // namespace veltrix::as
