// listing_line_test.cpp - the fixed-column fields of a source listing line.

#include "veltrix/listing/listing_line.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrix {
namespace {

TEST(ListingLine, FieldsBeyondTheLineAreShortOrEmpty) {
  const std::string line = "0010    3A 01           loop:   JMP     loop";
  EXPECT_EQ(AddressText(line), "0010");
  EXPECT_EQ(FirstByteField(line), "3A");
  EXPECT_EQ(SourceText(line), "loop:   JMP     loop");
  EXPECT_EQ(KindField(line), " JMP ");
  EXPECT_EQ(OperandText(line), "loop");
  EXPECT_EQ(Columns("abc", 2, 9), "bc");
  EXPECT_EQ(Columns("abc", 4, 9), "");
  EXPECT_EQ(ColumnsFrom("abc", 4), "");
  EXPECT_EQ(OperandText(std::string(40, ' ')), "");
  EXPECT_EQ(AddressText(" 0010"), "");     // begins with a space: no address
  EXPECT_EQ(AddressText("0010"), "0010");  // no space at all: the whole line
}

TEST(ListingLine, EndLinesAndDataSizes) {
  const std::string pad(32, ' ');
  EXPECT_TRUE(IsEndLine(pad + "END"));        // 35 characters
  EXPECT_TRUE(IsEndLine(pad + "END "));       // kind field " END "
  EXPECT_TRUE(IsEndLine(pad + "END     x"));  // with an operand
  EXPECT_FALSE(IsEndLine(pad + "ENDS"));
  EXPECT_FALSE(IsEndLine(pad + "end"));
  EXPECT_FALSE(IsEndLine(pad.substr(1) + "END"));  // 34 characters
  EXPECT_FALSE(IsEndLine(pad + " END"));           // 36 characters, kind field "  END"

  EXPECT_EQ(DataItemSize(pad + "BYTE"), 1);
  EXPECT_EQ(DataItemSize(pad + "WORD    1"), 2);
  EXPECT_EQ(DataItemSize(pad + "LONG"), 4);
  EXPECT_EQ(DataItemSize(pad + "long"), 0);
  EXPECT_EQ(DataItemSize(pad + "BYT"), 0);
  EXPECT_TRUE(IsDataKind(" WORD"));
  EXPECT_FALSE(IsDataKind(" WORD "));
}

}  // namespace
}  // namespace veltrix
