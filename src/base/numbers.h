// numbers.h - hexadecimal and decimal numbers in text: their values and their digits.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrix {

// The value of each byte as a hexadecimal digit in either case, -1 for any other byte.
inline constexpr auto kHexDigitValues = [] {
  std::array<int8_t, 256> values{};
  for (int c = 0; c < 256; ++c) {
    values[static_cast<size_t>(c)] = c >= '0' && c <= '9'   ? static_cast<int8_t>(c - '0')
                                     : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
                                     : c >= 'a' && c <= 'f' ? static_cast<int8_t>(c - 'a' + 10)
                                                            : int8_t{-1};
  }
  return values;
}();
// The value of each byte as an upper-case hexadecimal digit, -1 for any other byte.
inline constexpr auto kUpperHexDigitValues = [] {
  std::array<int8_t, 256> values = kHexDigitValues;
  for (int c = 'a'; c <= 'f'; ++c) values[static_cast<size_t>(c)] = -1;
  return values;
}();
// Each byte value as two upper-case hexadecimal digits: byte n at 2 * n.
inline constexpr auto kUpperHexPairs = [] {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::array<char, 512> pairs{};
  for (size_t n = 0; n < 256; ++n) {
    pairs[2 * n] = kDigits[n >> 4];
    pairs[2 * n + 1] = kDigits[n & 15];
  }
  return pairs;
}();

// The value of an upper-case hexadecimal digit, -1 for any other character. The listing's
// digits and letters come in no order a branch could guess, so this is a table.
inline int UpperHexDigitValue(char c) {
  return kUpperHexDigitValues[static_cast<unsigned char>(c)];
}
// True for "0123456789ABCDEF".
inline bool IsUpperHexDigit(char c) { return UpperHexDigitValue(c) >= 0; }
// The value of a hexadecimal digit in either case, -1 for any other character.
inline int HexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }
// The value of the hexadecimal digits (either case) that text begins with, 0 when it begins
// with none. Wraps to a signed 32-bit value, however many digits there are.
inline int32_t HexValue(std::string_view text) {
  uint32_t value = 0;
  for (char c : text) {
    int digit = HexDigitValue(c);
    if (digit < 0) break;
    value = value * 16u + static_cast<uint32_t>(digit);
  }
  return static_cast<int32_t>(value);
}
// The value of the decimal digits that text begins with, 0 when it begins with none. Wraps to
// a signed 32-bit value.
int32_t DecimalValue(std::string_view text);

// n as two upper-case hexadecimal digits (its low byte).
inline std::string_view HexByte(uint32_t n) { return {&kUpperHexPairs[2 * (n & 0xFFu)], 2}; }
// n in upper-case hexadecimal without leading zeros ("0" for 0).
std::string HexText(uint32_t n);
// Decimal digits of n, "-" in front of a negative number, never a blank.
std::string NumberText(int32_t n);

}  // namespace veltrix
