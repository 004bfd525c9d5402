// listing_line.cpp - the fixed-column fields of a source listing line.

#include "listing/listing_line.h"

#include <string>

#include "listing_image.h"

namespace veltrix {
namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr size_t kDirectiveFirst = 33;
constexpr size_t kDirectiveLast = 36;
// An end line that stops right after its directive: "END" in columns 33 to 35.
constexpr size_t kShortEndLineLength = 35;

}  // namespace

int32_t DataItemSize(std::string_view line) {
  std::string_view directive = Columns(line, kDirectiveFirst, kDirectiveLast);
  if (directive == "BYTE") return 1;
  if (directive == "WORD") return 2;
  if (directive == "LONG") return 4;
  return 0;
}

bool IsEndLine(std::string_view line) {
  std::string_view kind = KindField(line);
  return kind == " END " || (line.size() == kShortEndLineLength && kind == " END");
}

int32_t DecimalValue(std::string_view text) {
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10u + static_cast<uint32_t>(c - '0');
  }
  return static_cast<int32_t>(value);
}

std::string_view HexByte(uint32_t n) { return {&kUpperHexPairs[2 * (n & 0xFFu)], 2}; }

std::string HexText(uint32_t n) {
  std::string text;
  do {
    text.insert(text.begin(), kHexDigits[n & 15u]);
    n >>= 4;
  } while (n != 0);
  return text;
}

}  // namespace veltrix
