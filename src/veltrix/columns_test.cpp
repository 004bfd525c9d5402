// columns_test.cpp - the column rule, through each of its forms.

#include "veltrix/columns.h"

#include <gtest/gtest.h>

#include <string>

#include "host/line_writer.h"

namespace veltrix {
namespace {

struct PadCase {
  int column;
  std::string text;
  std::string want;
};

// Both forms lay out the same text: the string and the line of a LineWriter.
TEST(PadToColumn, ReachesTheColumnOrAddsOneSpace) {
  const PadCase cases[] = {
      {16, "loop", "loop" + std::string(12, ' ')},
      {16, std::string(15, 'x') + "y", std::string(15, 'x') + "y "},
      {8, "IF_C_EQ_Z", "IF_C_EQ_Z "},  // already past the column: one space
      {8, "abcdefg ", "abcdefg "},     // already ends in a space: unchanged
      {8, "abcdefgh", "abcdefgh "},    // exactly at the column: one space
      {8, "abcdefghij  ", "abcdefghij  "},
      {24, "", std::string(24, ' ')},
      {0, "", " "},  // an empty line reaches column 0 and does not end in a space
      {40, std::string(7, 'z'), std::string(7, 'z') + std::string(33, ' ')},  // past 16 spaces
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + ", text '" + c.text + "'");
    EXPECT_EQ(PadToColumn(c.column, c.text), c.want);

    LineWriter out;
    out.Write(c.text);
    PadToColumn(c.column, out);
    EXPECT_EQ(out.LineLength(), c.want.size());
    out.EndLine();
    EXPECT_EQ(out.text(), c.want + "\r\n");
  }
}

TEST(PadToColumn, NegativeColumnCountsAsZero) {
  EXPECT_EQ(PadToColumn(-3, ""), " ");
  EXPECT_EQ(PadToColumn(-3, "a "), "a ");
  LineWriter out;
  out.Write("a");
  PadToColumn(-3, out);
  EXPECT_EQ(out.LineLength(), 2u);
}

}  // namespace
}  // namespace veltrix
