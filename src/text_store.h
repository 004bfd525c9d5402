// text_store.h - one growing buffer that holds the texts of the run's tables.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrix {

// A text kept in a TextStore: where it starts and how long it is. Eight bytes, so a table
// of a million entries stays small.
struct TextRef {
  uint32_t pos = 0;
  uint32_t len = 0;
  bool empty() const { return len == 0; }
};

// The tables keep their texts here instead of in a string per field, so a table entry costs
// a few bytes beyond its text and no heap allocation.
class TextStore {
 public:
  // Appends text and returns where it is. A text that would take the store past 4 GiB is
  // kept as the empty text and sets overflowed().
  TextRef Add(std::string_view text);
  std::string_view Get(TextRef ref) const { return std::string_view(data_).substr(ref.pos, ref.len); }
  bool overflowed() const { return overflowed_; }

 private:
  std::string data_;
  bool overflowed_ = false;
};

}  // namespace veltrix
