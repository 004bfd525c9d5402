// large_pages.h - asks the system to back a large table with large pages.

#pragma once

#include <cstddef>

namespace veltrix {

// Blocks smaller than this are left alone: they cannot hold a large page.
inline constexpr size_t kLargePageBlock = size_t{2} << 20;

// Asks that the whole large pages within [data, data + bytes), and the one it begins in when it
// begins within that page's first small page, be backed by large pages (2 MiB on x86-64
// Linux) as they are first touched: a table of tens of megabytes then takes tens of
// page faults, not thousands. Only a hint: where the system has no such pages, or for a block
// smaller than kLargePageBlock, it does nothing. The memory's contents do not change.
void AdviseLargePages(void* data, size_t bytes);

}  // namespace veltrix
