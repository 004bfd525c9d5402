// line_reader.cpp - reads a text file line by line, in large blocks, without the line ends.

#include "host/line_reader.h"

#include <cstring>

namespace veltrix {
namespace {
constexpr size_t kBlockSize = 1 << 20;
constexpr char kCtrlZ = 0x1A;
}  // namespace

LineReader::LineReader(std::FILE* file) : file_(file) {}

LineReader::LineReader(std::string_view text) : data_(text), at_end_(true) {}

bool LineReader::Fill() {
  if (at_end_) return false;
  // Move the unread part to the front, then read one block behind it.
  size_t keep = data_.size();
  if (keep > 0 && data_.data() != buffer_.data()) std::memmove(buffer_.data(), data_.data(), keep);
  if (buffer_.size() < keep + kBlockSize) buffer_.resize(keep + kBlockSize);
  size_t got = std::fread(buffer_.data() + keep, 1, buffer_.size() - keep, file_);
  if (got == 0) {
    at_end_ = true;
    if (std::ferror(file_)) failed_ = true;
  }
  data_ = std::string_view(buffer_.data(), keep + got);
  return got > 0;
}

bool LineReader::Next(std::string_view* line) {
  if (finished_) return false;
  if (data_.empty() && !Fill()) return false;
  if (data_[0] == kCtrlZ) {
    finished_ = true;
    return false;
  }
  size_t scanned = 0;
  for (;;) {
    const char* begin = data_.data();
    const void* hit = nullptr;
    // Find the first CR or LF behind what has been scanned already.
    for (size_t i = scanned; i < data_.size(); ++i) {
      if (begin[i] == '\n' || begin[i] == '\r') {
        hit = begin + i;
        break;
      }
    }
    if (hit != nullptr) {
      size_t end = static_cast<const char*>(hit) - begin;
      if (begin[end] == '\r' && end + 1 == data_.size() && !at_end_) {
        // A CR at the end of the block: the next block may begin with its LF.
        scanned = end;
        Fill();
        continue;
      }
      size_t skip = 1;
      if (begin[end] == '\r' && end + 1 < data_.size() && begin[end + 1] == '\n') skip = 2;
      *line = data_.substr(0, end);
      data_.remove_prefix(end + skip);
      return true;
    }
    scanned = data_.size();
    if (!Fill()) {
      // The last line has no line end.
      *line = data_;
      data_ = {};
      return true;
    }
  }
}

}  // namespace veltrix
