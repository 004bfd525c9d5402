// line_map_test.cpp - the records of the line map, and its file written and read.

#include "veltrix/line_map.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrix {
namespace {

// Lines from one origin each: consecutive lines join into a record of step 1, repeats of one
// line into a record of step 0, and an origin that wrote no line leaves nothing.
TEST(LineMap, JoinsRunsOfConsecutiveOrRepeatedLines) {
  LineMap map;
  const int32_t kernel = map.AddFile("Kernel.Spin");
  const int32_t listing = map.AddFile("hello.Lst");
  map.SetOrigin(1, {kernel, 10, true});
  map.SetOrigin(2, {kernel, 11, true});
  map.SetOrigin(3, {kernel, 12, true});
  map.SetOrigin(4, {kernel, 13, false});  // laid out: a record of its own
  map.SetOrigin(4, {kernel, 20, false});  // replaces the origin that wrote nothing
  map.SetOrigin(7, {listing, 5, false});  // lines 4 to 6 all from line 20
  map.SetOrigin(8, {listing, 6, false});
  map.SetOrigin(9, {kernel, 30, true});
  map.Finish(9);
  EXPECT_EQ(map.Text("hello.Spin"),
            "VELTRIX-LINE-MAP 1 hello.Spin\r\n"
            "FILE 1 Kernel.Spin\r\n"
            "FILE 2 hello.Lst\r\n"
            "1 3 1 10 1 keep\r\n"
            "4 3 1 20 0 1\r\n"
            "7 2 2 5 1 1\r\n"
            "9 1 1 30 0 keep\r\n");
}

TEST(LineMap, ReadsWhatItWritesAndFindsEachLine) {
  LineMap written;
  const int32_t kernel = written.AddFile("my kernel.Spin");
  written.SetOrigin(1, {kernel, 4, false});
  written.SetOrigin(3, {kernel, 5, true});
  written.SetOrigin(4, {kernel, 6, true});
  written.Finish(4);
  LineMap map;
  std::string program;
  ASSERT_TRUE(map.Parse(written.Text("my prog.Spin"), &program));
  EXPECT_EQ(program, "my prog.Spin");
  struct Case {
    int64_t line;
    int64_t want;  // 0: not mapped
    bool keeps_columns;
  };
  const Case cases[] = {{0, 0, false}, {1, 4, false}, {2, 4, false},
                        {3, 5, true},  {4, 6, true},  {5, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    std::optional<MappedLine> found = map.Find(c.line);
    ASSERT_EQ(found.has_value(), c.want != 0);
    if (!found) continue;
    EXPECT_EQ(found->file, "my kernel.Spin");
    EXPECT_EQ(found->line, c.want);
    EXPECT_EQ(found->keeps_columns, c.keeps_columns);
  }
}

TEST(LineMap, RefusesWhatIsNoMap) {
  const std::string head = "VELTRIX-LINE-MAP 1 p.Spin\r\nFILE 1 K.Spin\r\n";
  const std::string not_maps[] = {
      "",
      "VELTRIX-LINE-MAP 2 p.Spin\r\n",          // another version
      "VELTRIX-LINE-MAP 1 \r\n",                // no program
      head + "2 1 1 1 0 1\r\n",                 // does not begin at line 1
      head + "1 1 2 1 0 1\r\n",                 // no file 2
      head + "1 1 1 1 2 1\r\n",                 // a step of 2
      head + "1 1 1 1 0 keep!\r\n",             // columns neither keep nor 1
      head + "1 1 1 -1 0 1\r\n",                // a negative line
      head + "1 2 1 1 0 1\r\n2 1 1 1 0 1\r\n",  // overlapping records
      head + "FILE 3 X.Spin\r\n",               // files out of order
  };
  for (const std::string& text : not_maps) {
    SCOPED_TRACE(text);
    LineMap map;
    std::string program;
    EXPECT_FALSE(map.Parse(text, &program));
  }
}

// A name with a line end cannot stand on a line of the file.
TEST(LineMap, WritesNoFileForANameWithALineEnd) {
  LineMap map;
  map.AddFile("Ker\nnel.Spin");
  map.SetOrigin(1, {0, 1, false});
  map.Finish(1);
  EXPECT_EQ(map.Text("p.Spin"), "");
  LineMap plain;
  EXPECT_EQ(plain.Text("p\r.Spin"), "");
}

}  // namespace
}  // namespace veltrix
