// line_writer.cpp - buffered output of whole lines, each ended by CR LF.

#include "host/line_writer.h"

#include <algorithm>
#include <cassert>
#include <cerrno>

namespace veltrix {
namespace {
// The bytes of an old file read at once to be compared or copied.
constexpr size_t kOldBlock = 1 << 16;
// Longer runs of spaces go out in pieces of at most this length.
constexpr std::string_view kSpaces = "                                                        ";
}  // namespace

LineWriter::LineWriter(std::FILE* file)
    : file_(file),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      capacity_(kBufferSize) {}

void LineWriter::Drain() {
  WriteToFile(std::string_view(buffer_.get(), used_));
  // Counts bytes before any UTF-16LE encoding; what Flush hands over is not counted. The buffer is
  // empty here, so growing it has nothing to copy.
  drained_ += used_;
  used_ = 0;
  if (drained_ >= kLargeAfter && capacity_ < kLargeBufferSize) {
    buffer_ = std::make_unique_for_overwrite<char[]>(kLargeBufferSize);
    capacity_ = kLargeBufferSize;
  }
}

void LineWriter::AppendOverflow(std::string_view text) {
  Drain();
  // Drain may just have grown the buffer, so a text of 70000 bytes that overflowed 65536 can now
  // fit. Having drained first keeps a direct write in order.
  if (text.size() > capacity_) {
    WriteToFile(text);
    return;
  }
  std::memcpy(buffer_.get(), text.data(), text.size());
  used_ = text.size();
}

void LineWriter::AppendSpacesOverflow(size_t count) {
  while (count > 0) {
    size_t part = std::min(count, kSpaces.size());
    Append(kSpaces.substr(0, part));
    count -= part;
  }
}

void LineWriter::EncodeUtf16Le() {
  assert(file_ != nullptr && used_ == 0 && !utf16_);
  utf16_ = std::make_unique<Utf16LeEncoder>();
  // The mark is UTF-16LE already, so it bypasses the encoder. It goes out at once: CompareFirst
  // has to come earlier for the mark to be compared too.
  WriteRaw(kUtf16LeMark);
}

void LineWriter::WriteToFile(std::string_view bytes) {
  if (failed_ || bytes.empty()) return;
  if (!utf16_) {
    WriteRaw(bytes);
    return;
  }
  encoded_.clear();
  // With false, a character cut off by the end of bytes waits in the encoder for the next call.
  utf16_->Encode(bytes, false, &encoded_);
  WriteRaw(encoded_);
}

void LineWriter::CompareFirst(std::FILE* old) {
  assert(file_ != nullptr && used_ == 0 && drained_ == 0);
  old_ = old;
  matched_ = 0;
  old_block_ = std::make_unique_for_overwrite<char[]>(kOldBlock);
}

bool LineWriter::MatchOld(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size(); at += kOldBlock) {
    const size_t part = std::min(kOldBlock, bytes.size() - at);
    if (std::fread(old_block_.get(), 1, part, old_) != part ||
        std::memcmp(old_block_.get(), bytes.data() + at, part) != 0) {
      StopComparing();
      return false;
    }
  }
  // Counted only once all of bytes matched. If 100000 bytes differ in their second block, matched_
  // stays as it was and WriteRaw writes all 100000 after the copied prefix.
  matched_ += bytes.size();
  return true;
}

void LineWriter::StopComparing() {
  std::FILE* const old = old_;
  // Cleared first, since a set old_ means that everything matched so far; SameAsOld relies on it.
  old_ = nullptr;
  std::rewind(old);
  for (uint64_t left = matched_; left > 0 && !failed_;) {
    const size_t part = static_cast<size_t>(std::min<uint64_t>(kOldBlock, left));
    if (std::fread(old_block_.get(), 1, part, old) != part) {
      failed_ = true;
      break;
    }
    errno = 0;
    if (std::fwrite(old_block_.get(), 1, part, file_) != part) WriteFailed();
    left -= part;
  }
  old_block_.reset();
}

void LineWriter::WriteRaw(std::string_view bytes) {
  if (failed_ || closed_ || bytes.empty()) return;
  if (old_ != nullptr && MatchOld(bytes)) return;
  // Cleared so that WriteFailed cannot take an EBADF left by an earlier call for this write's
  // error.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) WriteFailed();
}

void LineWriter::WriteFailed() {
  if (drop_when_closed_ && errno == EBADF) {
    // failed_ stays false, so Flush still reports success while WriteRaw drops whatever follows.
    closed_ = true;
    std::clearerr(file_);
  } else {
    failed_ = true;
  }
}

bool LineWriter::Flush() {
  if (file_ == nullptr) return !failed_;
  WriteToFile(std::string_view(buffer_.get(), used_));
  used_ = 0;
  if (utf16_) {
    // A sequence still open at the end is written byte by byte.
    encoded_.clear();
    utf16_->Encode({}, true, &encoded_);
    WriteRaw(encoded_);
  }
  // An old file with more bytes than were written differs.
  if (old_ != nullptr && (std::fgetc(old_) != EOF || std::ferror(old_) != 0)) StopComparing();
  if (!failed_ && !closed_) {
    errno = 0;
    // The stream may hold small writes in its own buffer, so their failure can first show here.
    if (std::fflush(file_) != 0) WriteFailed();
  }
  return !failed_;
}

}  // namespace veltrix
