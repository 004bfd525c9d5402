// utf16_kernel_test.cpp - a kernel template saved as UTF-16LE builds the same program as the
// template saved as UTF-8, and the program is written in UTF-16LE.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {
using test::ReadSourceFile;
using test::RunResult;
using test::RunVeltrix;
using test::TempDir;
using test::ToUtf16Le;

// The example's kernel template with non-ASCII text in comments before and after the
// marker line.
std::string ExampleKernelWithBoxDrawing() {
  std::string kernel = ReadSourceFile("examples/hello/Kernel.Spin");
  const std::string marker = "<<KERNEL FOR LCC>>";
  size_t line_end = kernel.find("\r\n", kernel.find(marker));
  EXPECT_NE(line_end, std::string::npos);
  kernel.insert(line_end + 2,
                "' \xE2\x94\x8C\xE2\x94\x80 sensor at 25 \xC2\xB0"
                "C \xE2\x94\x80\xE2\x94\x90\r\n");
  return "' \xC2\xA9 the makers of the machine\r\n" + kernel;
}

struct Built {
  RunResult run;
  std::string program;
  std::string log;
};

Built BuildWith(const std::string& kernel) {
  TempDir dir;
  dir.Write("hello.Lst", ReadSourceFile("examples/hello/hello.Lst"));
  dir.Write("Kernel.Spin", kernel);
  Built built;
  built.run = RunVeltrix(dir.path(), {"hello", "/LOG"});
  built.program = dir.Read("hello.Spin");
  built.log = dir.Read("hello.Log");
  return built;
}

// UTF-16LE templates were refused as "not a Kernel file".
TEST(Utf16Kernel, BuildsTheUtf16LeFormOfTheSameProgram) {
  const std::string utf8_kernel = ExampleKernelWithBoxDrawing();
  const Built utf8 = BuildWith(utf8_kernel);
  const Built utf16 = BuildWith(ToUtf16Le(utf8_kernel));
  ASSERT_EQ(utf8.run.status, 0);
  ASSERT_NE(utf8.program.find("' \xE2\x94\x8C\xE2\x94\x80 sensor at 25 \xC2\xB0"
                              "C"),
            std::string::npos);
  EXPECT_EQ(utf16.run.status, 0);
  EXPECT_EQ(utf16.run.out, utf8.run.out);
  EXPECT_EQ(utf16.run.err, utf8.run.err);
  EXPECT_EQ(utf16.log, utf8.log);
  EXPECT_TRUE(utf16.program == ToUtf16Le(utf8.program)) << "the UTF-16LE program differs";
}

}  // namespace
}  // namespace veltrix
