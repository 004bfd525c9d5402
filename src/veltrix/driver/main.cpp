// main.cpp - the program's entry: runs one build here with the program's arguments.

#include <string>
#include <vector>

#include "host/console.h"
#include "host/files.h"
#include "host/program_entry.h"
#include "veltrix/driver/run.h"

namespace {

int RunHere(const std::vector<std::string>& args) {
  veltrix::Console console;
  veltrix::Host host({}, console);
  int status = veltrix::RunArguments(host, args);
  // Console text that did not arrive (a full device, a pipe whose reader has gone) makes the
  // run a failure even when the program was written: a script that reads the console must not
  // take a run whose messages it lost for a clean one.
  if (!console.Flush()) {
    if (console.format() == veltrix::MessageFormat::kPlain) {
      console.Screen("veltrix: cannot write standard output");
    } else {
      console.Report(veltrix::Severity::kError, {}, 0, "cannot write standard output");
    }
    status = 1;
  }
  return status;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return veltrix::RunProgram(argc, argv, RunHere); }
#else
int main(int argc, char** argv) { return veltrix::RunProgram(argc, argv, RunHere); }
#endif
