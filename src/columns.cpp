// columns.cpp - the column rule of all generated text.

#include "columns.h"

namespace veltrix {

std::string PadToColumn(int column, std::string text) {
  size_t width = column < 0 ? 0 : static_cast<size_t>(column);
  text.append(SpacesToColumn(text.size(), width, !text.empty() && text.back() == ' '), ' ');
  return text;
}

}  // namespace veltrix
