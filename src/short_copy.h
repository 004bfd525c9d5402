// short_copy.h - copies of the short texts that tables and output lines are made of.

#pragma once

#include <cstdint>
#include <cstring>

namespace veltrix {

// Copies n bytes. Most texts here are field texts of a few bytes: up to 16 bytes go in two
// overlapping moves of one size, without a library call.
inline void CopyShortText(char* to, const char* from, size_t n) {
  if (n >= 8 && n <= 16) {
    uint64_t head;
    uint64_t tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n > 0) {
    // 1 to 3 bytes: the first, the middle and the last cover them all.
    const char first = from[0];
    const char middle = from[n / 2];
    const char last = from[n - 1];
    to[0] = first;
    to[n / 2] = middle;
    to[n - 1] = last;
  }
}

}  // namespace veltrix
