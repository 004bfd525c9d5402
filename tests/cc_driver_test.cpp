// cc_driver_test.cpp - veltrix-cc as a program: its usage errors, a stage that fails or cannot
// start, and what a run leaves behind.

#include <gtest/gtest.h>

#include <string>

#include "cc_support.h"
#include "test_support.h"
#include "tool_support.h"

namespace veltrix {
namespace {

using test::CrLf;
using test::RunProgram;
using test::RunResult;
using test::TempDir;

// Starts the built veltrix-cc in a temporary folder and checks its exit status, its two output
// streams and the files it leaves there. Tests that need at most two tools pass their own flags
// through this helper; those that need the whole chain take the tool flags from
// VELTRIX_NEED_CC_TOOLS and go through test::RunCc. The driver's own messages end in CR LF, while
// the output of an emulated program is compared byte for byte, with a plain LF. The statuses tell
// the outcomes apart: 2 for usage, 1 for a failed stage or an unwritable result, and under --run
// 124 for the time limit, 125 for a machine fault, else the program's own.
RunResult RunCcHere(const TempDir& dir, const std::vector<std::string>& args) {
  return RunProgram(dir.path(), VELTRIX_CC_BINARY, args);
}

TEST(CcDriver, UsageErrorEndsWithStatusTwoAndWritesNothing) {
  TempDir dir;
  dir.Write("hello.c", "int main(void) { return 0; }\n");
  // No tool flag is given, so the refusal has to come from reading the arguments, before a stage
  // is tried.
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
  // The help text ends its lines with CR LF, so cutting at the first CR leaves the first line.
  // Without a CR, find gives npos and the whole text is compared.
  EXPECT_EQ(help.out.substr(0, help.out.find('\r')),
            "Usage: veltrix-cc [FLAG]... FILE.c... [/OPTION]...");
  const RunResult version = RunCcHere(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, CrLf({"veltrix-cc " VELTRIX_VERSION}));
}

TEST(CcDriver, AFailedStageStopsTheRunAndKeepsTheOldFile) {
  TempDir dir;
  dir.Write("hello.c", "int main(void) { return 0; }\n");
  // The bytes of an earlier result, which must survive both failing runs below: a driver that
  // opened its output before the stages succeeded would empty it.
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
  // The driver's own status stays 1 whatever the stage ended with; the 3 shows in the message
  // only.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, CrLf({"veltrix-cc: ./cpp ended with status 3"}));
  EXPECT_EQ(dir.Read("hello.binary"), "old");
}

TEST(CcDriver, AToolThatCannotStartNamesItsFlag) {
  TempDir dir;
  dir.Write("hello.c", "int main(void) { return 0; }\n");
  // The flag is well formed, so this is no usage error: the run gets as far as starting the stage
  // and ends with 1, not 2.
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
  // One line proves two things: INT_MAX becomes 2147483647 only if limits.h was found, and N
  // becomes 3 only if -DN=3 reached the preprocessor.
  EXPECT_NE(text.find("int x = 2147483647 + 3;"), std::string::npos) << text;
}

TEST(CcDriver, AnErrorOfTheCompilerNamesTheUsersLine) {
  VELTRIX_NEED_TOOL(q3cpp, "q3cpp");
  VELTRIX_NEED_TOOL(q3rcc, "q3rcc");
  TempDir dir;
  dir.Write("bad.c", "int main(void) {\n  return undefined_name;\n}\n");
  const RunResult run = RunCcHere(dir, {"--q3cpp=" + q3cpp, "--q3rcc=" + q3rcc, "-S", "bad.c"});
  EXPECT_EQ(run.status, 1);
  // rfind with position 0 matches at the start only, so this means "begins with"; whatever follows
  // the first message is left open.
  EXPECT_EQ(run.err.rfind("bad.c:2: undeclared identifier `undefined_name'", 0), 0u) << run.err;
  EXPECT_FALSE(dir.Exists("bad.asm"));
}

TEST(CcDriver, RunPassesEveryByteAndEndsWithMainsValue) {
  VELTRIX_NEED_CC_TOOLS(tools);
  TempDir dir;
  // The bytes are ones a text channel tends to spoil: 255, which as a signed char equals EOF, then
  // NUL, and CR and LF, which must be neither joined, doubled nor dropped.
  dir.Write("bytes.c",
            "#include <stdio.h>\n"
            "int main(void) { putchar(255); putchar(0); putchar('\\r'); putchar('\\n');\n"
            "  putchar(255); putchar(255); return -1; }\n");
  const RunResult run = test::RunCc(dir.path(), tools, {"--run", "bytes.c"});
  EXPECT_EQ(run.err, "");
  // The length 6 is needed because of the NUL: built from the literal alone, the string would end
  // after its first byte.
  EXPECT_EQ(run.out, std::string("\xFF\0\r\n\xFF\xFF", 6));
  // Only the low eight bits of main's value fit in an exit status, so -1 arrives as 255.
  EXPECT_EQ(run.status, 255);
  // Without -o a run leaves nothing beside the source.
  EXPECT_FALSE(dir.Exists("bytes.binary"));
}

// What only the machine can show: a heap that runs out, and abort.
TEST(CcDriver, TheHeapRunsOutAndComesBackAndAbortEndsWith134) {
  VELTRIX_NEED_CC_TOOLS(tools);
  TempDir dir;
  // The first loop counts how many blocks of 500 bytes the heap gives, and the limit of 100 keeps
  // n inside the array. "ran out" needs n from 3 to 99, a heap that yields between 1,500 and
  // 49,500 bytes in such blocks. The second pass must get all n blocks again, which fails if free
  // loses memory or leaves it in unusable pieces.
  dir.Write("heap.c",
            "#include <stdio.h>\n#include <stdlib.h>\n"
            "int main(void) {\n"
            "  static void *blocks[100];\n"
            "  int n = 0, again = 0, i;\n"
            "  while (n < 100 && (blocks[n] = malloc(500)) != NULL) n++;\n"
            "  for (i = 0; i < n; i++) free(blocks[i]);\n"
            "  for (i = 0; i < n; i++) again += (blocks[i] = malloc(500)) != NULL;\n"
            "  printf(\"%s %s %s\\n\", n > 2 && n < 100 ? \"ran out\" : \"did not\",\n"
            "         again == n ? \"came back\" : \"lost\",\n"
            "         malloc(0x7fffffff) == NULL ? \"refused\" : \"gave\");\n"
            "  abort();\n"
            "  return 0;\n"
            "}\n");
  const RunResult run = test::RunCc(dir.path(), tools, {"--run", "heap.c"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "ran out came back refused\n");
  // 134 is 128 + 6, the way a shell reports a program ended by SIGABRT. The printed line has to
  // arrive although abort comes right after it.
  EXPECT_EQ(run.status, 134);
}

TEST(CcDriver, AFaultNamesTheCLineAndTheTimeLimitStopsARun) {
  VELTRIX_NEED_CC_TOOLS(tools);
  TempDir dir;
  dir.Write("crash.c",
            "#include <stdio.h>\n"
            "int divide(int a, int b) {\n"
            "  return a / b;\n"
            "}\n"
            "int main(void) { printf(\"before\\n\"); return divide(7, 0); }\n");
  RunResult run = test::RunCc(dir.path(), tools, {"--run", "crash.c"});
  EXPECT_EQ(run.out, "before\n");
  EXPECT_EQ(run.status, 125);
  // The comparison stops after the dollar sign because the address itself depends on the code
  // generated for the program.
  EXPECT_EQ(run.err.rfind("crash.c:3: error: the machine stopped on division by zero (image "
                          "address $",
                          0),
            0u)
      << run.err;
  // volatile makes the loop read i each time round, so it cannot be reduced to nothing and the run
  // ends by the limit alone.
  dir.Write("loop.c", "int main(void) { volatile int i = 0; while (i == 0) {} return 0; }\n");
  run = test::RunCc(dir.path(), tools, {"--run", "--time-limit=0.02", "loop.c"});
  EXPECT_EQ(run.status, 124);
  EXPECT_EQ(run.err, CrLf({"veltrix-cc: loop.binary: the program did not end within 0.02 s of "
                           "the emulated machine (--time-limit=SECONDS)"}));
}

TEST(CcDriver, EachStageCanBeTheLast) {
  VELTRIX_NEED_CC_TOOLS(tools);
  TempDir dir;
  dir.Write("prog.c", "int main(void) { return 3; }\n");
  RunResult run = test::RunCc(dir.path(), tools, {"--stop-after=listing", "prog.c"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(dir.Read("prog.Lst").find(" VER "), std::string::npos);
  // The runs share one folder, so their order matters: prog.binary must be absent after this one,
  // before the run without flags further down creates it.
  run = test::RunCc(dir.path(), tools, {"--stop-after=spin", "prog.c", "/SPIN"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(dir.Exists("prog.Spin"));
  EXPECT_FALSE(dir.Exists("prog.binary"));
  run = test::RunCc(dir.path(), tools, {"-o", "out.binary", "--run", "prog.c"});
  // Status 3 is main's value and shows that the program ran; the build without --run below gives 0
  // for the same source.
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_TRUE(dir.Exists("out.binary"));
  run = test::RunCc(dir.path(), tools, {"prog.c"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(dir.Exists("prog.binary"));
  // A result that cannot be written ends the run with status 1.
  run = test::RunCc(dir.path(), tools, {"-o", "missing/prog.binary", "prog.c"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("veltrix-cc: cannot write "), std::string::npos) << run.err;
}

// The float cog and its object come into the program only when the C has float operators:
// printf of a float alone formats it with integer arithmetic and needs none.
TEST(CcDriver, OnlyAProgramWithFloatsGetsTheFloatCog) {
  VELTRIX_NEED_CC_TOOLS(tools);
  TempDir dir;
  dir.Write("ints.c",
            "#include <stdio.h>\nint main(void) { printf(\"%d\\n\", 6 * 7); return 0; }\n");
  // 0x3F800000 is the bit pattern of 1.0 in single precision: sign 0, exponent 127, fraction 0.
  // The union lets the source hold a float without computing one.
  dir.Write("prints.c",
            "#include <stdio.h>\nunion u { unsigned bits; float f; } one = {0x3F800000u};\n"
            "int main(void) { printf(\"%.2f\\n\", one.f); return 0; }\n");
  // half(5) is 2.5, which is above 2, so the status is 9. The output checks the division and the
  // status checks the comparison.
  dir.Write("floats.c",
            "#include <stdio.h>\nfloat half(float x) { return x / 2; }\n"
            "int main(void) { float h = half(5); printf(\"%g\\n\", h); return h > 2 ? 9 : 1; }\n");
  struct Case {
    std::string name;
    bool float_cog;
    std::string out;
    int status;
  };
  const Case cases[] = {
      {"ints", false, "42\n", 0}, {"prints", false, "1.00\n", 0}, {"floats", true, "2.5\n", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult run = test::RunCc(dir.path(), tools, {"--stop-after=spin", c.name + ".c"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string spin = dir.Read(c.name + ".Spin");
    // Comparing the search result with the flag tests both directions: the name must be there for
    // floats.c and absent for the other two.
    EXPECT_EQ(spin.find("float_cog") != std::string::npos, c.float_cog);
    EXPECT_EQ(spin.find("fmail") != std::string::npos, c.float_cog);
    // This run starts again from the C source, so the program is checked by what it does as well
    // as by its Spin text.
    run = test::RunCc(dir.path(), tools, {"--run", c.name + ".c"});
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, c.status) << run.err;
  }
}

}  // namespace
}  // namespace veltrix
