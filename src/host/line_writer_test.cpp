// line_writer_test.cpp - lines written with CR LF, the blank-line state, and write failures.

#include "host/line_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/console.h"
#include "host/files.h"
#include "test_support.h"
#include "veltrix/columns.h"

namespace veltrix {
namespace {

// What write gives a LineWriter kept in memory and one that writes to a file of dir: the two
// texts, to be compared.
struct WrittenBothWays {
  std::string memory;
  std::string file;
};
template <class Write>
WrittenBothWays WriteBothWays(const test::TempDir& dir, const Write& write) {
  WrittenBothWays written;
  LineWriter memory;
  write(memory);
  written.memory = memory.text();
  FileHandle file(std::fopen((dir.path() / "both.txt").string().c_str(), "wb"));
  EXPECT_TRUE(file);
  if (!file) return written;
  {
    LineWriter out(file.get());
    write(out);
    EXPECT_TRUE(out.Flush());
  }
  file.reset();
  written.file = dir.Read("both.txt");
  return written;
}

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
  FileHandle file(std::fopen((dir.path() / "out.txt").string().c_str(), "wb"));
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

// The lines are laid out in UTF-8 and reach the file in UTF-16LE after its mark, also where
// the buffer hands over in the middle of a character.
TEST(LineWriter, WritesUtf16LeWhenAsked) {
  test::TempDir dir;
  FileHandle file(std::fopen((dir.path() / "out.txt").string().c_str(), "wb"));
  ASSERT_TRUE(file);
  std::string utf8;
  {
    LineWriter out(file.get());
    out.EncodeUtf16Le();
    for (int i = 0; utf8.size() < 3 * LineWriter::kBufferSize; ++i) {
      const std::string line = "' \xE2\x94\x80 box " + std::to_string(i) + " \xC2\xB0";
      out.WriteLine(line);
      utf8 += line + "\r\n";
    }
    EXPECT_TRUE(out.Flush());
  }
  file.reset();
  Utf16LeEncoder encoder;
  std::string want(kUtf16LeMark);
  encoder.Encode(utf8, true, &want);
  EXPECT_TRUE(dir.Read("out.txt") == want);
}

TEST(LineWriter, ReportsAFailedWrite) {
  test::TempDir dir;
  dir.Write("in.txt", "x");
  FileHandle file(std::fopen((dir.path() / "in.txt").string().c_str(), "rb"));
  ASSERT_TRUE(file);
  LineWriter out(file.get());
  out.WriteLine("no room");
  EXPECT_FALSE(out.Flush());
  EXPECT_TRUE(out.failed());
  out.WriteLine("later");
  EXPECT_FALSE(out.Flush());
}

// A standard channel whose descriptor admits no writing (closed, or open for reading only:
// the system answers EBADF either way) drops the text as the null device would; a file that
// fails the same way is still a failure.
TEST(LineWriter, ClosedStandardChannelDropsTheText) {
  test::TempDir dir;
  dir.Write("in.txt", "x");
  for (bool standard : {true, false}) {
    SCOPED_TRACE(standard ? "standard channel" : "file");
    FileHandle file(std::fopen((dir.path() / "in.txt").string().c_str(), "rb"));
    ASSERT_TRUE(file);
    LineWriter out(file.get());
    if (standard) out.DropWhenClosed();
    out.WriteLine("dropped");
    EXPECT_EQ(out.Flush(), standard);
    out.WriteLine(std::string(LineWriter::kBufferSize + 1, 'x'));
    EXPECT_EQ(out.Flush(), standard);
  }
  EXPECT_EQ(dir.Read("in.txt"), "x");
}

// Lines go into the buffer, into a fresh buffer when it is nearly full, and straight to the
// file when they are larger than the whole buffer.
TEST(LineWriter, LongLinesReachTheFileInOrder) {
  test::TempDir dir;
  FileHandle file(std::fopen((dir.path() / "out.txt").string().c_str(), "wb"));
  ASSERT_TRUE(file);
  const std::string near_full(LineWriter::kBufferSize - 10, 'x');
  const std::string huge(LineWriter::kBufferSize + 5, 'y');
  {
    LineWriter out(file.get());
    out.WriteLine(near_full);
    for (const std::string* text : {&near_full, &huge}) out.WriteLine(*text);
    EXPECT_FALSE(out.BlankPending());
    out.WriteLine("end");
    EXPECT_TRUE(out.Flush());
  }
  file.reset();
  EXPECT_EQ(dir.Read("out.txt"), near_full + "\r\n" + near_full + "\r\n" + huge + "\r\nend\r\n");
}

// Text laid out in the room of Reserve joins the line as Write's would, in memory and in a
// file, also where the room does not fit behind what the buffer holds; only the committed
// bytes count.
TEST(LineWriter, ReservedRoomJoinsTheLine) {
  test::TempDir dir;
  const std::string near_full(LineWriter::kBufferSize - 30, 'x');
  const auto write_all = [&](LineWriter& w) {
    w.WriteLine(near_full);
    for (int round = 0; round < 3; ++round) {
      w.Write("ab");
      char* at = w.Reserve(100);
      std::memcpy(at, "cd  ", 4);
      w.Commit(at + 4);
      EXPECT_EQ(w.LineLength(), 6u);
      EXPECT_TRUE(w.EndsInSpace());
      w.Commit(w.Reserve(10));  // nothing laid out: the line stays as it was
      EXPECT_TRUE(w.EndsInSpace());
      PadToColumn(8, w);
      w.WriteLine("e");
    }
  };
  const WrittenBothWays written = WriteBothWays(dir, write_all);
  const std::string lines = "abcd    e\r\nabcd    e\r\nabcd    e\r\n";
  EXPECT_EQ(written.memory, near_full + "\r\n" + lines);
  EXPECT_EQ(written.file, written.memory);
}

// A large program passes the point where the buffer grows: the same lines written to a file
// and kept in memory give the same bytes, through plain writes and spaces, and a line that
// fits only the grown buffer is written there.
TEST(LineWriter, GrownBufferKeepsEveryByteInOrder) {
  test::TempDir dir;
  const std::string wide(LineWriter::kBufferSize + 100, 'w');
  // About 50 bytes a round: some 6 MB in all, past the point where the buffer grows.
  const auto write_all = [&](LineWriter& w) {
    for (size_t i = 0; i < 120000; ++i) {
      w.Write("line " + std::to_string(i));
      w.WriteSpaces(i % 37);
      w.Write("|");
      w.EndLine();
      w.Write("next ");
      w.Write(std::to_string(i));
      w.WriteSpaces(17 - w.LineLength() % 17);
      w.WriteLine("x");
    }
    w.WriteLine(wide);
    w.WriteLine("end");
  };
  const WrittenBothWays written = WriteBothWays(dir, write_all);
  ASSERT_GT(written.file.size(), LineWriter::kLargeAfter + LineWriter::kLargeBufferSize);
  EXPECT_TRUE(written.file == written.memory) << "the file differs from the lines kept in memory";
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
