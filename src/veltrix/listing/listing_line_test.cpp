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

// Each kind by its kind field; an end line also in its short form; data kinds with their
// item sizes.
TEST(ListingLine, ClassifiesByTheKindField) {
  using Kind = ListingLineKind;
  const std::string pad(31, ' ');
  struct Case {
    std::string line;
    Kind kind;
  };
  const Case cases[] = {
      {pad + " END", Kind::kEnd},        // 35 characters
      {pad + " END ", Kind::kEnd},       // kind field " END "
      {pad + " END     x", Kind::kEnd},  // with an operand
      {pad + " ENDS", Kind::kOther},
      {pad + " end", Kind::kOther},
      {pad.substr(1) + " END", Kind::kOther},  // 34 characters
      {pad + "  END", Kind::kOther},           // 36 characters, kind field "  END"
      {pad + " FLG     TEST", Kind::kFlag},
      {pad + " FLG", Kind::kOther},  // a flag needs the space behind its directive
      {"        90" + pad.substr(10) + " OPC     SYS.INIT", Kind::kOpcode},
      {"        03" + pad.substr(10) + " VER     3", Kind::kVersion},
      {pad + " VERS", Kind::kOther},
      {"0004    01" + pad.substr(10) + " BYTE    1", Kind::kByte},
      {pad + " WORD", Kind::kWord},
      {pad + " LONG    7", Kind::kLong},
      {pad + " long", Kind::kOther},
      {pad + " BYT", Kind::kOther},
      {pad + "XBYTE", Kind::kOther},
      {"0010    3A 01           loop:   JMP     loop", Kind::kOther},
      {"", Kind::kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.line + "'");
    EXPECT_EQ(ClassifyListingLine(c.line), c.kind);
  }
  EXPECT_EQ(DataItemSize(Kind::kByte), 1);
  EXPECT_EQ(DataItemSize(Kind::kWord), 2);
  EXPECT_EQ(DataItemSize(Kind::kLong), 4);
  EXPECT_EQ(DataItemSize(Kind::kEnd), 0);
  EXPECT_TRUE(IsDataKind(Kind::kWord));
  EXPECT_FALSE(IsDataKind(Kind::kOpcode));
}

}  // namespace
}  // namespace veltrix
