// text_store.h - one growing buffer that holds the texts of the run's tables.

#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

#include "base/ascii.h"
#include "host/large_pages.h"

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
  TextStore() = default;
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  // Appends text and returns where it is. A text that would take the store past 4 GiB is
  // kept as the empty text and sets overflowed().
  TextRef Add(std::string_view text) {
    char* at = Room(text.size());
    if (at == nullptr) return {};
    std::memcpy(at, text.data(), text.size());
    return Added(text.size());
  }
  // Appends text in upper case (ASCII letters only), as Add does.
  TextRef AddUpperAscii(std::string_view text) {
    char* at = Room(text.size());
    if (at == nullptr) return {};
    for (size_t i = 0; i < text.size(); ++i) at[i] = UpperAsciiChar(text[i]);
    return Added(text.size());
  }
  // Appends upper in upper case (ASCII letters only), then the texts of rest, one after
  // another, and returns where they begin and their whole length. All are kept, or none: a
  // run that would take the store past 4 GiB is kept as the empty text and sets overflowed().
  template <size_t N>
  TextRef AddRun(std::string_view upper, const std::string_view (&rest)[N]) {
    size_t total = upper.size();
    for (std::string_view text : rest) total += text.size();
    char* at = Room(total);
    if (at == nullptr) return {};
    for (size_t i = 0; i < upper.size(); ++i) at[i] = UpperAsciiChar(upper[i]);
    at += upper.size();
    for (std::string_view text : rest) {
      if (text.empty()) continue;
      std::memcpy(at, text.data(), text.size());
      at += text.size();
    }
    return Added(total);
  }
  // Makes room for bytes more of text at once (never beyond 4 GiB in all), so that the store
  // does not grow, and copy itself, step by step. The pages of the room are only taken as
  // texts fill them.
  void Reserve(size_t bytes) { Grow(size_ + std::min(bytes, kLimit - size_)); }
  std::string_view Get(TextRef ref) const {
    if (ref.len == 0) return {};
    return std::string_view(data_.get() + ref.pos, ref.len);
  }
  bool overflowed() const { return overflowed_; }
  // The bytes kept so far: where the next text begins.
  size_t size() const { return size_; }
  // Forgets every text; the room stays.
  void Clear() {
    size_ = 0;
    overflowed_ = false;
  }

 private:
  static constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
  static constexpr size_t kFirstCapacity = 4096;

  // Where n more bytes go, or null for an empty text and for one past the limit.
  char* Room(size_t n) {
    if (n == 0) return nullptr;
    if (n > kLimit - size_) {
      overflowed_ = true;
      return nullptr;
    }
    if (n > capacity_ - size_) Grow(std::max({size_ + n, 2 * capacity_, kFirstCapacity}));
    return data_.get() + size_;
  }
  TextRef Added(size_t n) {
    TextRef ref{static_cast<uint32_t>(size_), static_cast<uint32_t>(n)};
    size_ += n;
    return ref;
  }
  void Grow(size_t capacity) {
    capacity = std::min(capacity, kLimit);
    if (capacity <= capacity_) return;
    std::unique_ptr<char[]> bigger = std::make_unique_for_overwrite<char[]>(capacity);
    AdviseLargePages(bigger.get(), capacity);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
  }
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  bool overflowed_ = false;
};

}  // namespace veltrix
