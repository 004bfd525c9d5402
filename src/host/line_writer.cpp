// line_writer.cpp - buffered output of whole lines, each ended by CR LF.

#include "host/line_writer.h"

namespace veltrix {
namespace {
constexpr size_t kFlushSize = 1 << 20;
}  // namespace

void LineWriter::Write(std::string_view text) {
  if (text.empty()) return;
  line_started_ = true;
  buffer_.append(text);
  if (file_ != nullptr && buffer_.size() >= kFlushSize) Flush();
}

void LineWriter::EndLine() {
  blank_pending_ = !line_started_;
  line_started_ = false;
  buffer_.append("\r\n");
  if (file_ != nullptr && buffer_.size() >= kFlushSize) Flush();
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
