// hide_stack.cpp - the visibility stack of the kernel template.

#include "veltrix/hide_stack.h"

namespace veltrix {

std::string HideStack::Text(size_t max_entries) const {
  static const char* const kNames[] = {"HIDE", "CASE", "SPIN", "PASM"};
  const size_t shown = levels_.size() < max_entries ? levels_.size() : max_entries;
  std::string text;
  text.reserve(shown * 4 + 24);
  for (auto it = levels_.rbegin(); it != levels_.rbegin() + static_cast<ptrdiff_t>(shown); ++it) {
    text += kNames[static_cast<int>(it->level)];
  }
  if (shown < levels_.size()) text += " ... " + std::to_string(levels_.size() - shown);
  return text;
}

}  // namespace veltrix
