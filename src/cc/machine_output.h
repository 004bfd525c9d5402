// machine_output.h - what the C machine sent on its serial port: the program's bytes and how
// the program ended.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrix {

// Note [the machine's serial stream]
// The C machine escapes its ends in the program's serial output with the byte $FF: $FF $FF is
// one byte $FF of the program; $FF $00 and four bytes (low first) is the end of the program
// with main's value or exit's status; $FF $01, a cause byte and a two-byte address (low first)
// is a fault of the machine at the opcode of that image address. The machine stops after
// either end, which ends the emulator.

// How a run of the machine ended.
struct MachineEnd {
  enum class Kind {
    kNone,    // the output stops without an end: the time ran out or the machine hung
    kExit,    // the program ended with status
    kFault,   // the machine stopped on a fault
    kBroken,  // the stream breaks the rules above (an escape cut short or unknown)
  };
  Kind kind = Kind::kNone;
  int32_t status = 0;    // kExit: main's value
  int cause = 0;         // kFault: 1 opcode without routine, 2 stack overflow, 3 division by 0
  uint32_t address = 0;  // kFault: the image address of the opcode
};

// Splits stream into the program's own bytes (into *output) and its end. Bytes after the end
// are ignored.
MachineEnd DecodeMachineOutput(std::string_view stream, std::string* output);

// Note [the machine's serial input]
// What the runner sends to a program that reads input: each byte of the input, except that
// $FF goes as $FF $00 and $1D (which ends spinsim) as $FF $E2 ($FF, then the byte ^ $FF);
// then $FF $FF, the end of the input. After its own input spinsim sends $FF bytes without end,
// so a program reads the end there even when the input's own end marker is missing.

// The bytes to send for input, its end marker last.
std::string EncodeMachineInput(std::string_view input);

// The words for a fault's cause: "division by zero" and so on.
std::string FaultText(int cause);

}  // namespace veltrix
