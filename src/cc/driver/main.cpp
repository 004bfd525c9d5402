// main.cpp - the entry of veltrix-cc: one run in the current directory with the program's
// arguments.

#include <cstdio>
#include <string>
#include <vector>

#include "cc/driver/run.h"
#include "host/console.h"
#include "host/program_entry.h"
#include "host/program_path.h"

#ifndef VELTRIX_CC_SOURCE_DIR
#define VELTRIX_CC_SOURCE_DIR ""
#endif

namespace {

int RunHere(const std::vector<std::string>& args) {
  veltrix::Console console;
  const veltrix::CcEnvironment env{veltrix::RunningProgramPath(), VELTRIX_CC_SOURCE_DIR, stdout,
                                   stdin};
  const int status = veltrix::RunCc(args, env, console);
  // Flush stands first in the condition, so it is called whatever the status. Its failure turns
  // only status 0 into kCcFailed; a status that already tells something, such as 3 from the C
  // program's main or 124 for the time limit, is kept.
  if (!console.Flush() && status == 0) return veltrix::kCcFailed;
  return status;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return veltrix::RunProgram(argc, argv, RunHere); }
#else
int main(int argc, char** argv) { return veltrix::RunProgram(argc, argv, RunHere); }
#endif
