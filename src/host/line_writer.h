// line_writer.h - buffered output of whole lines, each ended by CR LF.

#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "check.h"
#include "host/utf16.h"

namespace veltrix {

// The column rule of all generated text: the spaces that take a line of length characters to
// column. Up to column when the line is shorter; else one space, or none when the line
// already ends in one. What follows therefore starts at position column + 1 or later, after
// at least one space. Every form of PadToColumn counts with this.
inline size_t SpacesToColumn(size_t length, size_t column, bool ends_in_space) {
  if (length < column) return column - length;
  return ends_in_space ? 0 : 1;
}

// Collects lines in a buffer and hands it to the file in big writes; it never flushes per
// line. Without a file the lines stay in memory (text()), which is what tests read. It knows
// how long the line being written is, so text can be laid out in columns as it is written.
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
    blank_pending_ = line_length_ == 0;
    line_length_ = 0;
    ends_in_space_ = false;
    Append("\r\n");
  }
  void WriteLine(std::string_view line) {
    Write(line);
    EndLine();
  }

  // The characters written to the line being written so far.
  size_t LineLength() const { return line_length_; }
  // True when the line being written ends in a space.
  bool EndsInSpace() const { return ends_in_space_; }

  // True when the last line ended was empty: an empty line must not follow. False before the
  // first line. See Note [blank line rule].
  bool BlankPending() const { return blank_pending_; }
  void SetBlankPending(bool pending) { blank_pending_ = pending; }

  // Room for max bytes of whole lines that the caller lays out itself (see LineBuilder).
  // Only at the start of a line, which is where every writer of whole lines stands. Null when
  // max is more than the buffer holds; the caller then lays the lines out elsewhere and hands
  // them over with WriteLines.
  char* ReserveLines(size_t max) {
    if (file_ == nullptr) {
      reserved_from_ = text_.size();
      text_.resize(text_.size() + max);
      return text_.data() + reserved_from_;
    }
    if (max > capacity_ - used_) {
      if (max > capacity_) return nullptr;
      Drain();
    }
    return buffer_.get() + used_;
  }
  // Takes the first bytes of the room from ReserveLines: whole lines, each ended by CR LF,
  // none of them empty.
  void CommitLines(size_t bytes) {
    if (file_ == nullptr) {
      text_.resize(reserved_from_ + bytes);
    } else {
      used_ += bytes;
    }
    if (bytes > 0) blank_pending_ = false;
  }
  // Writes lines as CommitLines takes them, from anywhere, at the start of a line.
  void WriteLines(std::string_view lines) {
    Append(lines);
    if (!lines.empty()) blank_pending_ = false;
  }

  // From here on the file gets the text in UTF-16LE, after the byte order mark. Only with a
  // file and before anything is written; the lines are still laid out in UTF-8 bytes, and
  // only the bytes on their way to the file are changed (see Note [UTF-16LE texts]).
  void EncodeUtf16Le();

  // Hands the buffer to the file. Returns false when any write so far failed. In UTF-16LE a
  // character that the buffer ends within is written byte by byte.
  bool Flush();
  bool failed() const { return failed_; }

  // Everything written, when there is no file.
  const std::string& text() const { return text_; }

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

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // capacity_ bytes, with a file
  size_t capacity_ = 0;
  size_t used_ = 0;
  size_t drained_ = 0;  // bytes handed to the file by Drain
  std::string text_;
  size_t reserved_from_ = 0;  // where the room of ReserveLines begins in text_
  size_t line_length_ = 0;
  bool ends_in_space_ = false;
  bool blank_pending_ = false;
  bool failed_ = false;
  std::unique_ptr<Utf16LeEncoder> utf16_;  // set by EncodeUtf16Le
  std::string encoded_;                    // the UTF-16LE form of the bytes being written
};

// Lays out lines in memory that has room for them: the room that LineWriter::ReserveLines
// gives, or a buffer of the caller. Spaces are stored sixteen at a time, so the room must
// reach kSlack bytes beyond the longest layout. Every store is checked against the end of the room
// in checked builds (see Note [checked builds]), so a layout longer than its caller's estimate
// stops there instead of writing past it.
class LineBuilder {
 public:
  static constexpr size_t kSlack = 16;

  // Lays out lines at at, which has room bytes.
  LineBuilder(char* at, size_t room) : begin_(at), end_(at), line_(at), limit_(at + room) {}

  void Write(std::string_view text) {
    VELTRIX_CHECK(text.size() <= Room());
    if (text.empty()) return;
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
  }
  void WriteSpaces(size_t count) {
    static constexpr char kSixteen[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    VELTRIX_CHECK((count + sizeof kSixteen - 1) / sizeof kSixteen * sizeof kSixteen <= Room());
    for (size_t done = 0; done < count; done += sizeof kSixteen) {
      std::memcpy(end_ + done, kSixteen, sizeof kSixteen);
    }
    end_ += count;
  }
  // The line made to reach column (see SpacesToColumn). A single space is stored alone, so
  // it needs one byte of room, not sixteen.
  void PadToColumn(size_t column) {
    size_t length = LineLength();
    size_t spaces = SpacesToColumn(length, column, length > 0 && end_[-1] == ' ');
    if (spaces == 1) {
      VELTRIX_CHECK(Room() >= 1);
      *end_++ = ' ';
    } else if (spaces > 1) {
      WriteSpaces(spaces);
    }
  }
  void EndLine() {
    VELTRIX_CHECK(Room() >= 2);
    end_[0] = '\r';
    end_[1] = '\n';
    end_ += 2;
    line_ = end_;
  }

  size_t LineLength() const { return static_cast<size_t>(end_ - line_); }
  // Everything laid out so far.
  size_t size() const { return static_cast<size_t>(end_ - begin_); }
  std::string_view text() const { return std::string_view(begin_, size()); }

 private:
  size_t Room() const { return static_cast<size_t>(limit_ - end_); }

  char* begin_;
  char* end_;
  char* line_;   // start of the line being laid out
  char* limit_;  // end of the room
};

// Writes the whole lines that layout(LineBuilder&) lays out, at most room bytes of them
// without the slack, straight into out's buffer where they fit, else through a buffer of
// their own.
template <typename Layout>
void WriteLaidOutLines(LineWriter& out, size_t room, Layout&& layout) {
  const size_t estimate = room;
  room += LineBuilder::kSlack;
  if (char* at = out.ReserveLines(room)) {
    LineBuilder b(at, room);
    layout(b);
    VELTRIX_CHECK(b.size() <= estimate);
    out.CommitLines(b.size());
    return;
  }
  std::string lines(room, ' ');
  LineBuilder b(lines.data(), room);
  layout(b);
  VELTRIX_CHECK(b.size() <= estimate);
  out.WriteLines(b.text());
}

}  // namespace veltrix
