// large_pages.h - asks the system to back a large table with large pages.

#pragma once

#include <cstddef>

namespace veltrix {

// Blocks smaller than this are left alone: they would hold at most one large page.
inline constexpr size_t kLargePageBlock = size_t{4} << 20;

// Asks that the whole large pages within [data, data + bytes) be backed by large pages (2 MiB
// on x86-64 Linux) as they are first touched: a table of tens of megabytes then takes tens of
// page faults, not thousands. Only a hint: where the system has no such pages, or for a block
// smaller than kLargePageBlock, it does nothing. The memory's contents do not change.
void AdviseLargePages(void* data, size_t bytes);

}  // namespace veltrix
