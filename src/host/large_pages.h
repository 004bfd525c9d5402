// large_pages.h - asks the system to back a large table with large pages.

#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

namespace veltrix {

// Asks that the whole pages of memory within [data, data + bytes) be backed by large pages
// (2 MiB on x86-64 Linux) as they are first touched: a table of tens of megabytes then takes
// tens of page faults, not thousands. Only a hint: where the system has no such pages, or for
// a block smaller than kLargePageBlock, it does nothing. The memory's contents do not change.
void AdviseLargePages(void* data, size_t bytes);

// Blocks smaller than this are left alone: they would hold at most one large page.
inline constexpr size_t kLargePageBlock = size_t{4} << 20;

// Moves the first used bytes of *block into a new block of capacity bytes (at least used),
// asked to be backed by large pages. The bytes beyond used are left as they come.
inline void GrowBlock(std::unique_ptr<char[]>* block, size_t used, size_t capacity) {
  std::unique_ptr<char[]> bigger = std::make_unique_for_overwrite<char[]>(capacity);
  AdviseLargePages(bigger.get(), capacity);
  if (used > 0) std::memcpy(bigger.get(), block->get(), used);
  *block = std::move(bigger);
}

}  // namespace veltrix
