// large_kernel_test.cpp - a kernel template of a million lines, with levels nested 200000
// deep, builds in one pass: every stage (line store, visibility stack, merge, output) costs
// the same for each line however many came before it.

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "veltrix/columns.h"

namespace veltrix {
namespace {
using test::RunResult;
using test::RunVeltrix;
using test::TempDir;

constexpr int kBlocks = 60000;  // ten lines each
constexpr int kDepth = 200000;  // levels opened, then closed again

TEST(LargeKernel, MillionLinesBuildInOnePass) {
  std::string kernel = "' <<KERNEL FOR LCC>>\r\n";
  std::string want = "\r\n";
  for (int k = 0; k < kBlocks; ++k) {
    const std::string n = std::to_string(k);
    kernel += "PUB M" + n + "\r\n  x := " + n + "\r\n\r\n' <<IF DEBUG>>\r\n  hidden " + n +
              "\r\n' <<END>>\r\nDAT\r\nl" + n + "                    mov     x,#" + n +
              "\r\n                        jmp     #l" + n + "\r\n' c" + n + "\r\n";
    want += "PUB M" + n + "\r\n  x := " + n + "\r\n\r\nDAT\r\n" + PadToColumn(16, "l" + n) +
            "mov     x,#" + n + "\r\n" + std::string(16, ' ') + "jmp     #l" + n + "\r\n' c" + n +
            "\r\n";
  }
  kernel += "PUB Deep\r\n";
  for (int d = 0; d < kDepth; ++d) kernel += "' <<IFN NONE>>\r\n";
  kernel += "  deep\r\n";
  for (int d = 0; d < kDepth; ++d) kernel += "' <<END>>\r\n";
  want += "PUB Deep\r\n  deep\r\n\r\n";

  TempDir dir;
  dir.Write("prog.Lst", test::EndOnlyListing());
  dir.Write("Kernel.Spin", kernel);
  RunResult run = RunVeltrix(dir.path(), {"prog", "/batch"});
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  // Compared by size first, so a failure does not print megabytes.
  std::string got = dir.Read("prog.Spin");
  ASSERT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want);
}

}  // namespace
}  // namespace veltrix
