// c_programs_test.cpp - the C programs of tests/c print on the emulator exactly what the host
// compiler's build of them prints with the machine's sizes, and end with the same status; a
// program with a file NAME.in reads it on standard input in both runs.

#include <gtest/gtest.h>

#include <string>

#include "cc_support.h"
#include "test_support.h"
#include "tool_support.h"

namespace veltrix {
namespace {

// Builds source with the host compiler for 32-bit int, long and pointers and signed char,
// float arithmetic in single precision (SSE, not the x87's wider registers), and runs it in dir.
// Empty, with the reason in *why, when the host cannot build it.
bool RunOnHost(const test::TempDir& dir, const std::string& gcc, const std::string& source,
               const test::Launch& launch, test::RunResult* result, std::string* why) {
  const std::string program = (dir.path() / "host_program").string();
  const test::RunResult build = test::RunProgram(
      dir.path(), gcc,
      {"-m32", "-fsigned-char", "-msse2", "-mfpmath=sse", "-w", "-o", program, source, "-lm"});
  if (!build.exited || build.status != 0) {
    *why = "gcc -m32 cannot build here (Debian's gcc-multilib gives it): " + build.err;
    return false;
  }
  *result = test::RunProgram(dir.path(), program, {}, launch);
  return true;
}

class CProgram : public testing::TestWithParam<const char*> {};

TEST_P(CProgram, PrintsWhatTheHostCompilerPrints) {
  VELTRIX_NEED_CC_TOOLS(tools);
  VELTRIX_NEED_TOOL(gcc, "gcc");
  const std::filesystem::path folder = std::filesystem::path(VELTRIX_SOURCE_DIR) / "tests" / "c";
  const std::string source = (folder / (std::string(GetParam()) + ".c")).string();
  // NAME.in, when there is one, is the standard input of both runs.
  test::Launch launch;
  if (std::filesystem::exists(folder / (std::string(GetParam()) + ".in"))) {
    launch.input = folder / (std::string(GetParam()) + ".in");
  }
  test::TempDir dir;
  test::RunResult want;
  std::string why;
  if (!RunOnHost(dir, gcc, source, launch, &want, &why)) {
    if (test::ToolsRequired()) {
      ADD_FAILURE() << why;
      return;
    }
    GTEST_SKIP() << why;
  }
  ASSERT_TRUE(want.exited);
  const test::RunResult got =
      test::RunCc(dir.path(), tools, {"--run", "--time-limit=60", source}, launch);
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.out, want.out);
  EXPECT_TRUE(got.exited);
  EXPECT_EQ(got.status, want.status);
}

INSTANTIATE_TEST_SUITE_P(Groups, CProgram,
                         testing::Values("integers", "arithmetic", "structs", "pointers",
                                         "switches", "varargs", "stdio", "strings", "stdlib",
                                         "ctype", "input", "jumps", "lines", "floats",
                                         "float_text"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace veltrix
