// interrupt_test.cpp - a build stopped by a signal while it writes the program keeps the old
// program, leaves no temporary file and ends by that signal, unless the commit had begun, which
// it then finishes; an ignored signal changes nothing.

// These tests send POSIX signals to a process of their own. Windows has console events in
// their place, which wine cannot send to a program without a console; there the console
// handler is left to the Windows build itself.
#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {
using test::TempDir;

const std::string kOldProgram = "' the program of an earlier build\r\n";
const std::string kOldLog = "IF OLD\r\n";

// A kernel template whose program takes a while to write: blocks of Spin and assembly lines,
// each with a directive for the log.
std::string LargeKernel(int blocks) {
  std::string kernel = "' <<KERNEL FOR LCC>>\r\n";
  for (int k = 0; k < blocks; ++k) {
    const std::string n = std::to_string(k);
    kernel += "PUB M" + n + "\r\n  x := " + n + "\r\n' <<IF DEBUG>>\r\n  hidden " + n +
              "\r\n' <<END>>\r\nDAT\r\nl" + n + "                    mov     x,#" + n +
              "\r\n                        jmp     #l" + n + "\r\n";
  }
  return kernel;
}

void WriteInputs(const TempDir& dir, int blocks) {
  dir.Write("prog.Lst", test::EndOnlyListing());
  dir.Write("Kernel.Spin", LargeKernel(blocks));
}

// Starts veltrix in dir with args, its console on the null device. With ignore_signal, that
// signal is ignored in the new process, as nohup or a shell's background job leaves it.
pid_t StartVeltrix(const std::filesystem::path& dir, const std::vector<std::string>& args,
                   int ignore_signal = 0) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (ignore_signal != 0) signal(ignore_signal, SIG_IGN);
  int null_fd = open("/dev/null", O_RDWR);
  if (chdir(dir.c_str()) != 0 || null_fd < 0) _exit(126);
  for (int fd = 0; fd <= 2; ++fd) dup2(null_fd, fd);
  std::vector<char*> argv{const_cast<char*>(VELTRIX_BINARY)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(VELTRIX_BINARY, argv.data());
  _exit(127);
}

// True when process pid has a file open in dir other than the inputs and the log: the
// program being written, named or not.
bool WritesProgram(pid_t pid, const std::string& dir) {
  std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* listing = opendir(fds.c_str());
  if (listing == nullptr) return false;
  bool writing = false;
  while (dirent* entry = readdir(listing)) {
    char target[4096];
    std::string link = fds + "/" + entry->d_name;
    ssize_t n = readlink(link.c_str(), target, sizeof target);
    if (n <= 0) continue;
    std::string path(target, static_cast<size_t>(n));
    if (path.compare(0, dir.size() + 1, dir + "/") != 0) continue;
    std::string leaf = path.substr(dir.size() + 1);
    if (leaf != "Kernel.Spin" && leaf != "prog.Lst" && leaf != "prog.Log") writing = true;
  }
  closedir(listing);
  return writing;
}

// True when files without a name can be made in dir, so that not even SIGKILL leaves one.
bool UnnamedFilesIn(const std::filesystem::path& dir) {
#ifdef O_TMPFILE
  int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
#else
  (void)dir;
  return false;
#endif
}

struct Interrupted {
  bool hit = false;  // the signal came while the program was being written
  int wait_status = 0;
};

// Runs veltrix in dir and sends sig as soon as it is seen writing the program; the run is
// watched without a clock, so a machine of any speed sees the same.
Interrupted RunAndSignal(const std::filesystem::path& dir, const std::vector<std::string>& args,
                         int sig, int ignore_signal = 0) {
  const std::string canonical = std::filesystem::canonical(dir).string();
  Interrupted result;
  pid_t pid = StartVeltrix(dir, args, ignore_signal);
  if (pid < 0) return result;
  for (;;) {
    if (waitpid(pid, &result.wait_status, WNOHANG) == pid) return result;
    if (WritesProgram(pid, canonical)) break;
  }
  kill(pid, sig);
  result.hit = true;
  waitpid(pid, &result.wait_status, 0);
  return result;
}

// The outputs of an uninterrupted build of the same inputs.
struct Reference {
  std::string program;
  std::string log;
};
Reference BuildUninterrupted(int blocks, const std::vector<std::string>& args) {
  TempDir dir;
  WriteInputs(dir, blocks);
  test::RunResult run = test::RunVeltrix(dir.path(), args);
  EXPECT_EQ(run.status, 0);
  return {dir.Read("prog.Spin"), dir.Read("prog.Log")};
}

struct SignalCase {
  int sig;
  const char* name;
  bool log;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class InterruptedBuild : public testing::TestWithParam<SignalCase> {};

// A signal ends the run with the old files in place, or, once the commit has begun, the run
// finishes it and ends with status 0. A run that ended before it was seen writing, or one
// that finished its commit, says nothing of the first case: the build is tried again with a
// larger template.
TEST_P(InterruptedBuild, KeepsTheOldProgramAndLeavesNoTemporaryFile) {
  const SignalCase& c = GetParam();
  if (c.sig == SIGKILL && !UnnamedFilesIn(TempDir().path())) {
    GTEST_SKIP() << "the file system of the temporary directory cannot make unnamed files";
  }
  std::vector<std::string> args = {"prog", c.log ? "/batch/log" : "/batch"};
  std::vector<std::string> want_files = {"Kernel.Spin", "prog.Lst", "prog.Spin"};
  if (c.log) want_files.insert(want_files.begin() + 1, "prog.Log");
  for (int blocks = 60000; blocks <= 960000; blocks *= 2) {
    SCOPED_TRACE(std::to_string(blocks) + " blocks");
    Reference reference = BuildUninterrupted(blocks, args);
    TempDir dir;
    WriteInputs(dir, blocks);
    dir.Write("prog.Spin", kOldProgram);
    if (c.log) dir.Write("prog.Log", kOldLog);
    Interrupted run = RunAndSignal(dir.path(), args, c.sig);
    if (!run.hit) continue;
    std::string program = dir.Read("prog.Spin");
    if (WIFEXITED(run.wait_status)) {
      // The signal came once the commit had begun (or, for SIGKILL, after the run's end): the
      // run finished it and says so.
      EXPECT_EQ(WEXITSTATUS(run.wait_status), 0);
      EXPECT_TRUE(program == reference.program) << "prog.Spin has " << program.size() << " bytes";
      if (c.log) {
        EXPECT_TRUE(dir.Read("prog.Log") == reference.log);
      }
      EXPECT_EQ(dir.Files(), want_files);
      continue;
    }
    ASSERT_TRUE(WIFSIGNALED(run.wait_status)) << "wait status " << run.wait_status;
    EXPECT_EQ(WTERMSIG(run.wait_status), c.sig);
    // Only a kill that no handler sees can end a run whose new files are in place.
    if (c.sig == SIGKILL && program == reference.program) continue;
    EXPECT_TRUE(program == kOldProgram) << "prog.Spin has " << program.size() << " bytes";
    EXPECT_EQ(dir.Files(), want_files);
    // The log is put in place with the program, so the old one stays as well.
    if (c.log) {
      EXPECT_EQ(dir.Read("prog.Log"), kOldLog);
    }
    return;
  }
  FAIL() << "no run was caught writing its program";
}

// A shell reports a process ended by signal n with exit status 128 + n.
INSTANTIATE_TEST_SUITE_P(
    Signals, InterruptedBuild,
    testing::Values(SignalCase{SIGINT, "SIGINT", false}, SignalCase{SIGTERM, "SIGTERM", true},
                    SignalCase{SIGHUP, "SIGHUP", false}, SignalCase{SIGKILL, "SIGKILL", false}),
    [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// A signal the build was started to ignore (SIGHUP under nohup) does not stop it.
TEST(InterruptedBuildIgnored, IgnoredSignalLetsTheBuildFinish) {
  const std::vector<std::string> args = {"prog", "/batch"};
  for (int blocks = 60000; blocks <= 960000; blocks *= 2) {
    SCOPED_TRACE(std::to_string(blocks) + " blocks");
    TempDir dir;
    WriteInputs(dir, blocks);
    dir.Write("prog.Spin", kOldProgram);
    Interrupted run = RunAndSignal(dir.path(), args, SIGHUP, SIGHUP);
    if (!run.hit) continue;
    ASSERT_TRUE(WIFEXITED(run.wait_status)) << "wait status " << run.wait_status;
    EXPECT_EQ(WEXITSTATUS(run.wait_status), 0);
    std::string program = dir.Read("prog.Spin");
    EXPECT_TRUE(program == BuildUninterrupted(blocks, args).program);
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"Kernel.Spin", "prog.Lst", "prog.Spin"}));
    return;
  }
  FAIL() << "no run was caught writing its program";
}

}  // namespace
}  // namespace veltrix

#endif  // _WIN32
