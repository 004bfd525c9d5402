// line_writer_test.cpp - lines written with CR LF, the blank-line state, and write failures.

#include "host/line_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/console.h"
#include "host/files.h"
#include "test_support.h"

namespace veltrix {
namespace {

TEST(LineWriter, EndsEveryLineWithCrLf) {
  LineWriter out;
  out.Write("ab");
  out.Write("");
  out.Write("c");
  out.EndLine();
  out.WriteLine("");
  out.WriteLine("d\n");  // bytes pass unchanged
  EXPECT_EQ(out.text(), "abc\r\n\r\nd\n\r\n");
}

TEST(LineWriter, BlankPendingTellsWhetherTheLastLineWasEmpty) {
  LineWriter out;
  EXPECT_FALSE(out.BlankPending());
  out.WriteLine("");
  EXPECT_TRUE(out.BlankPending());
  out.Write("x");
  EXPECT_TRUE(out.BlankPending());  // only an ended line counts
  out.EndLine();
  EXPECT_FALSE(out.BlankPending());
  out.Write("");
  out.EndLine();
  EXPECT_TRUE(out.BlankPending());
}

TEST(LineWriter, WritesToItsFileOnFlush) {
  test::TempDir dir;
  FileHandle file(std::fopen((dir.path() / "out.txt").c_str(), "wb"));
  ASSERT_TRUE(file);
  {
    LineWriter out(file.get());
    out.WriteLine("one");
    out.WriteLine("two");
    EXPECT_TRUE(out.Flush());
    out.WriteLine("three");
  }  // the rest goes out when the writer goes
  file.reset();
  EXPECT_EQ(dir.Read("out.txt"), "one\r\ntwo\r\nthree\r\n");
}

TEST(LineWriter, ReportsAFailedWrite) {
  test::TempDir dir;
  dir.Write("in.txt", "x");
  FileHandle file(std::fopen((dir.path() / "in.txt").c_str(), "rb"));
  ASSERT_TRUE(file);
  LineWriter out(file.get());
  out.WriteLine("no room");
  EXPECT_FALSE(out.Flush());
  EXPECT_TRUE(out.failed());
  out.WriteLine("later");
  EXPECT_FALSE(out.Flush());
}

TEST(Console, LinesAndScreenLinesEndWithCrLf) {
  Console console(Console::Capture{});
  console.Line("message");
  console.Line("");
  console.Screen("warning");
  EXPECT_EQ(console.out(), "message\r\n\r\n");
  EXPECT_EQ(console.err(), "warning\r\n");
}

}  // namespace
}  // namespace veltrix
