// main.cpp - the entry of veltrix-cc: one run in the current directory with the program's
// arguments.

#include <cstdio>
#include <string>
#include <vector>

#include "cc/driver/run.h"
#include "host/console.h"
#include "host/interrupt_cleanup.h"
#include "host/program_path.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "host/utf16.h"
#else
#include <csignal>
#endif

#ifndef VELTRIX_CC_SOURCE_DIR
#define VELTRIX_CC_SOURCE_DIR ""
#endif

namespace {

// The program's output goes through unchanged: on Windows the standard channels are put in
// binary mode, so the C runtime adds no CR.
void PrepareProcess() {
  veltrix::RemoveTempFilesOnInterrupt();
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#else
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

// The arguments after the command's own name, as UTF-8.
template <typename Char>
std::vector<std::string> Arguments(int argc, Char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
#ifdef _WIN32
    args.push_back(veltrix::Utf8FromWide(argv[i]));
#else
    args.emplace_back(argv[i]);
#endif
  }
  return args;
}

template <typename Char>
int Main(int argc, Char** argv) {
  PrepareProcess();
  veltrix::Console console;
  const veltrix::CcEnvironment env{veltrix::RunningProgramPath(), VELTRIX_CC_SOURCE_DIR, stdout,
                                   stdin};
  const int status = veltrix::RunCc(Arguments(argc, argv), env, console);
  if (!console.Flush() && status == 0) return veltrix::kCcFailed;
  return status;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return Main(argc, argv); }
#else
int main(int argc, char** argv) { return Main(argc, argv); }
#endif
