// process.cpp - starts an outside program in the run's directory and waits for it to end.

#include "host/process.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace veltrix {

#ifdef _WIN32

namespace {

// Appends arg to command so that the C runtime of the child splits it off unchanged: quoted
// when it is empty or holds a blank or a quote, with the backslashes before a quote and before
// the closing quote doubled.
void AppendArgument(std::string& command, const std::string& arg) {
  if (!command.empty()) command += ' ';
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
    command += arg;
    return;
  }
  command += '"';
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    command.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    command += c;
  }
  command.append(backslashes * 2, '\\');
  command += '"';
}

}  // namespace

bool RunAndWait(const Host& host, const std::string& program,
                const std::vector<std::string>& args) {
  if (program.empty()) return false;
  std::string command;
  AppendArgument(command, program);
  for (const std::string& arg : args) AppendArgument(command, arg);
  // A bare name is left to the search of CreateProcess; a path is taken from the run's
  // directory, since the search would take it from ours.
  std::string application;
  if (program.find_first_of("/\\") != std::string::npos) {
    application = host.PathOf(program).string();
  }
  std::string directory = host.dir().string();
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(application.empty() ? nullptr : application.c_str(), command.data(), nullptr,
                      nullptr, TRUE, 0, nullptr, directory.empty() ? nullptr : directory.c_str(),
                      &startup, &info)) {
    return false;
  }
  WaitForSingleObject(info.hProcess, INFINITE);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return true;
}

#else

namespace {

// The files to try for program, in order: program itself when it names a directory, else
// program in each directory of PATH (an empty entry is the child's current directory).
std::vector<std::string> Candidates(const std::string& program) {
  if (program.find('/') != std::string::npos) return {program};
  const char* path = std::getenv("PATH");
  std::string_view dirs = (path != nullptr && *path != '\0') ? path : "/bin:/usr/bin";
  std::vector<std::string> files;
  for (;;) {
    size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    files.push_back((dir.empty() ? std::string(".") : std::string(dir)) + "/" + program);
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return files;
}

void CloseOnExec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

}  // namespace

bool RunAndWait(const Host& host, const std::string& program,
                const std::vector<std::string>& args) {
  if (program.empty()) return false;
  // Everything the child needs is made before the fork: after it the child only changes
  // directory, calls exec and reports why exec failed.
  std::vector<std::string> files = Candidates(program);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::string dir = host.dir().string();

  // The child writes its errno into this pipe when it cannot start the program. A successful
  // exec closes the pipe unwritten, so the parent reads nothing.
  int report[2];
  if (pipe(report) != 0) return false;
  CloseOnExec(report[0]);
  CloseOnExec(report[1]);
  pid_t pid = fork();
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (pid == 0) {
    close(report[0]);
    int error = 0;
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
      error = errno;
    } else {
      // Like a PATH search of the shell: a directory without the file, or one that denies
      // it, does not end the search. A file that is not a program is never run by a shell.
      for (const std::string& file : files) {
        execv(file.c_str(), argv.data());
        error = errno;
        if (error != ENOENT && error != ENOTDIR && error != EACCES) break;
      }
    }
    ssize_t written = write(report[1], &error, sizeof error);
    (void)written;
    _exit(127);
  }
  close(report[1]);
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return got == 0;
}

#endif

}  // namespace veltrix
