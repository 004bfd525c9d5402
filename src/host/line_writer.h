// line_writer.h - buffered output of whole lines, each ended by CR LF.

#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace veltrix {

// Collects lines in a large buffer and hands it to the file in big writes; it never flushes
// per line. Without a file the lines stay in memory (text()), which is what tests read.
class LineWriter {
 public:
  LineWriter() = default;
  // Writes to an open file; the writer does not close it.
  explicit LineWriter(std::FILE* file) : file_(file) {}
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;
  ~LineWriter() { Flush(); }

  // Adds text to the line being written.
  void Write(std::string_view text);
  // Ends the line being written with CR LF.
  void EndLine();
  void WriteLine(std::string_view line) {
    Write(line);
    EndLine();
  }

  // True when the last line ended was empty: an empty line must not follow. False before the
  // first line. See Note [blank line rule].
  bool BlankPending() const { return blank_pending_; }
  void SetBlankPending(bool pending) { blank_pending_ = pending; }

  // Hands the buffer to the file. Returns false when any write so far failed.
  bool Flush();
  bool failed() const { return failed_; }

  // Everything written, when there is no file.
  const std::string& text() const { return buffer_; }

 private:
  // Adds text to the buffer, handing the buffer to the file first when text would not fit.
  void Append(std::string_view text);

  std::FILE* file_ = nullptr;
  std::string buffer_;
  bool line_started_ = false;
  bool blank_pending_ = false;
  bool failed_ = false;
};

}  // namespace veltrix
