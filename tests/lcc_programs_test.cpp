// lcc_programs_test.cpp - LCC's own test programs print exactly LCC's expected output when
// veltrix-cc runs them on the emulator with their NAME.0 file on standard input. (cq's image
// is 39000 bytes, wf1's 2000 tree nodes alone 32000: more than the hub holds; paranoia needs
// signal.h and double precision.)

#include <gtest/gtest.h>

#include <string>

#include "cc_support.h"
#include "test_support.h"
#include "tool_support.h"

namespace veltrix {
namespace {

class LccProgram : public testing::TestWithParam<const char*> {};

TEST_P(LccProgram, PrintsLccsExpectedOutput) {
  VELTRIX_NEED_CC_TOOLS(tools);
  const std::filesystem::path lcc = test::LccSources();
  if (lcc.empty()) {
    const std::string why =
        "LCC's test programs are missing (build/toolchain/src/lcc, $VELTRIX_SOURCES/lcc, or "
        "the LCC archive in $VELTRIX_SOURCES)";
    if (test::ToolsRequired()) {
      ADD_FAILURE() << why;
      return;
    }
    GTEST_SKIP() << why;
  }
  const std::string name = GetParam();
  test::TempDir dir;
  const std::string source = (lcc / "tst" / (name + ".c")).string();
  const std::filesystem::path expected_file = lcc / "x86" / "linux" / "tst" / (name + ".1bk");
  ASSERT_TRUE(std::filesystem::exists(expected_file)) << "no expected output for " << name;
  const std::string expected = test::ReadWhole(expected_file);
  test::Launch launch;
  launch.input = lcc / "tst" / (name + ".0");
  const test::RunResult run =
      test::RunCc(dir.path(), tools, {"--run", "--time-limit=60", source}, launch);
  // LCC warns about these old programs (a missing return value, a bit-field initialiser that
  // does not fit); nothing else may be said.
  for (const std::string& line : test::SplitLines(run.err)) {
    EXPECT_NE(line.find(": warning: "), std::string::npos) << line;
  }
  EXPECT_EQ(run.out, expected);
  EXPECT_TRUE(run.exited);
  // incr and spill print nothing and their main ends without a return: the machine's main
  // then returns 0, as every other main does.
  EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, LccProgram,
                         testing::Values("8q", "array", "fields", "init", "limits", "sort",
                                         "struct", "switch", "incr", "yacc", "spill", "cvt", "cf",
                                         "stdarg"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace veltrix
