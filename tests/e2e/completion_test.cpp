// completion_test.cpp - the bash completion of completion/veltrix.bash, called by bash the way
// its programmable completion calls it: with the command line and the cursor position set.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"
#include "veltrix/driver/flags.h"

namespace veltrix {
namespace {
namespace fs = std::filesystem;
using test::RunProgram;
using test::RunResult;
using test::TempDir;

const fs::path kBash = "/bin/bash";

// The words bash offers for line, the cursor at its end, in a directory with these files.
// The first line of the answer is how the completion is registered; the words follow, sorted.
RunResult Complete(const TempDir& dir, const std::string& line) {
  const std::string script = "source '" + std::string(VELTRIX_SOURCE_DIR) +
                             "/completion/veltrix.bash' && complete -p veltrix && "
                             "COMP_LINE=$1 && COMP_POINT=${#COMP_LINE} && _veltrix && "
                             "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort";
  return RunProgram(dir.path(), kBash.string(), {"-c", script, "bash", line});
}

TEST(BashCompletion, CompletesNamesOptionsAndFlags) {
#ifdef _WIN32
  GTEST_SKIP() << "bash completion is for POSIX systems";
#endif
  if (!fs::exists(kBash)) GTEST_SKIP() << "needs bash";
  TempDir dir;
  test::WriteEmptyFiles(
      dir, {"hello.Lst", "Hi.LST", "hello.Spin", "notes.txt", "Kernel.Spin", "Kernel_101.SPIN"});
  fs::create_directory(dir.path() / "folder.Lst");  // a directory is no listing
  struct Case {
    std::string line;
    std::string offered;
  };
  const Case cases[] = {
      // The name: the listings of the directory, without .Lst in any letter case.
      {"veltrix h", "hello\n"},
      {"veltrix ", "Hi\nhello\n"},
      {"veltrix x", "\n"},
      // Options, in the letter case typed, also the last of a run of options.
      {"veltrix hello /sp", "/spin\n"},
      {"veltrix hello /SPIN /PLL1", "/PLL16X\n/PLL1X\n"},
      {"veltrix hello /SPIN/LO", "/SPIN/LOG\n"},
      {"veltrix hello /ker", "/kernel:\n"},
      // After /KERNEL: the kernel templates of the directory, by name or version.
      {"veltrix hello /kernel:", "101\nKernel\nKernel_101\n"},
      {"veltrix hello /SPIN/KERNEL:K", "Kernel\nKernel_101\n"},
      {"veltrix hello /kernel:1", "101\n"},
      {"veltrix /HY", "/HYDRA\n"},
      // The flags, before the name; nothing after --help or --version.
      {"veltrix --",
       "--depfile=\n--directory=\n--help\n--if-changed\n--line-map=\n--map-messages=\n--message-"
       "format=gnu\n"
       "--message-format=msvc\n--quiet\n--version\n--werror\n"},
      {"veltrix --v", "--version\n"},
      {"veltrix --help ", "\n"},
      {"veltrix --werror --version ", "\n"},
      {"veltrix hello --", "\n"},
      {"veltrix --werror --q", "--quiet\n"},
      // -C takes a folder, then the name follows as without it; nothing after -h.
      {"veltrix -C f", "folder.Lst\n"},
      {"veltrix -C folder.Lst h", "hello\n"},
      {"veltrix -h ", "\n"},
      {"veltrix --message-format=", "gnu\nmsvc\n"},
      {"veltrix --message-format=m", "msvc\n"},
      // After the flags the name and the options, as without them.
      {"veltrix --werror --quiet h", "hello\n"},
      {"veltrix --werror hello /sp", "/spin\n"},
      {"veltrix -- --", "\n"},
      {"veltrix -- h", "hello\n"},
      // A flag's file name: the files of the directory.
      {"veltrix --depfile=he", "hello.Lst\nhello.Spin\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RunResult run = Complete(dir, c.line);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string offered = run.out.substr(run.out.find('\n') + 1);
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "complete -F _veltrix veltrix");
  }
}

// Every flag of the help screen is offered by the completion and described by the README and
// the manual page (which writes each "-" as "\\-").
TEST(BashCompletion, OffersEveryFlagThatTheDocumentsDescribe) {
  // The words of the completion's list of flags, "_veltrix_flags=(...)".
  const std::string completion = test::ReadSourceFile("completion/veltrix.bash");
  const size_t list = completion.find("_veltrix_flags=(");
  ASSERT_NE(list, std::string::npos);
  const size_t open = completion.find('(', list);
  const std::string flags =
      " " + completion.substr(open + 1, completion.find(')', open) - open - 1);
  const std::string readme = test::ReadSourceFile("README.md");
  const std::string manual = test::ReadSourceFile("doc/veltrix.1.in");
  for (const FlagEntry& entry : FlagTable()) {
    const std::string name(entry.name);
    SCOPED_TRACE(name);
    std::string in_manual;
    for (char c : name) in_manual += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(flags.find(" " + name), std::string::npos);
    EXPECT_NE(readme.find("`" + name), std::string::npos);
    EXPECT_NE(manual.find(in_manual), std::string::npos);
  }
}

}  // namespace
}  // namespace veltrix
