// process.cpp - starts an outside program in the run's directory and waits for it to end.

#include "host/process.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <windows.h>

#include <filesystem>

#include "base/ascii.h"
#include "host/utf16.h"
#else
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <system_error>
#endif

#include "host/interrupt_cleanup.h"

namespace veltrix {

namespace {

// Appends arg to command; see WindowsCommandLine.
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

std::string WindowsCommandLine(const std::vector<std::string>& argv) {
  std::string command;
  for (const std::string& arg : argv) AppendArgument(command, arg);
  return command;
}

#ifdef _WIN32

namespace {

// True for an existing file that is not a directory.
bool IsFile(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    if (LowerAsciiChar(text[text.size() - end.size() + i]) != LowerAsciiChar(end[i])) return false;
  }
  return true;
}

// The names under which a bare program name is a program: the name itself when it ends in
// ".exe" or ".com", else the name with each of those endings, in the order of PATHEXT
// (".COM;.EXE" without it). Batch files and the like need a shell, which never takes part.
std::vector<std::string> ProgramNames(const std::string& program) {
  if (EndsWithNoCase(program, ".exe") || EndsWithNoCase(program, ".com")) return {program};
  const wchar_t* pathext = _wgetenv(L"PATHEXT");
  std::string exts = pathext != nullptr && *pathext != L'\0' ? Utf8FromWide(pathext) : ".COM;.EXE";
  std::vector<std::string> names;
  std::string_view rest = exts;
  for (;;) {
    size_t semicolon = rest.find(';');
    std::string_view ext = rest.substr(0, semicolon);
    bool wanted = ext.size() == 4 && (EndsWithNoCase(ext, ".exe") || EndsWithNoCase(ext, ".com"));
    if (wanted) names.push_back(program + std::string(ext));
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  if (names.empty()) names = {program + ".COM", program + ".EXE"};
  return names;
}

// The file to start for program: program itself, taken from the run's directory, when it
// names a directory; else the first file found for it in the directories of PATH (a
// relative one taken from the run's directory). Never the folder of veltrix.exe or the
// system folders, unless PATH names them. Empty when there is none.
std::wstring FindProgram(const Host& host, const std::string& program) {
  if (program.find_first_of("/\\:") != std::string::npos) {
    std::wstring path = host.PathOf(program).native();
    return IsFile(path) ? path : std::wstring();
  }
  const wchar_t* path_variable = _wgetenv(L"PATH");
  if (path_variable == nullptr) return {};
  std::string dirs = Utf8FromWide(path_variable);
  std::vector<std::string> names = ProgramNames(program);
  std::string_view rest = dirs;
  for (;;) {
    size_t semicolon = rest.find(';');
    std::string dir(rest.substr(0, semicolon));
    // A PATH entry may be quoted, to hold a ";".
    if (dir.size() >= 2 && dir.front() == '"' && dir.back() == '"')
      dir = dir.substr(1, dir.size() - 2);
    if (!dir.empty()) {
      std::filesystem::path base(WideFromUtf8(dir));
      if (base.is_relative() && !host.dir().empty()) base = host.dir() / base;
      for (const std::string& name : names) {
        std::wstring candidate = (base / WideFromUtf8(name)).native();
        if (IsFile(candidate)) return candidate;
      }
    }
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return {};
}

}  // namespace

bool RunAndWait(const Host& host, const std::string& program, const std::vector<std::string>& args,
                ProcessEnd* end, const std::string& output_file, const Redirection& redirect) {
  if (program.empty()) return false;
  std::wstring application = FindProgram(host, program);
  if (application.empty()) return false;
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::wstring wide_command = WideFromUtf8(WindowsCommandLine(argv));
  std::wstring directory = host.dir().native();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // Redirected channels are inheritable handles of their own, closed again once the child
  // has them.
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  HANDLE errors = INVALID_HANDLE_VALUE;
  auto close_redirected = [&] {
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
    if (errors != INVALID_HANDLE_VALUE && errors != output) CloseHandle(errors);
  };
  if (!redirect.input.empty() || !redirect.output.empty() || !redirect.errors.empty()) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!redirect.input.empty()) {
      input = CreateFileW(host.PathOf(redirect.input).c_str(), GENERIC_READ, FILE_SHARE_READ,
                          &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (input == INVALID_HANDLE_VALUE) return false;
    }
    if (!redirect.output.empty()) {
      output = CreateFileW(host.PathOf(redirect.output).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (output == INVALID_HANDLE_VALUE) {
        close_redirected();
        return false;
      }
    }
    if (!redirect.errors.empty() && redirect.errors == redirect.output) {
      errors = output;
    } else if (!redirect.errors.empty()) {
      errors = CreateFileW(host.PathOf(redirect.errors).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (errors == INVALID_HANDLE_VALUE) {
        close_redirected();
        return false;
      }
    }
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input != INVALID_HANDLE_VALUE ? input : GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output != INVALID_HANDLE_VALUE ? output : GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = errors != INVALID_HANDLE_VALUE ? errors : GetStdHandle(STD_ERROR_HANDLE);
  }
  const std::filesystem::path out_path =
      output_file.empty() ? std::filesystem::path() : host.PathOf(output_file);
  int entry = -1;
  {
    // The child and its entry in the interrupt record come into being together. The run's
    // own files are opened not inheritable, so the child gets only the standard handles.
    InterruptsHeld held;
    if (!CreateProcessW(application.c_str(), wide_command.data(), nullptr, nullptr, TRUE, 0,
                        nullptr, directory.empty() ? nullptr : directory.c_str(), &startup,
                        &info)) {
      close_redirected();
      return false;
    }
    RecordChild(info.hProcess);
    if (!out_path.empty()) entry = RecordTempFile(out_path.c_str(), nullptr);
  }
  close_redirected();
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD exit_code = 0;
  if (end != nullptr && GetExitCodeProcess(info.hProcess, &exit_code)) {
    *end = {false, static_cast<int>(exit_code)};
  }
  {
    InterruptsHeld held;
    RecordChild(nullptr);
    ForgetTempFile(entry);
  }
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return true;
}

bool ProgramFound(const Host& host, const std::string& program) {
  return !program.empty() && !FindProgram(host, program).empty();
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

#ifndef __linux__
void CloseOnExec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }
#endif

}  // namespace

bool RunAndWait(const Host& host, const std::string& program, const std::vector<std::string>& args,
                ProcessEnd* end, const std::string& output_file, const Redirection& redirect) {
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
#ifdef __linux__
  if (pipe2(report, O_CLOEXEC) != 0) return false;
#else
  if (pipe(report) != 0) return false;
  CloseOnExec(report[0]);
  CloseOnExec(report[1]);
#endif
  const std::string out_path =
      output_file.empty() ? std::string() : host.PathOf(output_file).string();
  // Redirected channels are opened close-on-exec here; the child's dup2 makes its copies
  // inheritable.
  int input = -1;
  int output = -1;
  int errors = -1;
  auto close_redirected = [&] {
    if (input >= 0) close(input);
    if (output >= 0) close(output);
    if (errors >= 0 && errors != output) close(errors);
  };
  if (!redirect.input.empty()) {
    input = open(host.PathOf(redirect.input).c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
      close(report[0]);
      close(report[1]);
      return false;
    }
  }
  if (!redirect.output.empty()) {
    output =
        open(host.PathOf(redirect.output).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (output < 0) {
      close_redirected();
      close(report[0]);
      close(report[1]);
      return false;
    }
  }
  if (!redirect.errors.empty() && redirect.errors == redirect.output) {
    errors = output;
  } else if (!redirect.errors.empty()) {
    errors =
        open(host.PathOf(redirect.errors).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (errors < 0) {
      close_redirected();
      close(report[0]);
      close(report[1]);
      return false;
    }
  }
  // The child and its entry in the interrupt record come into being together: the
  // interruptions wait from before the fork until the record holds the child. The child
  // starts the program with the signal mask the run had.
  std::optional<InterruptsHeld> held(std::in_place);
  pid_t pid = fork();
  if (pid < 0) {
    close_redirected();
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (pid == 0) {
    pthread_sigmask(SIG_SETMASK, &held->old_mask(), nullptr);
    close(report[0]);
    int error = 0;
    if ((input >= 0 && dup2(input, 0) < 0) || (output >= 0 && dup2(output, 1) < 0) ||
        (errors >= 0 && dup2(errors, 2) < 0)) {
      error = errno;
    } else if (!dir.empty() && chdir(dir.c_str()) != 0) {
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
  RecordChild(pid);
  close_redirected();
  const int entry = out_path.empty() ? -1 : RecordTempFile(out_path.c_str(), nullptr);
  held.reset();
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
  if (end != nullptr && got == 0) {
    *end = WIFSIGNALED(status) ? ProcessEnd{true, WTERMSIG(status)}
                               : ProcessEnd{false, WEXITSTATUS(status)};
  }
  {
    InterruptsHeld held;
    RecordChild(0);
    ForgetTempFile(entry);
  }
  return got == 0;
}

bool ProgramFound(const Host& host, const std::string& program) {
  if (program.empty()) return false;
  // As execv tries them: a directory or a file that may not be run is passed over.
  for (const std::string& file : Candidates(program)) {
    std::filesystem::path path(file);
    if (path.is_relative() && !host.dir().empty()) path = host.dir() / path;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0) return true;
  }
  return false;
}

#endif

}  // namespace veltrix
