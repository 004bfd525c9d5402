// lcc_tools_test.cpp - LCC's preprocessor and compiler proper, as scripts/toolchain.sh builds
// them, take the example's C program and write its bytecode text.

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "tool_support.h"

namespace veltrix::test {
namespace {

// q3cpp, then q3rcc's bytecode back end, on hello.c: its functions and the bytes of its text.
TEST(LccTools, CompileTheExampleToBytecode) {
  VELTRIX_NEED_TOOL(q3cpp, "q3cpp");
  VELTRIX_NEED_TOOL(q3rcc, "q3rcc");
  TempDir dir;
  dir.Write("hello.c", ReadSourceFile("examples/hello/hello.c"));
  const RunResult cpp = RunProgram(dir.path(), q3cpp, {"hello.c", "hello.i"});
  ASSERT_TRUE(cpp.exited && cpp.status == 0) << cpp.out << cpp.err;
  const RunResult rcc = RunProgram(
      dir.path(), q3rcc, {"-target=bytecode", "-little_endian=1", "hello.i", "hello.asm"});
  ASSERT_TRUE(rcc.exited && rcc.status == 0) << rcc.out << rcc.err;
  const std::string bytecode = dir.Read("hello.asm");
  for (const char* line : {"proc plus 0 0", "endproc plus 0 0", "export main", "export text",
                           "byte 1 72", "byte 1 33", "ADDI4", "RETI4"}) {
    EXPECT_NE(bytecode.find(std::string("\n") + line + "\n"), std::string::npos) << line;
  }
}

// A C error is reported with a failed status.
TEST(LccTools, RefuseACError) {
  VELTRIX_NEED_TOOL(q3rcc, "q3rcc");
  TempDir dir;
  dir.Write("bad.i", "int main(void) { return x; }\n");
  const RunResult rcc =
      RunProgram(dir.path(), q3rcc, {"-target=bytecode", "-little_endian=1", "bad.i", "bad.asm"});
  EXPECT_TRUE(rcc.exited);
  EXPECT_NE(rcc.status, 0);
  EXPECT_NE((rcc.out + rcc.err).find("undeclared identifier `x'"), std::string::npos)
      << rcc.out << rcc.err;
}

}  // namespace
}  // namespace veltrix::test
