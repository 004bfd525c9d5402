// columns.cpp - the column rule of all generated text.

#include "columns.h"

namespace veltrix {

std::string PadToColumn(int column, std::string text) {
  text.append(SpacesToColumn(text.size(), column, !text.empty() && text.back() == ' '), ' ');
  return text;
}

}  // namespace veltrix
