// c_library_test.cpp - the parts of the C library whose results the host compiler cannot give:
// standard input that waits in the receive ring, assert's end, gets, and the clock of the
// system counter, run on the emulator.

#include <gtest/gtest.h>

#include <string>

#include "cc_support.h"
#include "test_support.h"
#include "tool_support.h"

namespace veltrix {
namespace {

using test::RunResult;
using test::TempDir;

// A program that is busy while its input comes finds every byte in the ring afterwards.
TEST(CLibrary, InputWaitsInTheRingWhileTheProgramIsBusy) {
  VELTRIX_NEED_CC_TOOLS(tools);
  TempDir dir;
  std::string input;
  unsigned sum = 0;
  for (int i = 0; i < 1500; ++i) {
    const auto c = static_cast<unsigned char>((i * 7 + i / 256) & 0xFF);
    input += static_cast<char>(c);
    sum += c;
  }
  dir.Write("bytes.in", input);
  // 0.3 s at 80 MHz, time in which spinsim sends about 1000 bytes.
  dir.Write("late.c",
            "#include <stdio.h>\n"
            "unsigned __cnt(void);\n"
            "int main(void) {\n"
            "  unsigned start = __cnt(), sum = 0;\n"
            "  int c, n = 0;\n"
            "  while (__cnt() - start < 24000000u) {}\n"
            "  while ((c = getchar()) != EOF) { sum += c; n++; }\n"
            "  printf(\"%d %u\\n\", n, sum);\n"
            "  return 0;\n"
            "}\n");
  test::Launch launch;
  launch.input = dir.path() / "bytes.in";
  const RunResult run = test::RunCc(dir.path(), tools, {"--run", "late.c"}, launch);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "1500 " + std::to_string(sum) + "\n");
  EXPECT_EQ(run.status, 0);
}

// gets drops the newline and gives NULL at the end; a false assert names its expression, file
// and line and aborts with status 134, a true one does nothing. (The lines are printed once
// they are all read: see the machine's README on input while the emulator's program sends.)
TEST(CLibrary, GetsAndAssert) {
  VELTRIX_NEED_CC_TOOLS(tools);
  TempDir dir;
  dir.Write("lines.in", "first\n\nlast");
  dir.Write("check.c",
            "#include <assert.h>\n"
            "#include <stdio.h>\n"
            "int main(void) {\n"
            "  char lines[4][20];\n"
            "  int n = 0, i;\n"
            "  while (n < 4 && gets(lines[n]) != NULL) n++;\n"
            "  for (i = 0; i < n; i++) printf(\"%d [%s]\\n\", i + 1, lines[i]);\n"
            "  assert(n == 3);\n"
            "  assert(n == 2);\n"
            "  return 0;\n"
            "}\n");
  test::Launch launch;
  launch.input = dir.path() / "lines.in";
  const RunResult run = test::RunCc(dir.path(), tools, {"--run", "check.c"}, launch);
  EXPECT_EQ(run.out, "1 [first]\n2 []\n3 [last]\nAssertion failed: n == 2, file check.c, line 9\n");
  EXPECT_EQ(run.status, 134);
}

// clock counts milliseconds of the system counter at the program's clock; time has no
// calendar to give.
TEST(CLibrary, ClockCountsMilliseconds) {
  VELTRIX_NEED_CC_TOOLS(tools);
  TempDir dir;
  dir.Write("clock.c",
            "#include <stdio.h>\n"
            "#include <time.h>\n"
            "unsigned __cnt(void);\n"
            "int main(void) {\n"
            "  clock_t first = clock();\n"
            "  unsigned start = __cnt();\n"
            "  while (__cnt() - start < 4000000u) {}\n"
            "  printf(\"%lu %ld\\n\", clock() - first, (long)time(NULL));\n"
            "  return 0;\n"
            "}\n");
  RunResult run = test::RunCc(dir.path(), tools, {"--run", "clock.c"});
  EXPECT_EQ(run.out, "50 -1\n");
  // At 40 MHz the same cycles are 100 ms.
  run = test::RunCc(dir.path(), tools, {"--run", "clock.c", "/XTAL1", "/PLL8X", "/5MHZ"});
  EXPECT_EQ(run.out, "100 -1\n");
}

}  // namespace
}  // namespace veltrix
