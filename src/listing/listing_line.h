// listing_line.h - the fixed-column fields of a source listing line.

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace veltrix {

// Columns are character positions counted from 1. A field that lies wholly or partly beyond
// the end of the line is shorter accordingly, possibly empty.

// Every listing line is read through these, so the small ones are defined here, where the
// compiler can inline them.

// Columns first to last of line, both included.
inline std::string_view Columns(std::string_view line, size_t first, size_t last) {
  if (first < 1 || last < first || first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}
// Column first to the end of line.
inline std::string_view ColumnsFrom(std::string_view line, size_t first) {
  if (first < 1 || first > line.size()) return {};
  return line.substr(first - 1);
}

// The kind field, columns 32 to 36: " FLG ", " OPC ", " BYTE", " WORD", " LONG", " END ",
// " VER " or anything else.
inline std::string_view KindField(std::string_view line) { return Columns(line, 32, 36); }
// The first byte field, columns 9 and 10: an opcode number or a bytecode version.
inline std::string_view FirstByteField(std::string_view line) { return Columns(line, 9, 10); }
// The assembler source text, column 25 to the end.
inline std::string_view SourceText(std::string_view line) { return ColumnsFrom(line, 25); }
// The operand text of a directive, column 41 to the end.
inline std::string_view OperandText(std::string_view line) { return ColumnsFrom(line, 41); }
// The address text: column 1 up to, not including, the first space.
inline std::string_view AddressText(std::string_view line) {
  return line.substr(0, line.find(' '));
}

// True for the data kinds " BYTE", " WORD" and " LONG".
inline bool IsDataKind(std::string_view kind) {
  return kind == " BYTE" || kind == " WORD" || kind == " LONG";
}
// The item size of a data line by its directive in columns 33 to 36: 1 for "BYTE", 2 for
// "WORD", 4 for "LONG", 0 for anything else.
int32_t DataItemSize(std::string_view line);
// True for an end line: kind field " END ", or a line of exactly 35 characters that ends in
// " END" (the directive is the last thing on it, so the kind field lacks its last space).
bool IsEndLine(std::string_view line);
// True for "0123456789ABCDEF": the first character of a code line.
inline bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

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
std::string_view HexByte(uint32_t n);
// n in upper-case hexadecimal without leading zeros ("0" for 0).
std::string HexText(uint32_t n);

}  // namespace veltrix
