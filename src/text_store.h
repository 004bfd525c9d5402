// text_store.h - one growing buffer that holds the texts of the run's tables.

#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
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
// a few bytes beyond its text and no heap allocation. Every table entry adds its texts here,
// so the members are defined where the compiler can inline them.
class TextStore {
 public:
  // Appends text and returns where it is. A text that would take the store past 4 GiB is
  // kept as the empty text and sets overflowed().
  TextRef Add(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > kLimit - data_.size()) {
      overflowed_ = true;
      return {};
    }
    TextRef ref{static_cast<uint32_t>(data_.size()), static_cast<uint32_t>(text.size())};
    data_.append(text);
    return ref;
  }
  // Makes room for bytes more of text at once (never beyond 4 GiB in all), so that the store
  // does not grow, and copy itself, step by step. The pages of the room are only taken as
  // texts fill them.
  void Reserve(size_t bytes) {
    data_.reserve(data_.size() + std::min(bytes, kLimit - data_.size()));
  }
  std::string_view Get(TextRef ref) const {
    return std::string_view(data_).substr(ref.pos, ref.len);
  }
  bool overflowed() const { return overflowed_; }

 private:
  static constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();

  std::string data_;
  bool overflowed_ = false;
};

}  // namespace veltrix
