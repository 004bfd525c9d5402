// file_safety_test.cpp - whole runs against hostile or unlucky surroundings: a log that leads
// to an input, a log or program that cannot be written, too little memory, an interrupted
// compiler, long names, kept modes and a directory that cannot be read.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

namespace veltrix {
namespace {
using test::CrLf;
using test::KernelTemplate;
using test::RunResult;
using test::RunVeltrix;
using test::TempDir;

const std::string kKernel =
    KernelTemplate({"PUB main", "' <<IF DEBUG>>", "  debug", "' <<END>>", "  done"});
const std::string kProgram = CrLf({"", "PUB main", "  done", ""});
const std::string kLog = CrLf({"IF DEBUG", "    HIDESPIN", "END"});
const std::string kOldProgram = "' the program of an earlier build\r\n";
const std::string kOldLog = "' the log of an earlier build\r\n";

void WriteInputs(const TempDir& dir) {
  dir.Write("prog.Lst", test::EndOnlyListing());
  dir.Write("Kernel.Spin", kKernel);
  dir.Write("prog.c", "int main(void) { return 0; }\n");
}

// A log name that leads to a file the run reads or writes is refused before the build, and
// that file keeps its content: the listing, the kernel template, the C source, the program.
TEST(LogSafety, NeverWritesOverAFileOfTheRun) {
  for (std::string input : {"prog.Lst", "Kernel.Spin", "prog.c", "prog.Spin"}) {
    for (bool symbolic : {false, true}) {
#ifdef _WIN32
      if (symbolic) continue;  // see test::kNoLinksOnWindows
#endif
      SCOPED_TRACE(input + (symbolic ? " by a symbolic link" : " by a hard link"));
      TempDir dir;
      WriteInputs(dir);
      dir.Write("prog.Spin", kOldProgram);
      const std::string before = dir.Read(input);
      if (symbolic) {
        std::filesystem::create_symlink(input, dir.path() / "prog.Log");
      } else {
        std::filesystem::create_hard_link(dir.PathOf(input), dir.path() / "prog.Log");
      }
      RunResult run = RunVeltrix(dir.path(), {"prog", "/LOG"});
      EXPECT_EQ(run.out, CrLf({"", "Cannot write prog.Log"}));
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(dir.Read(input), before);
      EXPECT_EQ(dir.Read("prog.Spin"), input == "prog.Spin" ? before : kOldProgram);
      EXPECT_EQ(dir.Files(), (std::vector<std::string>{"Kernel.Spin", "prog.Log", "prog.Lst",
                                                       "prog.Spin", "prog.c"}));
    }
  }
}

// A link named NAME.Log that leads elsewhere is replaced by the log, never written through.
TEST(LogSafety, ReplacesALinkInsteadOfWritingThroughIt) {
#ifdef _WIN32
  GTEST_SKIP() << test::kNoLinksOnWindows;
#endif
  TempDir dir;
  WriteInputs(dir);
  dir.Write("other.txt", "other");
  std::filesystem::create_symlink("other.txt", dir.path() / "prog.Log");
  RunResult run = RunVeltrix(dir.path(), {"prog", "/LOG"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "prog.Log"));
  EXPECT_EQ(dir.Read("prog.Log"), kLog);
  EXPECT_EQ(dir.Read("other.txt"), "other");
  EXPECT_EQ(dir.Read("prog.Spin"), kProgram);
}

// The program and the log are put in place together at the end of the run: when either
// cannot be, both old files stay and no temporary file is left. A run that fails before it
// writes the program still leaves its (empty) log, as it always did.
TEST(LogSafety, CommitsProgramAndLogTogether) {
  struct Case {
    std::string what;
    std::string blocked;  // made a directory, which no file replaces
    std::string out;
  };
  const std::vector<Case> cases = {
      {"log cannot be put in place", "prog.Log", "Cannot write prog.Log"},
      {"program cannot be put in place", "prog.Spin", "Cannot write prog.Spin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteInputs(dir);
    if (c.blocked != "prog.Spin") dir.Write("prog.Spin", kOldProgram);
    if (c.blocked != "prog.Log") dir.Write("prog.Log", kOldLog);
    std::filesystem::create_directory(dir.path() / c.blocked);
    RunResult run = RunVeltrix(dir.path(), {"prog", "/LOG"});
    EXPECT_EQ(run.out, CrLf({"", c.out}));
    EXPECT_EQ(run.status, 1);
    if (c.blocked != "prog.Spin") {
      EXPECT_EQ(dir.Read("prog.Spin"), kOldProgram);
    }
    if (c.blocked != "prog.Log") {
      EXPECT_EQ(dir.Read("prog.Log"), kOldLog);
    }
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"Kernel.Spin", "prog.Log", "prog.Lst",
                                                     "prog.Spin", "prog.c"}));
  }

  TempDir dir;
  WriteInputs(dir);
  dir.Write("prog.Log", kOldLog);
  RunResult run = RunVeltrix(dir.path(), {"prog", "/LOG/KERNEL:NONE"});
  EXPECT_EQ(run.out, CrLf({"", "Cannot find kernel 'NONE'"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(dir.Read("prog.Log"), "");
}

// Two runs with the log at the same time each leave a whole log of their own: the one put in
// place last, never a mix of both.
TEST(LogSafety, RunsAtTheSameTimeLeaveOneWholeLog) {
  std::vector<std::string> body = {"PUB main"};
  for (int i = 0; i < 20000; ++i) {
    body.push_back("' <<IF A" + std::to_string(i) + ">>");
    body.push_back("' <<END>>");
  }
  TempDir dir;
  dir.Write("prog.Lst", test::EndOnlyListing());
  dir.Write("Kernel.Spin", KernelTemplate(body));
  RunResult alone = RunVeltrix(dir.path(), {"prog", "/LOG"});
  ASSERT_EQ(alone.status, 0);
  const std::string whole = dir.Read("prog.Log");
  for (int round = 0; round < 5; ++round) {
    std::thread other([&] { RunVeltrix(dir.path(), {"prog", "/LOG"}); });
    RunVeltrix(dir.path(), {"prog", "/LOG"});
    other.join();
    ASSERT_EQ(dir.Read("prog.Log"), whole) << "round " << round;
    EXPECT_EQ(dir.Files(),
              (std::vector<std::string>{"Kernel.Spin", "prog.Log", "prog.Lst", "prog.Spin"}));
  }
}

// Every name whose program and log fit the file system's limit of 255 bytes builds, although
// its temporary name would not fit unshortened.
TEST(LongNames, BuildUpToTheLimitOfAName) {
  for (size_t length : {200u, 238u, 245u, 250u}) {
    SCOPED_TRACE(length);
    TempDir dir;
    const std::string name(length, 'n');
    dir.Write(name + ".Lst", test::EndOnlyListing());
    dir.Write("Kernel.Spin", kKernel);
    RunResult run = RunVeltrix(dir.path(), {name, "/LOG"});
    EXPECT_EQ(run.out, "\r\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.Read(name + ".Spin"), kProgram);
    EXPECT_EQ(dir.Read(name + ".Log"), kLog);
    EXPECT_EQ(dir.Files().size(), 4u);
  }
}

#ifndef _WIN32

// A program or log that replaces a file keeps that file's permission bits and owner; a new
// one gets the default mode.
TEST(ReplacedFiles, KeepModeAndOwner) {
  const mode_t mask = umask(0);
  umask(mask);
  TempDir dir;
  WriteInputs(dir);
  dir.Write("prog.Spin", kOldProgram);
  dir.Write("prog.Log", kOldLog);
  ASSERT_EQ(chmod(dir.PathOf("prog.Spin").c_str(), 0600), 0);
  ASSERT_EQ(chmod(dir.PathOf("prog.Log").c_str(), 0640), 0);
  const bool root = geteuid() == 0;
  // As root the files are given to another owner, which the new files must keep.
  constexpr uid_t kOther = 65534;
  if (root) {
    ASSERT_EQ(chown(dir.PathOf("prog.Spin").c_str(), kOther, kOther), 0);
  }
  RunResult run = RunVeltrix(dir.path(), {"prog", "/LOG"});
  ASSERT_EQ(run.status, 0) << run.out;
  struct stat info {};
  ASSERT_EQ(stat(dir.PathOf("prog.Spin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(info.st_uid, kOther);
    EXPECT_EQ(info.st_gid, kOther);
  }
  ASSERT_EQ(stat(dir.PathOf("prog.Log").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Read("prog.Spin"), kProgram);

  TempDir fresh;
  WriteInputs(fresh);
  ASSERT_EQ(RunVeltrix(fresh.path(), {"prog"}).status, 0);
  ASSERT_EQ(stat(fresh.PathOf("prog.Spin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
}

struct Ended {
  int status = -1;  // exit status, -1 when ended by a signal
  int signal = 0;
  std::string out;
};

// Runs veltrix in dir with args, with before() called in the child first (to set a limit);
// standard output captured, standard error on the null device.
template <typename Before>
Ended RunLimited(const std::filesystem::path& dir, const std::vector<std::string>& args,
                 Before before) {
  std::filesystem::path out_path = dir / ".." / (dir.filename().string() + ".out");
  // The arguments are made before the fork, so the child allocates nothing before exec.
  std::vector<char*> argv{const_cast<char*>(VELTRIX_BINARY)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int null_fd = open("/dev/null", O_RDWR);
    if (out < 0 || null_fd < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(null_fd, 0);
    dup2(out, 1);
    dup2(null_fd, 2);
    before();
    execv(VELTRIX_BINARY, argv.data());
    _exit(127);
  }
  Ended ended;
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  if (WIFEXITED(wait_status)) ended.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) ended.signal = WTERMSIG(wait_status);
  ended.out = test::ReadWhole(out_path);
  std::error_code ec;
  std::filesystem::remove(out_path, ec);
  return ended;
}

// Too little memory ends the run with "Out of memory" and status 1, not with an abort: the
// old program stays and no temporary file is left. A listing that never ends (a link to
// /dev/zero) runs into the limit as well.
TEST(OutOfMemory, EndsTheRunWithAMessage) {
#ifdef VELTRIX_TEST_ASAN
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
  TempDir dir;
  dir.Write("Kernel.Spin", kKernel);
  dir.Write("prog.Spin", kOldProgram);
  dir.Write("prog.Log", kOldLog);
  std::filesystem::create_symlink("/dev/zero", dir.path() / "prog.Lst");
  Ended run = RunLimited(dir.path(), {"prog", "/LOG"}, [] {
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = rlim_t{256} << 20;
    setrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = limit.rlim_max = 0;
    setrlimit(RLIMIT_CORE, &limit);
  });
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, CrLf({"", "Out of memory"}));
  EXPECT_EQ(dir.Read("prog.Spin"), kOldProgram);
  EXPECT_EQ(dir.Read("prog.Log"), kOldLog);
  EXPECT_EQ(dir.Files(),
            (std::vector<std::string>{"Kernel.Spin", "prog.Log", "prog.Lst", "prog.Spin"}));
}

// With no file descriptor to spare, the directory cannot be read: that is said as such, not
// as a missing listing.
TEST(UnreadableDirectory, SaysCannotOpen) {
#ifdef VELTRIX_TEST_ASAN
  // The sanitizers' runtime is a shared library, which the loader cannot open with no file
  // descriptor to spare.
  GTEST_SKIP() << "a program built with the sanitizers cannot start with three descriptors";
#endif
  TempDir dir;
  WriteInputs(dir);
  Ended run = RunLimited(dir.path(), {"prog"}, [] {
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 3;
    setrlimit(RLIMIT_NOFILE, &limit);
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, CrLf({"", "Cannot open ."}));
  EXPECT_FALSE(dir.Exists("prog.Spin"));
}

// A compiler that writes its symbolic file slowly: it notes its process number, says it has
// started, and writes the file after a pause.
void WriteSlowCompiler(const TempDir& dir) {
  dir.Write("Q3Rcc",
            "#!/bin/sh\necho $$ > compiler.pid\nsleep 2\n"
            "echo \"function main q=int function(void) x\" > \"$5\"\n");
  std::filesystem::permissions(dir.PathOf("Q3Rcc"), std::filesystem::perms::owner_all);
  dir.Write("Kernel.Spin", KernelTemplate({"PUB main", "DAT", "        INSERT METHODS"}));
  dir.Write("prog.Lst", test::EndOnlyListing());
  dir.Write("prog.c", "int main(void) { return 0; }\n");
}

// An interruption while the compiler runs ends the compiler too: nothing writes the symbolic
// file after the run has ended, which ends by the signal.
TEST(InterruptedCompiler, DoesNotOutliveTheRun) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    WriteSlowCompiler(dir);
    dir.Write("prog.Spin", kOldProgram);
    pid_t pid = fork();
    if (pid == 0) {
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      signal(SIGINT, SIG_DFL);
      int null_fd = open("/dev/null", O_RDWR);
      if (chdir(dir.path().c_str()) != 0 || null_fd < 0) _exit(126);
      for (int fd = 0; fd <= 2; ++fd) dup2(null_fd, fd);
      execl(VELTRIX_BINARY, VELTRIX_BINARY, "prog", "/OBJECT", static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string compiler;
    while (compiler.empty() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      compiler = dir.Read("compiler.pid");
      if (!compiler.empty() && compiler.back() != '\n') compiler.clear();
    }
    ASSERT_FALSE(compiler.empty());
    kill(pid, sig);
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    ASSERT_TRUE(WIFSIGNALED(wait_status)) << "wait status " << wait_status;
    EXPECT_EQ(WTERMSIG(wait_status), sig);
    // The compiler has ended (and been waited for) before the run ended.
    EXPECT_NE(kill(static_cast<pid_t>(std::stol(compiler)), 0), 0);
    EXPECT_FALSE(dir.Exists("prog.$sy"));
    EXPECT_EQ(dir.Read("prog.Spin"), kOldProgram);
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"Kernel.Spin", "Q3Rcc", "compiler.pid",
                                                     "prog.Lst", "prog.Spin", "prog.c"}));
  }
}

// The compiler gets the standard three descriptors and nothing of the run: not the log, not
// the program being written.
TEST(Compiler, InheritsOnlyTheStandardDescriptors) {
  TempDir dir;
  WriteSlowCompiler(dir);
  dir.Write("Q3Rcc",
            "#!/bin/sh\nfor fd in /proc/$$/fd/*; do echo \"${fd##*/} $(readlink $fd)\";"
            " done > fds.txt\n");
  std::filesystem::permissions(dir.PathOf("Q3Rcc"), std::filesystem::perms::owner_all);
  RunResult run = RunVeltrix(dir.path(), {"prog", "/OBJECT/LOG"});
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string fds = dir.Read("fds.txt");
  ASSERT_FALSE(fds.empty());
  for (std::string_view mark : {"prog.Log", "prog.Spin", "prog.Lst", "Kernel.Spin", "#"}) {
    EXPECT_EQ(fds.find(mark), std::string::npos) << mark << " in\n" << fds;
  }
}

#endif

}  // namespace
}  // namespace veltrix
