// map_messages_test.cpp - compiler messages mapped back to the lines they came from.

#include "veltrix/driver/map_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

// Runs MapMessages over input through real streams and returns what it wrote.
std::string Mapped(const LineMap& map, const std::string& input) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  EXPECT_TRUE(MapMessages(map, "hello.Spin", in, out));
  std::rewind(out);
  std::string text;
  for (int c = std::getc(out); c != EOF; c = std::getc(out)) text += static_cast<char>(c);
  std::fclose(in);
  std::fclose(out);
  return text;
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
  EXPECT_EQ(RunMapMessages(f.host, "none.map", stdin, stdout), 1);
  EXPECT_EQ(RunMapMessages(f.host, "bad.map", stdin, stdout), 1);
  EXPECT_EQ(f.console.err(), "Cannot open none.map\r\nNot a line map: bad.map\r\n");
  EXPECT_EQ(f.console.out(), "");
}

}  // namespace
}  // namespace veltrix
