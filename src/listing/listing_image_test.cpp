// listing_image_test.cpp - the address text that the image lines are written with.

#include "listing_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace veltrix {
namespace {

// Laid out two digits a step from the last one back: an odd count, a count past the eight
// digits of a 32-bit value and a value wider than the digits asked for all take their own path.
TEST(AddressDigits, LastDigitsOfTheProgramCounterPaddedWithZeros) {
  struct Case {
    int32_t pc;
    size_t digits;
    std::string_view text;
  };
  const Case cases[] = {
      {0x1A, 4, "001A"},     {0xBEEF, 4, "BEEF"},   {0x12345, 4, "2345"},
      {0x12345, 5, "12345"}, {0xABC, 7, "0000ABC"}, {0x7654321, 7, "7654321"},
      {-1, 8, "FFFFFFFF"},   {-1, 12, "FFFFFFFF"},  {0xF, 1, "F"},
      {0x5, 0, ""},
  };
  for (const Case& c : cases) {
    char text[8];
    EXPECT_EQ(AddressDigits(c.pc, c.digits, text), c.text) << c.pc << " in " << c.digits;
  }
}

}  // namespace
}  // namespace veltrix
