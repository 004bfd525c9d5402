// hide_stack.h - the visibility stack of the kernel template: hidden and visible levels above
// the section mode.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace veltrix {

// One entry of the stack. Written as its four letters in the processing log.
enum class Level : uint8_t { kHide, kCase, kSpin, kPasm };

// Note [hide stack]
// The top entry decides visibility: the current level is hidden exactly when it is kHide (an
// empty stack is visible). The bottom entry is the section mode: kSpin in a Spin section,
// kPasm in a DAT section. A true condition pushes a copy of the top entry, so a copy of a
// hidden level is hidden too. A closing directive never removes the mode entry: one that
// finds no level above it is a nesting error. Each entry keeps the kernel line of the
// directive that opened it, for the levels still open at the end of the template. The
// entries are held bottom first, so a push or pop costs O(1).
class HideStack {
 public:
  bool empty() const { return levels_.empty(); }
  size_t size() const { return levels_.size(); }
  bool Hidden() const { return !levels_.empty() && levels_.back().level == Level::kHide; }
  // The top entry; the stack must not be empty.
  Level Top() const { return levels_.back().level; }
  // The bottom entry, the section mode; the stack must not be empty.
  Level Mode() const { return levels_.front().level; }
  // The kernel line that opened entry index, counted from the bottom entry at 0.
  int32_t OpeningLine(size_t index) const { return levels_[index].line; }
  // Overwrites the bottom entry; an empty stack stays empty.
  void SetMode(Level mode) {
    if (!levels_.empty()) levels_.front().level = mode;
  }
  // Pushes level, opened by kernel line line.
  void Push(Level level, int32_t line = 0) { levels_.push_back({level, line}); }
  // Pushes a copy of the top entry, opened by kernel line line; an empty stack stays empty.
  void PushCopy(int32_t line = 0) {
    if (!levels_.empty()) levels_.push_back({levels_.back().level, line});
  }
  // Removes the top entry; an empty stack stays empty.
  void Pop() {
    if (!levels_.empty()) levels_.pop_back();
  }
  void Clear() { levels_.clear(); }
  // The stack as the log shows it: four letters per entry, the top entry first. Of a stack
  // of more than max_entries, the top max_entries followed by " ... " and the number of
  // entries left out, so the text stays short however deep the stack.
  std::string Text(size_t max_entries = SIZE_MAX) const;

 private:
  struct Entry {
    Level level;
    int32_t line;
  };
  std::vector<Entry> levels_;
};

}  // namespace veltrix
