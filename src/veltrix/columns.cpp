// columns.cpp - the column rule of all generated text.

#include "veltrix/columns.h"

namespace veltrix {

std::string PadToColumn(int column, std::string text) {
  text.append(SpacesToColumn(text.size(), column, !text.empty() && text.back() == ' '), ' ');
  return text;
}

}  // namespace veltrix
