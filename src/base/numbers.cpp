// numbers.cpp - hexadecimal and decimal numbers in text: their values and their digits.

#include "base/numbers.h"

namespace veltrix {

int32_t DecimalValue(std::string_view text) {
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10u + static_cast<uint32_t>(c - '0');
  }
  return static_cast<int32_t>(value);
}

std::string HexText(uint32_t n) {
  std::string text;
  do {
    text.insert(text.begin(), kUpperHexPairs[2 * (n & 15u) + 1]);
    n >>= 4;
  } while (n != 0);
  return text;
}

std::string NumberText(int32_t n) { return std::to_string(n); }

}  // namespace veltrix
