// listing_line.h - the fixed-column fields of a source listing line.

#pragma once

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

}  // namespace veltrix
