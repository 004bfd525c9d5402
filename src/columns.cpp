// columns.cpp - the column rule of all generated text.

#include "columns.h"

namespace veltrix {
namespace {

// The spaces that take a text of length characters to column, by the column rule.
size_t SpacesToColumn(size_t length, int column, bool ends_in_space) {
  const size_t width = column < 0 ? 0 : static_cast<size_t>(column);
  if (length < width) return width - length;
  return ends_in_space ? 0 : 1;
}

}  // namespace

std::string PadToColumn(int column, std::string text) {
  text.append(SpacesToColumn(text.size(), column, !text.empty() && text.back() == ' '), ' ');
  return text;
}

void PadToColumn(int column, LineWriter& out) {
  out.WriteSpaces(SpacesToColumn(out.LineLength(), column, out.EndsInSpace()));
}

}  // namespace veltrix
