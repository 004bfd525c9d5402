// listing_columns.h - the fixed columns of a source listing line, for its writer and its readers.

#pragma once

#include <cstddef>

namespace veltrix::listing {

// Columns are character positions counted from 1. A code line, as the assembler writes it:
//
//   0004    CD 04           main:   ENTER   4       ; int i
//   ^addr   ^bytes          ^label  ^directive/mnemonic, ^operand
//
// The kind field (columns 32 to 36) is the space before the directive and its four letters:
// " OPC ", " FLG ", " VER ", " END ", " BYTE", " WORD", " LONG".

// The address: column 1, hexadecimal, written with this many digits (at least).
constexpr size_t kAddressColumn = 1;
constexpr size_t kAddressDigits = 4;
// The byte fields: two hexadecimal digits each, the first in column 9, the next every third
// column, at most five on a line (columns 9 to 22); column 24 is always a space.
constexpr size_t kFirstByteColumn = 9;
constexpr size_t kByteFieldWidth = 2;
constexpr size_t kByteFieldStep = 3;
constexpr size_t kByteFieldsPerLine = 5;
constexpr size_t kLastByteColumn =
    kFirstByteColumn + (kByteFieldsPerLine - 1) * kByteFieldStep + kByteFieldWidth - 1;  // 22
// The source text: column 25 to the end. A label starts it and ends with ":" before the kind
// field; a label that does not end before column 32 would reach into it.
constexpr size_t kSourceColumn = 25;
constexpr size_t kLabelColumn = kSourceColumn;
constexpr size_t kLabelEndsBefore = 32;
// The kind field and the directive in it; the directive's operand.
constexpr size_t kKindFirstColumn = 32;
constexpr size_t kKindLastColumn = 36;
constexpr size_t kDirectiveColumn = 33;
constexpr size_t kOperandColumn = 41;
// An end line may stop right after its directive: exactly this long, ending in " END".
constexpr size_t kShortEndLineLength = 35;

}  // namespace veltrix::listing
