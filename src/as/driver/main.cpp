// main.cpp - the entry of veltrix-as.

#include <string>
#include <vector>

#include "as/driver/run.h"
#include "host/console.h"
#include "host/interrupt_cleanup.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "host/utf16.h"
#else
#include <csignal>
#endif

namespace {

// A run ends by itself, never by a signal: a write to a console whose reader has gone fails
// instead. An interruption deletes the temporary file of a listing being written. On Windows
// the standard channels are binary, so the console gets the same bytes as on Linux.
void PrepareProcess() {
  veltrix::RemoveTempFilesOnInterrupt();
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#else
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

template <typename Char>
int RunHere(int argc, Char** argv) {
  PrepareProcess();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
#ifdef _WIN32
    args.push_back(veltrix::Utf8FromWide(argv[i]));
#else
    args.emplace_back(argv[i]);
#endif
  }
  veltrix::Console console;
  int status = veltrix::as::RunAssembler(console, args);
  if (!console.Flush() && status == 0) status = 1;
  return status;
}

}  // namespace

#ifdef __MINGW32__
extern "C" {
int _dowildcard = 0;
}
#endif

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return RunHere(argc, argv); }
#else
int main(int argc, char** argv) { return RunHere(argc, argv); }
#endif
