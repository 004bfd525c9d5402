// cc_driver_test.cpp - veltrix-cc as a program: its usage errors, a stage that fails or cannot
// start, and what a run leaves behind.

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "tool_support.h"

namespace veltrix {
namespace {

using test::CrLf;
using test::RunProgram;
using test::RunResult;
using test::TempDir;

RunResult RunCcHere(const TempDir& dir, const std::vector<std::string>& args) {
  return RunProgram(dir.path(), VELTRIX_CC_BINARY, args);
}

TEST(CcDriver, UsageErrorEndsWithStatusTwoAndWritesNothing) {
  TempDir dir;
  dir.Write("hello.c", "int main(void) { return 0; }\n");
  const RunResult run = RunCcHere(dir, {"--stop-after=binary", "hello.c"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, CrLf({"veltrix-cc: --stop-after takes listing or spin"}));
  EXPECT_EQ(test::SplitLines(run.err).size(), 1u);
  EXPECT_FALSE(dir.Exists("hello.binary"));
}

TEST(CcDriver, HelpAndVersion) {
  TempDir dir;
  const RunResult help = RunCcHere(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.substr(0, help.out.find('\r')),
            "Usage: veltrix-cc [FLAG]... FILE.c... [/OPTION]...");
  const RunResult version = RunCcHere(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, CrLf({"veltrix-cc " VELTRIX_VERSION}));
}

TEST(CcDriver, AFailedStageStopsTheRunAndKeepsTheOldFile) {
  TempDir dir;
  dir.Write("hello.c", "int main(void) { return 0; }\n");
  dir.Write("hello.binary", "old");
  // The stage's own messages are its own; a failure with status 1 adds none.
  test::InstallStandIn(dir, "cpp", "exit 1\n");
  RunResult run = RunCcHere(dir, {"--q3cpp=./cpp", "hello.c"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.Read("hello.binary"), "old");
  // Another status is named.
  test::InstallStandIn(dir, "cpp", "exit 3\n");
  run = RunCcHere(dir, {"--q3cpp=./cpp", "hello.c"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, CrLf({"veltrix-cc: ./cpp ended with status 3"}));
  EXPECT_EQ(dir.Read("hello.binary"), "old");
}

TEST(CcDriver, AToolThatCannotStartNamesItsFlag) {
  TempDir dir;
  dir.Write("hello.c", "int main(void) { return 0; }\n");
  const RunResult run = RunCcHere(dir, {"--q3cpp=no-such-preprocessor", "hello.c"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, CrLf({"veltrix-cc: cannot start no-such-preprocessor (name it with "
                           "--q3cpp=PROGRAM)"}));
}

TEST(CcDriver, PreprocessOnlyWritesTheTextBesideTheUser) {
  VELTRIX_NEED_TOOL(q3cpp, "q3cpp");
  TempDir dir;
  dir.Write("hello.c", "#include <limits.h>\nint x = INT_MAX + N;\n");
  const RunResult run = RunCcHere(dir, {"--q3cpp=" + q3cpp, "-E", "-DN=3", "hello.c"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string text = dir.Read("hello.i");
  EXPECT_NE(text.find("int x = 2147483647 + 3;"), std::string::npos) << text;
}

TEST(CcDriver, AnErrorOfTheCompilerNamesTheUsersLine) {
  VELTRIX_NEED_TOOL(q3cpp, "q3cpp");
  VELTRIX_NEED_TOOL(q3rcc, "q3rcc");
  TempDir dir;
  dir.Write("bad.c", "int main(void) {\n  return undefined_name;\n}\n");
  const RunResult run = RunCcHere(dir, {"--q3cpp=" + q3cpp, "--q3rcc=" + q3rcc, "-S", "bad.c"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("bad.c:2: undeclared identifier `undefined_name'", 0), 0u) << run.err;
  EXPECT_FALSE(dir.Exists("bad.asm"));
}

}  // namespace
}  // namespace veltrix
