// line_reader.cpp - reads a text file line by line, in large blocks, without the line ends.

#include "host/line_reader.h"

#include <cstdint>
#include <cstring>

namespace veltrix {
namespace {
constexpr size_t kBlockSize = 1 << 20;
constexpr char kCtrlZ = 0x1A;

constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// True when one of the eight bytes of word is zero; it may also say so for a byte above a
// zero byte, which the caller's byte-wise look settles.
constexpr bool HasZeroByte(uint64_t word) { return ((word - kEveryByte) & ~word & kHighBits) != 0; }

// Offset of the first CR or LF in data from `from` up to `end`, or end when there is none.
// Looks at eight bytes at a time: lines are short and many, so one pass that finds either
// byte beats a search per byte value.
size_t FindLineEnd(const char* data, size_t from, size_t end) {
  size_t at = from;
  for (; end - at >= sizeof(uint64_t); at += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, data + at, sizeof word);
    if (HasZeroByte(word ^ (kEveryByte * '\n')) || HasZeroByte(word ^ (kEveryByte * '\r'))) break;
  }
  for (; at < end; ++at) {
    if (data[at] == '\n' || data[at] == '\r') return at;
  }
  return end;
}
}  // namespace

LineReader::LineReader(std::FILE* file) : file_(file) {}

LineReader::LineReader(std::string_view text)
    : data_(text.data()), end_(text.size()), at_end_(true) {}

bool LineReader::Fill() {
  if (at_end_) return false;
  // Move the unread part to the front, then read one block behind it.
  size_t keep = end_ - begin_;
  if (begin_ > 0 && keep > 0) std::memmove(buffer_.data(), buffer_.data() + begin_, keep);
  begin_ = 0;
  if (buffer_.size() < keep + kBlockSize) buffer_.resize(keep + kBlockSize);
  size_t got = std::fread(buffer_.data() + keep, 1, buffer_.size() - keep, file_);
  if (got == 0) {
    at_end_ = true;
    if (std::ferror(file_)) failed_ = true;
  }
  data_ = buffer_.data();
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
