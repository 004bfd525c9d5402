// main.cpp - the program's entry: joins the arguments and runs one build here.

#include <string>

#include "driver/run.h"
#include "host/console.h"
#include "host/files.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

// A run ends by itself, never by a signal: a console whose reader has gone (SIGPIPE) or a
// file-size limit (SIGXFSZ) makes the write fail instead, which the run reports (for the
// console, on standard error at the end, with exit status 1). A standard
// channel that was closed is opened on the null device, so no file the run opens takes its
// place and receives console text.
void PrepareProcess() {
#ifndef _WIN32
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

}  // namespace

int main(int argc, char** argv) {
  PrepareProcess();
  // The command-line text is the arguments joined by single spaces.
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  veltrix::Console console;
  veltrix::Host host({}, console);
  int status = veltrix::Run(host, command_line);
  // Console text that did not arrive (a full device, a pipe whose reader has gone) makes the
  // run a failure even when the program was written, as it does for the GNU tools.
  if (!console.Flush()) {
    console.Screen("veltrix: cannot write standard output");
    status = 1;
  }
  return status;
}
