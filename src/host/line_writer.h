// line_writer.h - buffered output of whole lines, each ended by CR LF.

#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "host/utf16.h"

namespace veltrix {

// Collects lines in a buffer and hands it to the file in big writes; it never flushes per
// line. Without a file the lines stay in memory (text()), which is what tests read. It knows
// how long the line being written is and whether it ends in a space, so that text can be laid
// out in columns as it is written.
class LineWriter {
 public:
  // How many bytes are collected before they go to the file: enough for few writes, small
  // enough to stay in the processor's cache. Once kLargeAfter bytes have gone to the file,
  // the buffer grows to kLargeBufferSize: a large program then goes to the file in fewer,
  // larger writes, which the system handles in larger pieces, while a small program keeps the
  // small buffer that costs less to set up.
  static constexpr size_t kBufferSize = 1 << 16;
  static constexpr size_t kLargeBufferSize = 1 << 20;
  static constexpr size_t kLargeAfter = 4 << 20;

  LineWriter() = default;
  // Writes to an open file; the writer does not close it.
  explicit LineWriter(std::FILE* file);
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;
  ~LineWriter() { Flush(); }

  // Adds text to the line being written.
  void Write(std::string_view text) {
    if (text.empty()) return;
    line_length_ += text.size();
    ends_in_space_ = text.back() == ' ';
    Append(text);
  }
  // Adds count spaces to the line being written.
  void WriteSpaces(size_t count) {
    if (count == 0) return;
    line_length_ += count;
    ends_in_space_ = true;
    if (file_ == nullptr) {
      text_.append(count, ' ');
    } else if (count <= capacity_ - used_) {
      std::memset(buffer_.get() + used_, ' ', count);
      used_ += count;
    } else {
      AppendSpacesOverflow(count);
    }
  }
  // Ends the line being written with CR LF.
  void EndLine() {
    ++lines_ended_;
    blank_pending_ = line_length_ == 0;
    line_length_ = 0;
    ends_in_space_ = false;
    Append("\r\n");
  }
  void WriteLine(std::string_view line) {
    Write(line);
    EndLine();
  }

  // Room for the next bytes of the line being written, at most most of them (no more than
  // kBufferSize), laid out by the caller from the pointer returned; Commit takes them.
  char* Reserve(size_t most) {
    if (file_ == nullptr) {
      reserved_at_ = text_.size();
      text_.resize(reserved_at_ + most);
      return text_.data() + reserved_at_;
    }
    if (most > capacity_ - used_) Drain();
    return buffer_.get() + used_;
  }
  // Adds the bytes laid out from Reserve's pointer up to end to the line being written.
  void Commit(const char* end) {
    const char* begin = file_ == nullptr ? text_.data() + reserved_at_ : buffer_.get() + used_;
    const auto length = static_cast<size_t>(end - begin);
    if (file_ == nullptr) {
      text_.resize(reserved_at_ + length);
    } else {
      used_ += length;
    }
    if (length == 0) return;
    line_length_ += length;
    ends_in_space_ = end[-1] == ' ';
  }

  // The characters written to the line being written so far.
  size_t LineLength() const { return line_length_; }
  // True when the line being written ends in a space.
  bool EndsInSpace() const { return ends_in_space_; }
  // The lines ended so far; the line being written is the next one.
  int64_t LinesEnded() const { return lines_ended_; }

  // True when the last line ended was empty: an empty line must not follow. False before the
  // first line. See Note [blank line rule].
  bool BlankPending() const { return blank_pending_; }
  void SetBlankPending(bool pending) { blank_pending_ = pending; }

  // From here on the file gets the text in UTF-16LE, after the byte order mark. Only with a
  // file and before anything is written; the lines are still laid out in UTF-8 bytes, and
  // only the bytes on their way to the file are changed (see Note [UTF-16LE texts]).
  void EncodeUtf16Le();

  // Hands the buffer to the file. Returns false when any write so far failed. In UTF-16LE a
  // character that the buffer ends within is written byte by byte.
  bool Flush();
  bool failed() const { return failed_; }

  // For a standard channel: one that was closed before the run began (a write finds no open
  // descriptor, EBADF) takes the text and drops it, as the null device would, instead of
  // failing. On POSIX systems such a channel is already the null device; a Windows program
  // may be handed a handle that is no longer open.
  void DropWhenClosed() { drop_when_closed_ = true; }

  // Everything written, when there is no file.
  const std::string& text() const { return text_; }

  // Until the first byte that differs, the bytes bound for the file are compared with those of
  // old (open for reading at its start) and not written; at that byte, or at a Flush that finds
  // old longer, the bytes that matched are copied from old to the file and writing goes on as
  // usual. A caller that finds an equal old file needs to write nothing. Only with a file and
  // before anything is written; old must stay open as long as the writer compares.
  void CompareFirst(std::FILE* old);
  // True after Flush when every byte so far equalled old's and old had no more: the file was
  // given nothing.
  bool SameAsOld() const { return old_ != nullptr; }

 private:
  // With a file, text goes into a buffer made once at its full size, which goes to the file
  // when the next text would not fit; a text larger than the whole buffer goes to the file
  // directly. Without a file, text is kept in text_.
  void Append(std::string_view text) {
    if (file_ == nullptr) {
      text_.append(text);
    } else if (text.size() <= capacity_ - used_) {
      std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      AppendOverflow(text);
    }
  }
  // Append and WriteSpaces for text that does not fit into what is left of the buffer.
  void AppendOverflow(std::string_view text);
  void AppendSpacesOverflow(size_t count);
  // Hands the buffer to the file and empties it; grows it once enough has been written.
  void Drain();
  // Writes bytes to the file unless a write failed before, in UTF-16LE when asked to.
  void WriteToFile(std::string_view bytes);
  void WriteRaw(std::string_view bytes);
  // Marks a failed write: the writer failed, or with DropWhenClosed its channel is closed.
  void WriteFailed();
  // True when bytes are the next bytes of old_; otherwise stops comparing.
  bool MatchOld(std::string_view bytes);
  // Stops comparing: the bytes that matched so far go from old_ to the file.
  void StopComparing();

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // capacity_ bytes, with a file
  size_t capacity_ = 0;
  size_t used_ = 0;
  size_t drained_ = 0;      // bytes handed to the file by Drain
  size_t reserved_at_ = 0;  // where the room of Reserve begins in text_, without a file
  std::string text_;
  size_t line_length_ = 0;
  int64_t lines_ended_ = 0;
  bool ends_in_space_ = false;
  bool blank_pending_ = false;
  bool failed_ = false;
  bool drop_when_closed_ = false;
  bool closed_ = false;                    // a closed channel: everything is dropped
  std::unique_ptr<Utf16LeEncoder> utf16_;  // set by EncodeUtf16Le
  std::string encoded_;                    // the UTF-16LE form of the bytes being written
  std::FILE* old_ = nullptr;               // set by CompareFirst while the bytes match
  uint64_t matched_ = 0;                   // bytes of old_ matched so far
  std::unique_ptr<char[]> old_block_;      // a block of old_ being compared
};

}  // namespace veltrix
