// run.h - one run of veltrix-cc: the stages, the results put in place, and the run on spinsim.

#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/console.h"

namespace veltrix {

// Exit statuses of veltrix-cc beyond 0 and main's value.
constexpr int kCcFailed = 1;       // a stage failed or a file could not be written
constexpr int kCcUsage = 2;        // the command line was wrong
constexpr int kCcTimeLimit = 124;  // --run: the program did not end in its time
constexpr int kCcFault = 125;      // --run: the machine stopped on a fault

// Where a run finds its library and machine, and where the program's bytes go.
struct CcEnvironment {
  std::filesystem::path program;       // veltrix-cc's own file, "" when unknown
  std::string source_dir;              // the source tree it was built from, "" for none
  std::FILE* program_output;           // --run: the C program's serial output, byte for byte
  std::FILE* program_input = nullptr;  // --run: the C program's input, when it reads any
};

// Runs veltrix-cc with args (the arguments after its name) in the current directory; its
// messages go to console. Returns the exit status.
int RunCc(const std::vector<std::string>& args, const CcEnvironment& env, Console& console);

}  // namespace veltrix
