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

// What the start-up code does besides calling main and halting.
struct StartupNeeds {
  bool relocates = false;    // the program has address words: SYS.RELOC first
  bool reads_input = false;  // it reads the serial port: SYS.RX, for Start to see
  bool exit_main = false;    // the library has __exit_main: call it, not main
};
// Note [start-up code]
// The start-up code at image address 0: SYS.RELOC table (when the program has address words),
// SYS.RX (when it uses __input_ring: Start then starts the receiver and keeps the receive ring
// at the heap's end), CALLD main, or CALLD __exit_main when the library defines it (it runs
// the atexit handlers after main), and SYS.HALT with the value.
Unit StartupUnit(const StartupNeeds& needs);

// True for a name of the machine's library routines (__putc, __halt, __heap_start,
// __heap_end, __cnt, __input_ring, __setjmp, __longjmp).
bool IsBuiltin(std::string_view name);
// The unit that defines the routine name, which IsBuiltin knows.
Unit BuiltinUnit(std::string_view name);

// The relocation table for count address words: a word-aligned count and count words, whose
// values the layout fills in.
Unit RelocationTableUnit(size_t count);

}  // namespace veltrix::as
