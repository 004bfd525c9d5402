// builtins.h - the code the assembler adds of its own: start-up, the machine's library
// routines and the relocation table.

#pragma once

#include <cstddef>
#include <string_view>

#include "as/unit.h"

namespace veltrix::as {

// The file name that the added units carry in messages and in the symbol table.
constexpr std::string_view kBuiltinFile = "<machine>";
// The symbol of the relocation table.
constexpr std::string_view kRelocationSymbol = "$relocations";

// The start-up code at image address 0: relocate (when the program has address words), call
// main, halt with its value.
Unit StartupUnit(bool relocates);

// True for a name of the machine's library routines (__putc, __halt, __heap_start,
// __heap_end, __cnt).
bool IsBuiltin(std::string_view name);
// The unit that defines the routine name, which IsBuiltin knows.
Unit BuiltinUnit(std::string_view name);

// The relocation table for count address words: a word-aligned count and count words, whose
// values the layout fills in.
Unit RelocationTableUnit(size_t count);

}  // namespace veltrix::as
