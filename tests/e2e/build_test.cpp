// build_test.cpp - whole builds that fail while reading the kernel or writing the program.
// The other whole builds on small kernel templates are cases under tests/golden/.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {
using test::CrLf;
using test::RunResult;
using test::RunVeltrix;
using test::TempDir;

// A kernel template that the lookup finds but that cannot be read.
TEST(BuildFailure, UnreadableKernelEndsTheRun) {
  TempDir dir;
  dir.Write("prog.Lst", test::EndOnlyListing());
  test::UnopenableFile kernel(dir, "Kernel.Spin");
  RunResult run = RunVeltrix(dir.path(), {"prog"});
  EXPECT_EQ(run.out, CrLf({"", "Cannot open Kernel.Spin"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"Kernel.Spin", "prog.Lst"}));
}

// A full disk while the program is written: the older program keeps its content and no
// temporary file is left. The shell limits the size of files that the run may write.
TEST(BuildFailure, FailedWriteKeepsTheOlderProgram) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a shell's ulimit, which Windows lacks";
#endif
  TempDir dir;
  std::vector<std::string> kernel = {"' <<KERNEL FOR LCC>>", "CON"};
  for (int i = 0; i < 200; ++i) kernel.push_back("  constant_" + std::to_string(i) + " = 0");
  dir.Write("Kernel.Spin", CrLf(kernel));
  dir.Write("prog.Lst", test::EndOnlyListing());
  dir.Write("prog.Spin", CrLf({"' an older build"}));
  RunResult run = test::RunProgram(
      dir.path(), "/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" prog", VELTRIX_BINARY});
  EXPECT_EQ(run.out, CrLf({"", "Cannot write prog.Spin"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(dir.Read("prog.Spin"), CrLf({"' an older build"}));
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"Kernel.Spin", "prog.Lst", "prog.Spin"}));
}

}  // namespace
}  // namespace veltrix
