// flags.h - the flags before the name: "--" arguments at the start of the command line.

#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "veltrix/driver/run_flags.h"

namespace veltrix {

// One flag: its name with the "--", what its value looks like ("" when it takes none), what
// it takes in words (for the message about a value it does not take), its line on the help
// screen, and how it sets its field of RunFlags from the value. set returns false for a value
// the flag does not take.
struct FlagEntry {
  std::string_view name;
  std::string_view value;
  std::string_view takes;
  std::string_view help;
  bool (*set)(RunFlags& flags, std::string_view value);
};

// Every flag, in the order of the help screen.
std::span<const FlagEntry> FlagTable();

// Reads the flags at the start of args: each argument that begins with "--", up to the first
// that does not; "--" alone ends them and is no flag itself. A value follows "=" in the same
// argument. A flag given more than once counts once, with its last value. Sets *rest to the
// index of the first argument after the flags. False, with the message for standard error in
// err->text, for an unknown flag or a value that a flag does not take.
bool ParseFlags(const std::vector<std::string>& args, RunFlags* flags, size_t* rest, Error* err);

// The flag lines of the help screen: eight spaces, the flag (with "=" and its value) in a
// column as wide as the longest needs, then its help line.
std::vector<std::string> FlagHelpLines();

}  // namespace veltrix
