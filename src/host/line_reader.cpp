// line_reader.cpp - reads a text file line by line, in large blocks, without the line ends.

#include "host/line_reader.h"

#include <algorithm>
#include <cstring>

namespace veltrix {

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

bool LineReader::NextAtBlockEnd(std::string_view* line) {
  if (finished_) return false;
  if (begin_ == end_ && !Fill()) return false;
  if (data_[begin_] == kCtrlZ) {
    finished_ = true;
    return false;
  }
  // How much of the line has been looked at already; it stays the same when Fill moves the
  // line to the front of the buffer, so only the line that Next handed over here is looked
  // at twice.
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
