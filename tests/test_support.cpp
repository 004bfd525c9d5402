// test_support.cpp - temporary directories, files and runs of the built program for tests.

#include "test_support.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>

#include "host/process.h"
#include "host/utf16.h"
#else
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "base/ascii.h"
#include "host/line_reader.h"
#include "veltrix/listing/listing_image.h"

namespace veltrix::test {
namespace {

// Makes scratch directories, fills them with inputs and starts programs in them, so that a test
// can check the files, output and exit status that result. RunVeltrix picks the binary and hands
// over to RunProgram, which has one body for Windows and one for POSIX. Both capture output in a
// TempDir of their own, apart from the folder under test, and read it back after the child has
// ended. Environment changes act on the whole test process, so a child sees them only when they
// are made before it starts.
int ProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

}  // namespace

// Builds names such as "veltrix-test-4711-0-52817" until one is new. The process id keeps test
// processes apart, the atomic counter keeps threads apart, and the random part avoids a folder
// left behind by an earlier process with the same id.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device random;
  std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("veltrix-test-" + std::to_string(ProcessId()) + "-" +
                    std::to_string(counter++) + "-" + std::to_string(random() % 100000));
    // False means that the name is already taken, so the loop tries the next one; other failures
    // throw.
    if (std::filesystem::create_directory(path_)) break;
  }
  // Mode 0755 whatever the umask, so a test may run the program in it without root.
  std::filesystem::permissions(
      path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                 std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                 std::filesystem::perms::others_exec);
}

// Uses the error_code forms throughout, because a destructor must not throw; a folder that cannot
// be removed simply stays.
TempDir::~TempDir() {
  std::error_code ec;
  // Give back write permission that a test may have taken away, so everything can go.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

// Counts back from the file clock's own present, so the result needs no conversion. The file must
// exist, or the call throws.
void MakeOlder(const TempDir& dir, const std::string& name, int seconds_back) {
  std::filesystem::last_write_time(dir.PathOf(name), std::filesystem::file_time_type::clock::now() -
                                                         std::chrono::seconds(seconds_back));
}

// Counts line feeds, so a last line without one is not counted, and a missing runs.txt gives 0.
size_t RecordedRuns(const TempDir& dir) {
  const std::string runs = dir.Read("runs.txt");
  return static_cast<size_t>(std::count(runs.begin(), runs.end(), '\n'));
}

void TempDir::Write(std::string_view name, std::string_view content) const {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // A failed open has already set the stream's fail bit, so a missing folder ends here even when
  // content is empty.
  if (!out) throw std::runtime_error("cannot write test file " + std::string(name));
}

std::string TempDir::Read(std::string_view name) const { return ReadWhole(PathOf(name)); }

bool TempDir::Exists(std::string_view name) const { return std::filesystem::exists(PathOf(name)); }

// The directory iterator promises no order, hence the sort. Subfolders are listed by name too, but
// not entered.
std::vector<std::string> TempDir::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(NameOfPath(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// When the file cannot be opened, nothing is inserted and text stays empty, so callers cannot tell
// a missing file from an empty one.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteEmptyFiles(const TempDir& dir, const std::vector<std::string>& names) {
  for (const std::string& name : names) dir.Write(name, "");
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// "a\r\n\nb" gives "a", "" and "b"; "a\n" gives just "a", with no empty line after it; empty text
// gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    // Must come before the removal below: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would not end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The lead byte gives the length and the top bits, and each following byte adds six more.
// "\xC3\xA9" starts as 0x03, becomes (0x03 << 6) | 0x29 = 0xE9 and is written as E9 00. Sequences
// must be complete, since the length comes from the lead byte alone.
std::string ToUtf16Le(std::string_view utf8) {
  std::string out = "\xFF\xFE";
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    unsigned c = lead;
    size_t length = 1;
    // The three-byte test comes first because those lead bytes also pass the test for two. E2 82
    // AC gives 0x20AC, written as AC 20.
    if (lead >= 0xE0) {
      c = lead & 0x0F;
      length = 3;
    } else if (lead >= 0xC0) {
      c = lead & 0x1F;
      length = 2;
    }
    for (size_t k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
    i += length;
  }
  return out;
}

std::string ReadSourceFile(std::string_view relative_path) {
  return ReadWhole(std::filesystem::path(VELTRIX_SOURCE_DIR) / std::string(relative_path));
}

// An absolute name would replace path_ in this join, so names must be relative to stay inside the
// directory.
std::filesystem::path TempDir::PathOf(std::string_view name) const {
  return path_ / PathOfName(name);
}

#ifdef _WIN32

namespace {

// A handle that the child inherits, on the null device or a file made for the capture.
HANDLE InheritedHandle(const std::filesystem::path& path, bool write) {
  // TRUE makes the handle inheritable; otherwise its value would mean nothing in the child.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

RunResult RunProgram(const std::filesystem::path& dir, const std::string& program,
                     const std::vector<std::string>& args, const Launch& launch) {
  RunResult result;
  // Refused before anything is created or started, so exited stays false and status stays -1.
  if (launch.as_nobody || launch.file_size_limit != 0 || launch.out != Launch::Out::kFile) {
    result.err = "this launch cannot be made on Windows";
    return result;
  }
  TempDir capture;
  std::filesystem::path out_path = capture.path() / "stdout";
  std::filesystem::path err_path = capture.path() / "stderr";
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  // Kept in a std::wstring of its own because CreateProcessW may write into the command line it is
  // given.
  std::wstring command = WideFromUtf8(WindowsCommandLine(argv));
  std::wstring application = std::filesystem::path(WideFromUtf8(program)).native();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag the three standard handles set below are ignored.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput =
      InheritedHandle(launch.input.empty() ? std::filesystem::path(L"NUL") : launch.input, false);
  startup.hStdOutput = InheritedHandle(out_path, true);
  startup.hStdError = InheritedHandle(err_path, true);
  PROCESS_INFORMATION info{};
  std::fflush(nullptr);
  // Under wine a process now and then fails to start with an internal error that the next
  // attempt does not repeat; any other failure to start is reported at once.
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    started = CreateProcessW(application.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                             nullptr, dir.c_str(), &startup, &info) != 0;
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
  }
  if (started) {
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(info.hProcess, &code)) {
      // A code that no exit call gives (an NTSTATUS such as 0xC0000005 for a crash) counts as
      // no normal end.
      result.status = static_cast<int>(code);
      // 0xC0000005 becomes negative as an int and so counts as a crash, while an exit status such
      // as 3 stays positive.
      result.exited = result.status >= 0;
      if (!result.exited) result.signal = result.status;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  } else {
    result.err = "cannot start " + program + ": error " + std::to_string(GetLastError());
  }
  // Closed before capture is destroyed: the files were opened without delete sharing, so an open
  // handle would keep them from being removed.
  CloseHandle(startup.hStdInput);
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  result.out = ReadWhole(out_path);
  // Keeps the message of a failed start, which the empty capture file would otherwise replace.
  if (result.err.empty()) result.err = ReadWhole(err_path);
  return result;
}

void SetEnvironment(const std::string& name, const std::string& value) {
  _wputenv_s(WideFromUtf8(name).c_str(), WideFromUtf8(value).c_str());
}

void UnsetEnvironment(const std::string& name) {
  // An empty value removes the variable.
  _wputenv_s(WideFromUtf8(name).c_str(), L"");
}

#else

namespace {

constexpr uid_t kNobody = 65534;

// Gives up root for the rest of this (child) process. True when the process now runs
// without root, or never had it.
bool DropRoot() {
  // A process without root has nothing to give up, and the calls below would fail for it.
  if (geteuid() != 0) return true;
  // The order matters: once setuid has succeeded, the process no longer has the right to change
  // its groups. Set by root, the user id cannot be changed back.
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

}  // namespace

// Forks, sets up the child's channels, limits, user and folder in that order, then replaces it
// with the program. A setup step that fails shows as an ordinary exit: 125 for the size limit or
// giving up root, 126 for entering dir, 127 when the program cannot be executed.
RunResult RunProgram(const std::filesystem::path& dir, const std::string& program,
                     const std::vector<std::string>& args, const Launch& launch) {
  TempDir capture;
  const std::filesystem::path out_path = capture.path() / "stdout";
  const std::filesystem::path err_path = capture.path() / "stderr";
  RunResult result;
  // -1 marks that there is no pipe, so the parent closes the write end only when one was made.
  int pipe_fds[2] = {-1, -1};
  if (launch.out == Launch::Out::kBrokenPipe) {
    if (pipe(pipe_fds) != 0) return result;
    close(pipe_fds[0]);  // nobody will ever read
  }
  // Everything the child needs is made before the fork: tests start programs from several
  // threads at once, and a child of a threaded process may not allocate memory before exec.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // An ignored signal stays ignored across exec, so whatever the test process had set would
    // otherwise reach the program.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    int in = open(launch.input.empty() ? "/dev/null" : launch.input.c_str(), O_RDONLY);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int out = -1;
    switch (launch.out) {
      case Launch::Out::kFile:
        out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        break;
      case Launch::Out::kBrokenPipe:
        out = pipe_fds[1];
        break;
      case Launch::Out::kFull:
        // Writes to this device fail as if the disk were full.
        out = open("/dev/full", O_WRONLY);
        break;
      case Launch::Out::kClosed:
        break;
    }
    dup2(in, 0);
    dup2(err, 2);
    if (out >= 0) {
      dup2(out, 1);
    } else {
      // Without this the program would inherit the test's own standard output.
      close(1);
    }
    if (launch.file_size_limit != 0) {
      // The limit also covers the capture files, so what the program prints to them counts against
      // it. Soft and hard limit are equal, so a program without root cannot raise it.
      const rlimit limit{launch.file_size_limit, launch.file_size_limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    // Comes after the capture files are opened, since they lie in a folder that only its owner may
    // write to, and before chdir, so that dir is entered with the reduced rights.
    if (launch.as_nobody && !DropRoot()) _exit(125);
    if (chdir(dir.c_str()) != 0) _exit(126);
    // No search of PATH takes place. A relative program path is resolved against dir, because
    // chdir has already happened.
    execv(program.c_str(), argv.data());
    // Not exit, which would run the static destructors in the child and so delete the shared copy
    // of veltrix that the parent still uses.
    _exit(127);
  }
  if (pipe_fds[1] >= 0) close(pipe_fds[1]);
  int status = 0;
  rusage usage{};
  // The test of pid matters after a failed fork: waiting for -1 would collect some other child.
  // wait4 also gives the resource use of this one child.
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    result.exited = WIFEXITED(status);
    if (result.exited) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.max_rss_kib = usage.ru_maxrss;
  }
  // Only kFile creates this file, so out is empty for the other kinds of output.
  result.out = ReadWhole(out_path);
  result.err = ReadWhole(err_path);
  return result;
}

void SetEnvironment(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}

void UnsetEnvironment(const std::string& name) { unsetenv(name.c_str()); }

#endif

// Copies the old value before the change, since the pointer from getenv need not survive it.
// had_old_ tells an unset PATH from an empty one.
ScopedPath::ScopedPath(const std::string& path) {
  const char* old = std::getenv("PATH");
  had_old_ = old != nullptr;
  if (had_old_) old_ = old;
  SetEnvironment("PATH", path);
}

ScopedPath::~ScopedPath() {
  if (had_old_) {
    SetEnvironment("PATH", old_);
  } else {
    UnsetEnvironment("PATH");
  }
}

std::string CurrentPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "";
}

std::string ProgramFile(const std::string& name) {
#ifdef _WIN32
  return name + ".exe";
#else
  return name;
#endif
}

void KeepListing(RunContext& ctx, const std::vector<std::string>& listing) {
  ListingImageReader image(ctx.Listing, 0);
  const std::string text = CrLf(listing);
  LineReader reader(text);
  std::string_view line;
  while (reader.Next(&line)) image.Keep(line, ClassifyListingLine(line));
}

// Only the listing takes the given name; Kernel.Spin is fixed, so several examples in one folder
// share it.
void WriteExample(const TempDir& dir, const std::string& name) {
  dir.Write(name + ".Lst", ReadSourceFile("examples/hello/hello.Lst"));
  dir.Write("Kernel.Spin", ReadSourceFile("examples/hello/Kernel.Spin"));
}

std::map<std::string, std::string> CopyGoldenInputs(const std::filesystem::path& case_dir,
                                                    const TempDir& dir) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> inputs;
  // In order of rising priority: a file from "input" overwrites one of the same name from the base
  // folder, both on disk and in the map.
  std::vector<fs::path> folders;
  if (fs::exists(case_dir / "base")) {
    // Only the first line is used, and it must be there; the path is relative to the source root.
    folders.push_back(fs::path(VELTRIX_SOURCE_DIR) / SplitLines(ReadWhole(case_dir / "base"))[0]);
  }
  if (fs::exists(case_dir / "input")) folders.push_back(case_dir / "input");
  for (const fs::path& folder : folders) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      std::string content = ReadWhole(entry.path());
      dir.Write(name, content);
      // The length test keeps size() - 4 from wrapping for short names. "Tool.Exe" passes with its
      // last four characters.
      if (name.size() >= 4 &&
          EqualsUpperAscii(std::string_view(name).substr(name.size() - 4), ".EXE")) {
        fs::permissions(dir.PathOf(name), fs::perms::owner_exec, fs::perm_options::add);
      }
      inputs[name] = std::move(content);
    }
  }
  if (!fs::exists(case_dir / "stand_ins")) return inputs;
  constexpr std::string_view kRecordArgs = " record_args";
  for (std::string name : SplitLines(ReadWhole(case_dir / "stand_ins"))) {
    const char* program = VELTRIX_Q3RCC_HELLO;
    if (name.ends_with(kRecordArgs)) {
      // "cc.exe record_args" becomes "cc.exe"; the suffix holds the space before it, so none is
      // left in the name.
      name.resize(name.size() - kRecordArgs.size());
      program = VELTRIX_RECORD_ARGS;
    }
    fs::copy_file(program, dir.PathOf(name), fs::copy_options::overwrite_existing);
    fs::permissions(dir.PathOf(name), fs::perms::owner_exec, fs::perm_options::add);
    inputs[name] = ReadWhole(program);
  }
  return inputs;
}

// Without commands, a standin.txt already in the folder is left as it is and still applies.
void InstallStandIn(const TempDir& dir, std::string_view name, std::string_view commands) {
  std::filesystem::copy_file(VELTRIX_RECORD_ARGS, dir.PathOf(name),
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(dir.PathOf(name), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  if (!commands.empty()) dir.Write("standin.txt", commands);
}

// Asks the file system that holds dir, as the answer can differ between folders on one system. The
// probe file is removed so that later listings do not show it.
bool CaseSensitiveNames(const TempDir& dir) {
  dir.Write("case.probe", "");
  bool sensitive = !std::filesystem::exists(dir.PathOf("CASE.PROBE"));
  std::filesystem::remove(dir.PathOf("case.probe"));
  return sensitive;
}

UnopenableFile::UnopenableFile(const TempDir& dir, std::string_view name) {
#ifdef _WIN32
  // Share mode 0 makes any further open fail while this handle lives, whether from this process or
  // another.
  handle_ = CreateFileW(dir.PathOf(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold a test file open");
#else
  // The relative target is looked up beside the link, so no file named "nowhere-" plus name may
  // exist in dir.
  std::filesystem::create_symlink("nowhere-" + std::string(name), dir.PathOf(name));
#endif
}

// On Windows the object must go before its TempDir, which cannot delete the file while it is held;
// declare it after the directory. The POSIX link is removed with the directory.
UnopenableFile::~UnopenableFile() {
#ifdef _WIN32
  CloseHandle(handle_);
#endif
}

#ifndef _WIN32
namespace {

// True when every folder from the root down to path lets other users pass (others may
// search it), so a process without root can reach path.
bool OthersCanReach(const std::filesystem::path& path, std::string* why) {
  namespace fs = std::filesystem;
  fs::path absolute = fs::absolute(path);
  // For /tmp/x/veltrix this checks /tmp/x, /tmp and /, but not the file itself.
  for (fs::path dir = absolute.parent_path();; dir = dir.parent_path()) {
    std::error_code ec;
    fs::perms perms = fs::status(dir, ec).permissions();
    if (ec || (perms & fs::perms::others_exec) == fs::perms::none) {
      *why = dir.string() + " may not be entered by other users";
      return false;
    }
    // The root is its own parent, which ends the walk.
    if (dir == dir.parent_path()) return true;
  }
}

// The copy of VeltrixForAnyUser: made on first use, removed with its folder at the end.
class SharedCopy {
 public:
  // Reports failure through why_ and leaves path_ empty, so path_ is set only after every step has
  // succeeded.
  SharedCopy() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) {
      why_ = "no temporary directory: " + ec.message();
      return;
    }
    std::string pattern = (base / "veltrix-any-user-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, hence the writable string, and
    // creates the folder for its owner alone; the permissions are widened next.
    if (mkdtemp(pattern.data()) == nullptr) {
      why_ = "cannot make a folder in " + base.string();
      return;
    }
    dir_ = pattern;
    fs::permissions(dir_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
    fs::path copy = dir_ / "veltrix";
    // Each step runs only if the one before succeeded, since a later success would clear ec and
    // hide the first error.
    if (!ec) fs::copy_file(VELTRIX_BINARY, copy, ec);
    if (!ec) {
      fs::permissions(copy,
                      fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec,
                      ec);
    }
    if (ec) {
      why_ = "cannot copy veltrix to " + dir_.string() + ": " + ec.message();
      return;
    }
    if (OthersCanReach(copy, &why_)) path_ = copy;
  }
  ~SharedCopy() {
    std::error_code ec;
    // Goes by dir_ rather than path_, so a folder whose setup failed halfway is removed too.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  SharedCopy(const SharedCopy&) = delete;
  SharedCopy& operator=(const SharedCopy&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const std::string& why() const { return why_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path path_;
  std::string why_;
};

}  // namespace

std::filesystem::path VeltrixForAnyUser(std::string* why) {
  // Built once even when several threads call at the same time. A failure is kept as well: later
  // calls give the same reason and do not try again.
  static SharedCopy copy;
  if (copy.path().empty()) *why = copy.why();
  return copy.path();
}
#endif

bool PermissionsApply(std::string* why) {
#ifdef _WIN32
  *why = "Windows has no root to give up";
  return false;
#else
  // Tried in a child because giving up root cannot be undone in this process.
  pid_t pid = fork();
  if (pid == 0) _exit(DropRoot() ? 0 : 1);
  int status = 0;
  if (!(pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0)) {
    *why = "this process cannot give up root";
    return false;
  }
  // Without root the built program is run directly, so the copy matters only to a process that has
  // root.
  return geteuid() != 0 || !VeltrixForAnyUser(why).empty();
#endif
}

RunResult RunVeltrix(const std::filesystem::path& dir, const std::vector<std::string>& args,
                     const Launch& launch) {
#ifndef _WIN32
  // A process that already lacks root skips the copy and runs the built program as it is.
  if (launch.as_nobody && geteuid() == 0) {
    std::string why;
    const std::filesystem::path copy = VeltrixForAnyUser(&why);
    if (copy.empty()) {
      RunResult result;
      result.err = "no copy of veltrix that any user may run: " + why;
      return result;
    }
    return RunProgram(dir, copy.string(), args, launch);
  }
#endif
  return RunProgram(dir, VELTRIX_BINARY, args, launch);
}

}  // namespace veltrix::test
