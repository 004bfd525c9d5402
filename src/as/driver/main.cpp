// main.cpp - the entry of veltrix-as.

#include <string>
#include <vector>

#include "as/driver/run.h"
#include "host/console.h"
#include "host/program_entry.h"

namespace {

// Runs the assembler on a console of its own and returns its status, except that a failed flush
// turns success into 1; a status already nonzero is kept.
int RunHere(const std::vector<std::string>& args) {
  veltrix::Console console;
  int status = veltrix::as::RunAssembler(console, args);
  if (!console.Flush() && status == 0) status = 1;
  return status;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return veltrix::RunProgram(argc, argv, RunHere); }
#else
int main(int argc, char** argv) { return veltrix::RunProgram(argc, argv, RunHere); }
#endif
