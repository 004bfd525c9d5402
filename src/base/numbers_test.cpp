// numbers_test.cpp - the values of number texts and the hexadecimal digits of numbers.

#include "base/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace veltrix {
namespace {

TEST(Numbers, ValuesStopAtTheFirstNonDigitAndWrapTo32Bits) {
  struct Case {
    std::string text;
    int32_t hex;
    int32_t decimal;
  };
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

TEST(Numbers, HexTexts) {
  EXPECT_EQ(HexByte(0x0A), "0A");
  EXPECT_EQ(HexByte(0x1FF), "FF");
  EXPECT_EQ(HexText(0), "0");
  EXPECT_EQ(HexText(0x1A2B3), "1A2B3");
  EXPECT_EQ(HexText(0xFFFFFFFF), "FFFFFFFF");
}

// Only "0"-"9" and "A"-"F" are upper-case digits, with their values; every other byte,
// the lower-case digits among them, is none.
TEST(Numbers, UpperHexDigitsAreTheDigitsAndTheCapitalsAToF) {
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const int expected = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    EXPECT_EQ(UpperHexDigitValue(ch), expected) << c;
    EXPECT_EQ(IsUpperHexDigit(ch), expected >= 0) << c;
  }
}

}  // namespace
}  // namespace veltrix
