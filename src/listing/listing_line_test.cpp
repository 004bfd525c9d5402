// listing_line_test.cpp - the fixed-column fields of a source listing line.

#include "listing/listing_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace veltrix {
namespace {

// Checks the helpers that cut a listing line into fields by column and turn the fields into
// numbers, kinds and hexadecimal text. Columns count from 1: the address starts the line, the
// bytes start at column 9, the source text at 25, the kind field spans 32 to 36 and the operand
// starts at 41. Each test passes literal text straight to the helpers, so the tests share no state
// and can run in any order.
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
  // Forty spaces end one column short of the operand.
  EXPECT_EQ(OperandText(std::string(40, ' ')), "");
  EXPECT_EQ(AddressText(" 0010"), "");     // begins with a space: no address
  EXPECT_EQ(AddressText("0010"), "0010");  // no space at all: the whole line
}

TEST(ListingLine, NumbersStopAtTheFirstNonDigitAndWrapTo32Bits) {
  struct Case {
    std::string text;
    int32_t hex;
    int32_t decimal;
  };
  // Each text is read in both bases: "12G" gives 18 as hexadecimal and 12 as decimal, since G ends
  // both.
  const Case cases[] = {
      {"", 0, 0},
      {"x1", 0, 0},
      {"1f", 0x1F, 1},
      {"Ab ", 0xAB, 0},
      {"12G", 0x12, 12},
      {"7FFFFFFF", 0x7FFFFFFF, 7},
      {"FFFFFFFF", -1, 0},
      {"123456789", 0x23456789, 123456789},  // nine hexadecimal digits keep the low 32 bits
      {"4294967297", static_cast<int32_t>(0x94967297u), 1},  // 2^32 + 1 in decimal
      {"2147483648", 0x47483648, std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(HexValue(c.text), c.hex);
    EXPECT_EQ(DecimalValue(c.text), c.decimal);
  }
}

TEST(ListingLine, EndLinesAndDataSizes) {
  const std::string pad(32, ' ');
  EXPECT_TRUE(IsEndLine(pad + "END"));        // 35 characters
  EXPECT_TRUE(IsEndLine(pad + "END "));       // kind field " END "
  EXPECT_TRUE(IsEndLine(pad + "END     x"));  // with an operand
  EXPECT_FALSE(IsEndLine(pad + "ENDS"));
  EXPECT_FALSE(IsEndLine(pad + "end"));
  // With one space fewer, END fills columns 32 to 34, so the kind field lacks its leading space.
  EXPECT_FALSE(IsEndLine(pad.substr(1) + "END"));  // 34 characters
  EXPECT_FALSE(IsEndLine(pad + " END"));           // 36 characters, kind field "  END"

  EXPECT_EQ(DataItemSize(pad + "BYTE"), 1);
  EXPECT_EQ(DataItemSize(pad + "WORD    1"), 2);
  EXPECT_EQ(DataItemSize(pad + "LONG"), 4);
  EXPECT_EQ(DataItemSize(pad + "long"), 0);
  EXPECT_EQ(DataItemSize(pad + "BYT"), 0);
  EXPECT_TRUE(IsDataKind(" WORD"));
  // The match is exact, so a sixth character fails.
  EXPECT_FALSE(IsDataKind(" WORD "));
}

TEST(ListingLine, HexTexts) {
  EXPECT_EQ(HexByte(0x0A), "0A");
  // Only the low eight bits are written.
  EXPECT_EQ(HexByte(0x1FF), "FF");
  EXPECT_EQ(HexText(0), "0");
  EXPECT_EQ(HexText(0x1A2B3), "1A2B3");
  EXPECT_EQ(HexText(0xFFFFFFFF), "FFFFFFFF");
}

}  // namespace
}  // namespace veltrix
