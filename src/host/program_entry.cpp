// program_entry.cpp - what each program does first: its process made ready, its arguments read.

#include "host/program_entry.h"

#include "host/interrupt_cleanup.h"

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

#ifdef __MINGW32__
// A MinGW runtime built to expand wildcards in the arguments would turn "veltrix *" into file
// names; the arguments are taken as given, as on any other system.
extern "C" {
int _dowildcard = 0;
}
#endif

namespace veltrix {

void PrepareProcess() {
  RemoveTempFilesOnInterrupt();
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

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#ifdef _WIN32
std::vector<std::string> ProgramArguments(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8FromWide(argv[i]));
  return args;
}
#endif

}  // namespace veltrix
