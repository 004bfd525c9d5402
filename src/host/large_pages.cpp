// large_pages.cpp - asks the system to back a large table with large pages.

#include "host/large_pages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace veltrix {

void AdviseLargePages(void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (data == nullptr || bytes < kLargePageBlock) return;
  // madvise takes a range that begins on a page boundary; only the large pages that lie
  // wholly inside the block can be large anyway.
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  constexpr uintptr_t kSmallPage = 4096;
  const uintptr_t start = reinterpret_cast<uintptr_t>(data);
  // A block that begins within the first small page of a large page takes that large page
  // too: the system places a large block at the start of a large page, and the allocator's
  // few bytes in front of it belong to the same block.
  const uintptr_t below = start & ~(kLargePage - 1);
  const uintptr_t begin =
      start - below < kSmallPage ? below : (start + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t end = (start + bytes) & ~(kLargePage - 1);
  if (end <= begin) return;
  // A refusal (no large pages on this system) leaves the memory as it was.
  (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace veltrix
