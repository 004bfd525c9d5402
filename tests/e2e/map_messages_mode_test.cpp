// map_messages_mode_test.cpp - veltrix --map-messages as a filter in a pipeline: it stops when
// its reader goes, holds little of a long line, and fails on input it cannot read.

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace veltrix {
namespace {
using test::RunResult;
using test::TempDir;

#ifndef _WIN32

// The shell runs script in dir with $0 the built program; hello.map is the example's map.
RunResult Shell(const TempDir& dir, const std::string& script) {
  return test::RunProgram(dir.path(), "/bin/sh", {"-c", script, VELTRIX_BINARY});
}

// The map of tests/fixtures/map_messages/hello.map: program lines 1 to 699 copied from
// Kernel.Spin lines 90 to 788, 701 to 705 from 790 on, with the example's listing and kernel.
void WriteMap(const TempDir& dir) {
  test::WriteExample(dir, "hello");
  dir.Write("hello.map", test::ReadSourceFile("tests/fixtures/map_messages/hello.map"));
}

// A reader that goes ends the filter at its next write, with status 1, however much input
// is still to come.
TEST(MapMessagesMode, StopsWhenItsReaderGoes) {
  TempDir dir;
  WriteMap(dir);
  const RunResult run =
      Shell(dir,
            "{ yes 'hello.Spin(8:1) : error : x' | timeout 60 \"$0\" --map-messages=hello.map "
            "2> err.txt; echo $? > status.txt; } | head -n 1");
  EXPECT_EQ(run.out, "Kernel.Spin(97:1) : error : x\n");
  EXPECT_EQ(dir.Read("status.txt"), "1\n") << "124 is the time running out";
  EXPECT_EQ(dir.Read("err.txt"), "veltrix: cannot write standard output\r\n");
}

// A line of 100 MB goes through with the positions at its start and at its end mapped, in far
// less memory than the line.
TEST(MapMessagesMode, MapsALongLineInLittleMemory) {
#ifdef VELTRIX_TEST_ASAN
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
  TempDir dir;
  WriteMap(dir);
  const RunResult run = Shell(
      dir,
      "{ printf 'hello.Spin(5:7) '; head -c 100000000 /dev/zero | tr '\\0' a; "
      "printf ' hello.Spin:702:\\n'; } | (ulimit -v 65536; exec \"$0\" --map-messages=hello.map) "
      "> out.txt && wc -c < out.txt && head -c 17 out.txt && echo && tail -c 18 out.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "100000036\nKernel.Spin(94:7)\n Kernel.Spin:791:\n");
}

// A map that takes more memory than there is ends the mode with "Out of memory" (here a map
// that never ends).
TEST(MapMessagesMode, OutOfMemoryIsAnError) {
#ifdef VELTRIX_TEST_ASAN
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
  TempDir dir;
  const RunResult run = Shell(dir,
                              "ln -s /dev/zero zero.map && (ulimit -v 262144; exec \"$0\" "
                              "--map-messages=zero.map) < /dev/null");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Out of memory\r\n");
  EXPECT_EQ(run.out, "");
}

// Standard input that is a directory is an error, not an empty input; so is a map that cannot
// be read, in the message format asked for.
TEST(MapMessagesMode, InputsThatCannotBeRead) {
  TempDir dir;
  WriteMap(dir);
  struct Case {
    std::string script;
    std::string err;
  };
  const Case cases[] = {
      {"\"$0\" --map-messages=hello.map < .", "veltrix: cannot read standard input\r\n"},
      {"\"$0\" --message-format=gnu --map-messages=hello.map < .",
       "veltrix: error: cannot read standard input\r\n"},
      {"\"$0\" --map-messages=missing --message-format=gnu < /dev/null",
       "missing: error: Cannot open missing\r\n"},
      {"\"$0\" --message-format=msvc --map-messages=hello.Lst < /dev/null",
       "hello.Lst : error VX0014 : Not a line map: hello.Lst\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const RunResult run = Shell(dir, c.script);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}
#endif

}  // namespace
}  // namespace veltrix
