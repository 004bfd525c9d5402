// map_messages_test.cpp - compiler messages mapped back to the lines they came from.

#include "veltrix/driver/map_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "test_support.h"

namespace veltrix {
namespace {
using test::ReadSourceFile;

// The map of tests/fixtures/map_messages/hello.map: program lines 1 to 699 copied from
// Kernel.Spin lines 90 to 788, line 700 laid out from line 789, 701 to 705 copied from 790
// on, 706 to 708 from line 12 of hello.Lst.
LineMap FixtureMap() {
  LineMap map;
  std::string program;
  EXPECT_TRUE(map.Parse(ReadSourceFile("tests/fixtures/map_messages/hello.map"), &program));
  EXPECT_EQ(program, "hello.Spin");
  return map;
}

// Runs MapMessages over input from a real stream and returns what it wrote to the console.
std::string Mapped(const LineMap& map, const std::string& input, size_t held = kMessageBytesHeld) {
  std::FILE* in = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  Console console{Console::Capture{}};
  Error err;
  EXPECT_TRUE(MapMessages(map, "hello.Spin", in, console, &err, held)) << err.text;
  std::fclose(in);
  return console.out();
}

TEST(MapMessages, CapturedMessagesOfBothFormsPointIntoTheTemplate) {
  const LineMap map = FixtureMap();
  for (const std::string form : {"paren_form", "colon_form"}) {
    SCOPED_TRACE(form);
    const std::string dir = "tests/fixtures/map_messages/";
    EXPECT_EQ(Mapped(map, ReadSourceFile(dir + form + ".txt")),
              ReadSourceFile(dir + form + ".mapped"));
  }
}

TEST(MapMessageLine, MapsEachPositionInItsOwnForm) {
  const LineMap map = FixtureMap();
  struct Case {
    std::string line;
    std::string want;
  };
  const Case cases[] = {
      // A copied line keeps its column, a laid-out one gets column 1.
      {"hello.Spin(5:7) : error : x", "Kernel.Spin(94:7) : error : x"},
      {"hello.Spin(700:9) : error : x", "Kernel.Spin(789:1) : error : x"},
      {"hello.Spin(702) : warning : x", "Kernel.Spin(791) : warning : x"},
      {"hello.Spin:5:7: error: x", "Kernel.Spin:94:7: error: x"},
      // The name in any letter case: a compiler given the copy hello.spin names that.
      {"hello.spin(5:7) : error : x", "Kernel.Spin(94:7) : error : x"},
      {"/tmp/HELLO.SPIN:5:7: error: x", "/tmp/Kernel.Spin:94:7: error: x"},
      {"xhello.spin(5:7) : error", "xhello.spin(5:7) : error"},
      {"hello.Spin:700:9: error: x", "Kernel.Spin:789:1: error: x"},
      {"hello.Spin:707: error: x", "hello.Lst:12: error: x"},
      // ":L:C" without its closing ":" is ":L:" and text.
      {"hello.Spin:5:7 x", "Kernel.Spin:94:7 x"},
      // A directory before the name stays; so does the text around the position.
      {"In build/hello.Spin(5:2): x", "In build/Kernel.Spin(94:2): x"},
      {"C:\\work\\hello.Spin(700:3) : error", "C:\\work\\Kernel.Spin(789:1) : error"},
      {"hello.Spin:1: a, hello.Spin:2: b", "Kernel.Spin:90: a, Kernel.Spin:91: b"},
      // No position of the program: passes unchanged.
      {"Line:", "Line:"},
      {"xhello.Spin(5:7) : error", "xhello.Spin(5:7) : error"},
      {"hello.Spin.bak:5: x", "hello.Spin.bak:5: x"},
      {"hello.Spin(800:1) : error", "hello.Spin(800:1) : error"},  // beyond the map
      {"hello.Spin(0) : error", "hello.Spin(0) : error"},
      {"hello.Spin(5:) x", "hello.Spin(5:) x"},
      {"hello.Spin:: x", "hello.Spin:: x"},
      {"hello.Spin", "hello.Spin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(MapMessageLine(map, "hello.Spin", c.line), c.want);
  }
}

TEST(MapMessages, KeepsLineEndsAndAPartialLastLine) {
  const LineMap map = FixtureMap();
  EXPECT_EQ(Mapped(map, "hello.Spin:1: a\nplain\r\nhello.Spin:2: cut"),
            "Kernel.Spin:90: a\nplain\r\nKernel.Spin:91: cut");
  EXPECT_EQ(Mapped(map, ""), "");
  EXPECT_EQ(Mapped(map, "\n\n"), "\n\n");
}

TEST(RunMapMessages, AMissingOrBrokenMapEndsWithStatus1) {
  test::ContextFixture f;
  f.dir.Write("bad.map", "not a map\r\n");
  EXPECT_EQ(RunMapMessages(f.host, "none.map", stdin), 1);
  EXPECT_EQ(RunMapMessages(f.host, "bad.map", stdin), 1);
  EXPECT_EQ(f.console.err(),
            "veltrix: Cannot open none.map\r\nveltrix: Not a line map: bad.map\r\n");
  EXPECT_EQ(f.console.out(), "");
}

}  // namespace
}  // namespace veltrix

namespace veltrix {
namespace {

// A line held in parts of any size maps as the whole line does: random texts of the bytes
// that make up positions, compared line by line with MapMessageLine.
TEST(MapMessages, MapsALongLineInPartsAsAWhole) {
  const LineMap map = FixtureMap();
  const std::string pieces[] = {"hello.Spin", "hello.Spin(",         "(", ")", ":",  "5",  "70",
                                "0",          "1234567890123456789", "x", "/", "\r", "\n", " ",
                                "hello.Spi"};
  std::mt19937 engine(11);
  for (int round = 0; round < 300; ++round) {
    std::string input;
    const int count = static_cast<int>(engine() % 60);
    for (int i = 0; i < count; ++i) input += pieces[engine() % std::size(pieces)];
    std::string want;
    for (size_t begin = 0; begin < input.size();) {
      size_t end = input.find('\n', begin);
      end = end == std::string::npos ? input.size() : end + 1;
      const std::string_view line = std::string_view(input).substr(begin, end - begin);
      const bool ended = line.ends_with('\n');
      want += MapMessageLine(map, "hello.Spin", line.substr(0, line.size() - (ended ? 1 : 0)));
      if (ended) want += '\n';
      begin = end;
    }
    for (const size_t held : {size_t{1}, size_t{3}, size_t{20}, size_t{64}}) {
      SCOPED_TRACE("input '" + input + "', held " + std::to_string(held));
      ASSERT_EQ(Mapped(map, input, held), want);
    }
  }
}

// Standard input that cannot be read (here a stream open only for writing) is an error, not
// an empty input.
TEST(MapMessages, AnUnreadableInputIsAnError) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows C runtime reads a stream open only for writing as an empty one";
#endif
  const LineMap map = FixtureMap();
  test::TempDir dir;
  std::FILE* in = std::fopen(dir.PathOf("w.txt").string().c_str(), "wb");
  ASSERT_NE(in, nullptr);
  Console console{Console::Capture{}};
  Error err;
  EXPECT_FALSE(MapMessages(map, "hello.Spin", in, console, &err));
  EXPECT_EQ(err.text, "cannot read standard input");
  std::fclose(in);
}

// The map is found as every input is, without regard to case, and a map that is no file is
// none; the messages take the console's format.
TEST(RunMapMessages, FindsTheMapAsAnInputAndSpeaksInTheMessageFormat) {
  test::ContextFixture f;
  f.dir.Write("hello.map", test::ReadSourceFile("tests/fixtures/map_messages/hello.map"));
  std::filesystem::create_directory(f.dir.PathOf("dir.map"));
  LineMap map;
  std::string program;
  Error err;
  EXPECT_TRUE(ReadLineMap(f.host, "HELLO.MAP", &map, &program, &err)) << err.text;
  EXPECT_EQ(program, "hello.Spin");
  std::filesystem::create_directory(f.dir.PathOf("sub"));
  std::filesystem::copy_file(f.dir.PathOf("hello.map"), f.dir.PathOf("sub/hello.map"));
  EXPECT_TRUE(ReadLineMap(f.host, "sub/Hello.map", &map, &program, &err)) << err.text;
  EXPECT_TRUE(
      ReadLineMap(f.host, NameOfPath(f.dir.PathOf("sub")) + "/hello.MAP", &map, &program, &err))
      << err.text;
  EXPECT_FALSE(ReadLineMap(f.host, "dir.map", &map, &program, &err));
  EXPECT_EQ(err.text, "Cannot open dir.map");
  f.console.SetMessages(MessageFormat::kGnu, false);
  EXPECT_EQ(RunMapMessages(f.host, "none.map", stdin), 1);
  EXPECT_EQ(f.console.err(), "none.map: error: Cannot open none.map\r\n");
}

}  // namespace
}  // namespace veltrix
