// line_reader.cpp - reads a text file line by line, in large blocks, without the line ends.

#include "host/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace veltrix {
namespace {
constexpr char kCtrlZ = 0x1A;

// Offset of the first CR or LF in data from `from` up to `end`, or end when there is none.
// Lines are short and many, so one pass that looks for both bytes, many bytes at a time,
// beats a search per byte value: 16 bytes a step with SSE2, else 8 in a 64-bit word.
#if defined(__SSE2__) || defined(_M_X64)
size_t FindLineEnd(const char* data, size_t from, size_t end) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  size_t at = from;
  for (; end - at >= sizeof(__m128i); at += sizeof(__m128i)) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
    unsigned marks = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (marks != 0) return at + static_cast<size_t>(std::countr_zero(marks));
  }
  for (; at < end; ++at) {
    if (data[at] == '\n' || data[at] == '\r') return at;
  }
  return end;
}
#else
constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of each zero byte of word is set in the result. A byte above a zero byte may
// be marked too, but never one below the lowest zero byte.
constexpr uint64_t ZeroBytes(uint64_t word) { return (word - kEveryByte) & ~word & kHighBits; }

size_t FindLineEnd(const char* data, size_t from, size_t end) {
  size_t at = from;
  for (; end - at >= sizeof(uint64_t); at += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, data + at, sizeof word);
    uint64_t marks = ZeroBytes(word ^ (kEveryByte * '\n')) | ZeroBytes(word ^ (kEveryByte * '\r'));
    if (marks == 0) continue;
    // The first byte in memory is the lowest one of a little-endian word.
    if constexpr (std::endian::native == std::endian::little) {
      return at + static_cast<size_t>(std::countr_zero(marks)) / 8;
    }
    break;
  }
  for (; at < end; ++at) {
    if (data[at] == '\n' || data[at] == '\r') return at;
  }
  return end;
}
#endif
}  // namespace

LineReader::LineReader(std::FILE* file) : file_(file) {}

LineReader::LineReader(std::FILE* file, std::string_view head) : file_(file) {
  if (head.empty()) return;
  capacity_ = std::max(kBlockSize, head.size());
  buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
  std::memcpy(buffer_.get(), head.data(), head.size());
  data_ = buffer_.get();
  end_ = head.size();
}

LineReader::LineReader(std::string_view text)
    : data_(text.data()), end_(text.size()), at_end_(true) {}

bool LineReader::Fill() {
  if (at_end_) return false;
  // Move the unread part to the front, then fill the rest of the buffer behind it. Only a
  // line that fills the whole buffer doubles it, so a line of any length is copied a bounded
  // number of times per byte.
  size_t keep = end_ - begin_;
  if (keep == capacity_) {
    size_t capacity = std::max(kBlockSize, 2 * capacity_);
    std::unique_ptr<char[]> bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (keep > 0) std::memcpy(bigger.get(), data_ + begin_, keep);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
  } else if (begin_ > 0 && keep > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, keep);
  }
  begin_ = 0;
  data_ = buffer_.get();
  size_t got = std::fread(buffer_.get() + keep, 1, capacity_ - keep, file_);
  if (got == 0) {
    at_end_ = true;
    if (std::ferror(file_)) failed_ = true;
  }
  end_ = keep + got;
  return got > 0;
}

bool LineReader::Next(std::string_view* line) {
  if (finished_) return false;
  if (begin_ == end_ && !Fill()) return false;
  if (data_[begin_] == kCtrlZ) {
    finished_ = true;
    return false;
  }
  // How much of the line has been looked at already; it stays the same when Fill moves the
  // line to the front of the buffer, so no byte is looked at twice.
  size_t scanned = 0;
  for (;;) {
    size_t stop = FindLineEnd(data_, begin_ + scanned, end_);
    if (stop < end_) {
      if (data_[stop] == '\r' && stop + 1 == end_ && !at_end_) {
        // A CR at the end of the block: the next block may begin with its LF.
        scanned = stop - begin_;
        Fill();
        continue;
      }
      size_t skip = (data_[stop] == '\r' && stop + 1 < end_ && data_[stop + 1] == '\n') ? 2 : 1;
      *line = std::string_view(data_ + begin_, stop - begin_);
      begin_ = stop + skip;
      return true;
    }
    scanned = end_ - begin_;
    if (!Fill()) {
      // The last line has no line end.
      *line = std::string_view(data_ + begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
  }
}

}  // namespace veltrix
