// listing_line.h - the fixed-column fields of a source listing line and what kind of line it is.

#pragma once

#include <cstdint>
#include <string_view>

#include "base/listing_columns.h"

namespace veltrix {

// The columns are those of base/listing_columns.h, counted from 1. A field that lies wholly
// or partly beyond the end of the line is shorter accordingly, possibly empty. Every listing
// line is read through these, so they are defined here, where the compiler can inline them.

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

// The kind field: " FLG ", " OPC ", " BYTE", " WORD", " LONG", " END ", " VER " or anything
// else.
inline std::string_view KindField(std::string_view line) {
  return Columns(line, listing::kKindFirstColumn, listing::kKindLastColumn);
}
// The first byte field: an opcode number or a bytecode version.
inline std::string_view FirstByteField(std::string_view line) {
  return Columns(line, listing::kFirstByteColumn,
                 listing::kFirstByteColumn + listing::kByteFieldWidth - 1);
}
// The assembler source text, from its column to the end.
inline std::string_view SourceText(std::string_view line) {
  return ColumnsFrom(line, listing::kSourceColumn);
}
// The operand text of a directive, from its column to the end.
inline std::string_view OperandText(std::string_view line) {
  return ColumnsFrom(line, listing::kOperandColumn);
}
// The address text: column 1 up to, not including, the first space.
inline std::string_view AddressText(std::string_view line) {
  return line.substr(0, line.find(' '));
}

// What a listing line is, by its kind field; every other line is kOther. A code line (one
// with an address) is an instruction line of kind kOther, or a data line.
enum class ListingLineKind : uint8_t {
  kOther,
  kFlag,
  kOpcode,
  kVersion,
  kByte,
  kWord,
  kLong,
  kEnd
};

// The kind of line. An end line has the kind field " END ", or is exactly as long as a kind
// field that lacks its last space and ends in " END" (the directive is the last thing on it).
inline ListingLineKind ClassifyListingLine(std::string_view line) {
  using listing::kShortEndLineLength;
  // Every kind field reaches at least the column before the last of its field.
  if (line.size() < kShortEndLineLength) return ListingLineKind::kOther;
  const std::string_view kind = KindField(line);
  if (kind[0] != ' ') return ListingLineKind::kOther;
  // A kind field of four characters is that of an end line without its last space.
  if (kind.size() < listing::kKindLastColumn - listing::kKindFirstColumn + 1) {
    return kind == " END" ? ListingLineKind::kEnd : ListingLineKind::kOther;
  }
  struct Entry {
    std::string_view field;
    ListingLineKind kind;
  };
  static constexpr Entry kKinds[] = {
      {" FLG ", ListingLineKind::kFlag},    {" OPC ", ListingLineKind::kOpcode},
      {" VER ", ListingLineKind::kVersion}, {" BYTE", ListingLineKind::kByte},
      {" WORD", ListingLineKind::kWord},    {" LONG", ListingLineKind::kLong},
      {" END ", ListingLineKind::kEnd},
  };
  // The directive's first letter tells the kinds apart, so one comparison decides.
  for (const Entry& entry : kKinds) {
    if (entry.field[1] == kind[1])
      return entry.field == kind ? entry.kind : ListingLineKind::kOther;
  }
  return ListingLineKind::kOther;
}

// True for the data kinds BYTE, WORD and LONG.
inline bool IsDataKind(ListingLineKind kind) {
  return kind == ListingLineKind::kByte || kind == ListingLineKind::kWord ||
         kind == ListingLineKind::kLong;
}
// The item size of a data line: 1 for BYTE, 2 for WORD, 4 for LONG, 0 for any other kind.
inline int32_t DataItemSize(ListingLineKind kind) {
  switch (kind) {
    case ListingLineKind::kByte:
      return 1;
    case ListingLineKind::kWord:
      return 2;
    case ListingLineKind::kLong:
      return 4;
    default:
      return 0;
  }
}

}  // namespace veltrix
