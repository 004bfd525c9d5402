// columns.h - the column rule of all generated text.

#pragma once

#include <string>

#include "host/line_writer.h"

namespace veltrix {

// Label field, mnemonic, operands, effects and comment of generated Spin text start after
// these many characters.
constexpr int kMnemonicColumn = 16;
constexpr int kOperandColumn = 24;
constexpr int kEffectsColumn = 40;
constexpr int kCommentColumn = 48;

// Returns text made to reach column by SpacesToColumn: padded with spaces to exactly column
// characters when it is shorter, else given one space unless it already ends in one.
std::string PadToColumn(int column, std::string text);
// The same for the line that out is writing.
inline void PadToColumn(int column, LineWriter& out) {
  size_t width = column < 0 ? 0 : static_cast<size_t>(column);
  out.WriteSpaces(SpacesToColumn(out.LineLength(), width, out.EndsInSpace()));
}

}  // namespace veltrix
