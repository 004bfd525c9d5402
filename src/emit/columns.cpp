// columns.cpp - the column rule of all generated text.

#include "emit/columns.h"

namespace veltrix {

std::string PadToColumn(int column, std::string text) {
  size_t width = column < 0 ? 0 : static_cast<size_t>(column);
  if (text.size() < width) {
    text.resize(width, ' ');
  } else if (text.empty() || text.back() != ' ') {
    text += ' ';
  }
  return text;
}

}  // namespace veltrix
