// line_reader_test.cpp - lines of text files: the three line ends, Ctrl-Z, NUL, a last line
// without a line end, and a CR LF split across two blocks of the file.

#include "host/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/files.h"
#include "test_support.h"

namespace veltrix {
namespace {

using namespace std::string_literals;

std::vector<std::string> AllLines(LineReader& reader) {
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(&line)) lines.emplace_back(line);
  return lines;
}

// The lines of text read from a file, which goes through the block reading.
std::vector<std::string> FileLines(const std::string& text) {
  test::TempDir dir;
  dir.Write("f.txt", text);
  FileHandle file(std::fopen((dir.path() / "f.txt").string().c_str(), "rb"));
  EXPECT_TRUE(file);
  if (!file) return {};
  LineReader reader(file.get());
  std::vector<std::string> lines = AllLines(reader);
  EXPECT_FALSE(reader.failed());
  return lines;
}

TEST(LineReader, SplitsLinesFromMemoryAndFromFiles) {
  struct Case {
    std::string text;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},  // last line without a line end
      {"\r\n\n\r", {"", "", ""}},
      {"a\n\r", {"a", ""}},  // LF then a lone CR: two line ends
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\x1A"
       "b\r\n",
       {"a"}},  // Ctrl-Z where a line begins ends the file
      {"\x1A", {}},
      {"a\x1A"
       "b\r\n",
       {"a\x1A"
        "b"}},  // elsewhere it is an ordinary byte
      {"a\0b\r\n\0"s, {"a\0b"s, "\0"s}},
      {"\t x \t\r\n", {"\t x \t"}},
      {"\xFF\xFE\r\n", {"\xFF\xFE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    LineReader memory(c.text);
    EXPECT_EQ(AllLines(memory), c.want);
    EXPECT_EQ(FileLines(c.text), c.want);
  }
}

// A CR that is the last byte of one block belongs with an LF at the start of the next: in
// the first block, and after a line that was read already (the rest of the block moves to
// the front of the buffer).
TEST(LineReader, LineEndAcrossABlockBoundary) {
  constexpr size_t kBlock = LineReader::kBlockSize;
  for (std::string before : {"", "x\n"}) {
    for (size_t cr_at = kBlock - 2; cr_at <= kBlock + 1; ++cr_at) {
      SCOPED_TRACE("CR at " + std::to_string(cr_at) + " after " + std::to_string(before.size()));
      std::string first(cr_at - before.size(), 'a');
      std::vector<std::string> head;
      if (!before.empty()) head.push_back("x");
      auto lines = [&](std::vector<std::string> rest) {
        std::vector<std::string> all = head;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
      };
      EXPECT_EQ(FileLines(before + first + "\r\nb"), lines({first, "b"}));
      EXPECT_EQ(FileLines(before + first + "\rb"), lines({first, "b"}));
      EXPECT_EQ(FileLines(before + first + "\r"), lines({first}));
      EXPECT_EQ(FileLines(before + first + "\r\n\r\n"), lines({first, ""}));
    }
  }
}

// Lines of every length from 0 to 150 with all three line ends, so that line ends fall at
// every place of the 16-byte steps in which the reader looks for them, and across blocks.
TEST(LineReader, ManyLinesOfEveryLength) {
  const std::string ends[] = {"\r\n", "\n", "\r"};
  std::string text;
  std::vector<std::string> want;
  for (size_t round = 0; text.size() < 3 * LineReader::kBlockSize; ++round) {
    for (size_t length = 0; length <= 150; ++length) {
      std::string line(length, static_cast<char>('a' + (length + round) % 26));
      // The end turns with the length, so a lone CR is never followed by the LF that ends an
      // empty line (the two would be one CR LF).
      const std::string& end = ends[(length + round) % 3];
      text += line + end;
      want.push_back(line);
    }
  }
  text += "last";
  want.push_back("last");
  LineReader memory(text);
  EXPECT_EQ(AllLines(memory), want);
  EXPECT_EQ(FileLines(text), want);
}

TEST(LineReader, LongLinesSpanManyBlocks) {
  std::string long_line(3 * (1 << 20) + 17, 'x');
  EXPECT_EQ(FileLines("a\n" + long_line + "\r\nz"),
            (std::vector<std::string>{"a", long_line, "z"}));
}

}  // namespace
}  // namespace veltrix
