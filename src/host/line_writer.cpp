// line_writer.cpp - buffered output of whole lines, each ended by CR LF.

#include "host/line_writer.h"

namespace veltrix {
namespace {
constexpr size_t kFlushSize = 1 << 20;
}  // namespace

void LineWriter::Write(std::string_view text) {
  if (text.empty()) return;
  line_started_ = true;
  Append(text);
}

void LineWriter::EndLine() {
  blank_pending_ = !line_started_;
  line_started_ = false;
  Append("\r\n");
}

void LineWriter::Append(std::string_view text) {
  if (file_ != nullptr) {
    // The buffer is made once at its full size and handed on before it would overflow, so
    // it never grows and copies itself.
    if (buffer_.capacity() < kFlushSize) buffer_.reserve(kFlushSize);
    if (buffer_.size() + text.size() > kFlushSize) Flush();
  }
  buffer_.append(text);
}

bool LineWriter::Flush() {
  if (file_ == nullptr) return !failed_;
  if (!buffer_.empty()) {
    if (!failed_ && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      failed_ = true;
    }
    buffer_.clear();
  }
  if (!failed_ && std::fflush(file_) != 0) failed_ = true;
  return !failed_;
}

}  // namespace veltrix
