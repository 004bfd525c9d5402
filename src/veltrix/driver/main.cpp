// main.cpp - the program's entry: runs one build here with the program's arguments.

#include <string>
#include <vector>

#include "host/console.h"
#include "host/files.h"
#include "host/interrupt_cleanup.h"
#include "veltrix/driver/run.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "host/utf16.h"
#else
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

// A run ends by itself, never by a signal: a console whose reader has gone (SIGPIPE) or a
// file-size limit (SIGXFSZ) makes the write fail instead, which the run reports (for the
// console, on standard error at the end, with exit status 1). A standard
// channel that was closed is opened on the null device, so no file the run opens takes its
// place and receives console text. An interruption (Ctrl-C, SIGTERM, SIGHUP) still ends the
// run, but first deletes the temporary file of a program being written.
// On Windows the standard channels are put in binary mode: the C runtime's text mode would add
// a CR to each CR LF that the program writes, and the console bytes are those of Linux.
void PrepareProcess() {
  veltrix::RemoveTempFilesOnInterrupt();
#ifdef _WIN32
  // As on Linux, a standard channel that was closed (no handle, or one the C runtime has no
  // descriptor for) goes to the null device, which takes everything.
  const DWORD kStdHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  std::FILE* const kStreams[] = {stdin, stdout, stderr};
  for (int i = 0; i < 3; ++i) {
    HANDLE handle = GetStdHandle(kStdHandles[i]);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && _fileno(kStreams[i]) >= 0 &&
        _get_osfhandle(_fileno(kStreams[i])) != -1) {
      continue;
    }
    std::FILE* reopened = _wfreopen(L"NUL", i == 0 ? L"rb" : L"wb", kStreams[i]);
    if (reopened != nullptr)
      SetStdHandle(kStdHandles[i], reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(reopened))));
  }
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#else
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    int null_fd = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null_fd >= 0 && null_fd != fd) {
      dup2(null_fd, fd);
      close(null_fd);
    }
  }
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

#ifdef __MINGW32__
// A MinGW runtime built to expand wildcards in the arguments would turn "veltrix *" into file
// names; the arguments are taken as given, as on any other system.
extern "C" {
int _dowildcard = 0;
}
#endif

// On Windows the arguments come from the wide command line, so a name outside the ANSI code
// page arrives whole; inside the program it is UTF-8.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  PrepareProcess();
  return RunHere(Arguments(argc, argv));
}
#else
int main(int argc, char** argv) {
  PrepareProcess();
  return RunHere(Arguments(argc, argv));
}
#endif
