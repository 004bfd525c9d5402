// columns.h - the column rule of all generated text.

#pragma once

#include <cstddef>
#include <string>

#include "host/line_writer.h"

namespace veltrix {

// Label field, mnemonic, operands, effects and comment of generated Spin text start after
// these many characters.
constexpr int kMnemonicColumn = 16;
constexpr int kOperandColumn = 24;
constexpr int kEffectsColumn = 40;
constexpr int kCommentColumn = 48;

// The column rule: a text reaches column padded with spaces to exactly column characters
// when it is shorter; else it gets one space, or none when it already ends in one. What
// follows therefore starts at position column + 1 or later, after at least one space. A
// negative column counts as 0.

// The spaces that take a text of length characters to column, by the column rule.
inline size_t SpacesToColumn(size_t length, int column, bool ends_in_space) {
  const size_t width = column < 0 ? 0 : static_cast<size_t>(column);
  if (length < width) return width - length;
  return ends_in_space ? 0 : 1;
}

// Returns text made to reach column.
std::string PadToColumn(int column, std::string text);
// The same for the line that out is writing. Every laid-out line of the program passes here,
// so it is inline.
inline void PadToColumn(int column, LineWriter& out) {
  out.WriteSpaces(SpacesToColumn(out.LineLength(), column, out.EndsInSpace()));
}

}  // namespace veltrix
