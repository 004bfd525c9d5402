// hide_stack.cpp - the visibility stack of the kernel template.

#include "kernel/hide_stack.h"

namespace veltrix {

std::string HideStack::Text() const {
  static const char* const kNames[] = {"HIDE", "CASE", "SPIN", "PASM"};
  std::string text;
  text.reserve(levels_.size() * 4);
  for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
    text += kNames[static_cast<int>(*it)];
  }
  return text;
}

}  // namespace veltrix
