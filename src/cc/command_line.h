// command_line.h - the command line of veltrix-cc: its flags, the C files and the options for
// veltrix.

#pragma once

#include <string>
#include <vector>

#include "base/error.h"

namespace veltrix {

// The last stage a run carries out; each writes the file its name gives.
enum class CcStop {
  kPreprocess,  // -E: NAME.i for each C file
  kCompile,     // -S: NAME.asm for each C file, LCC's bytecode text
  kListing,     // --stop-after=listing: NAME.Lst
  kSpin,        // --stop-after=spin: NAME.Spin
  kBinary,      // NAME.binary
};

// The outside programs of the chain, each found on PATH by its name unless a flag names it.
struct CcTools {
  std::string q3cpp = "q3cpp";
  std::string q3rcc = "q3rcc";
  std::string assembler = "veltrix-as";
  std::string veltrix = "veltrix";
  std::string openspin = "openspin";
  std::string spinsim = "spinsim";
};

// Everything the command line asks for.
struct CcCommandLine {
  std::vector<std::string> inputs;        // the C files, as given
  std::vector<std::string> options;       // the /OPTIONs for veltrix, as given
  std::vector<std::string> include_dirs;  // -I, in order
  std::vector<std::string> defines;       // -D, NAME or NAME=VALUE
  std::string output;                     // -o; "" for the name from the first C file
  CcStop stop = CcStop::kBinary;
  bool debug = false;                  // -g: the listing shows the C lines
  bool run = false;                    // --run: the binary runs on spinsim
  int time_limit_ms = 10000;           // --time-limit, in milliseconds of the emulated machine
  std::string time_limit_text = "10";  // --time-limit as given, for messages
  std::string
      temps_dir;  // --temps: where the intermediate files go and stay; "" for a temporary folder
  bool help = false;
  bool version = false;
  std::string libc_dir;  // --libc; "" for the library found beside the program
  std::string kernel;    // --kernel; "" for the C machine found beside the program
  CcTools tools;
};

// The longest --time-limit in seconds: spinsim counts at most 2^31 steps of four clock cycles.
constexpr int kMaxTimeLimit = 100;

// Reads the arguments after the program's name. False, with the message in err, for a usage
// error: an unknown flag, a flag without its value, no C file, a file that is not a .c file,
// or flags that do not go together.
bool ParseCcCommandLine(const std::vector<std::string>& args, CcCommandLine* line, Error* err);

// The lines of the help screen.
std::vector<std::string> CcHelpLines();

}  // namespace veltrix
