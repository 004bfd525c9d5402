// line_reader.h - reads a text file line by line, in large blocks, without the line ends.

#pragma once

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace veltrix {

// Note [text file lines]
// CR LF, LF and a lone CR each end a line. A last line without a line end is still a line.
// A Ctrl-Z (0x1A) where a line would begin ends the file. Every other byte, NUL included,
// belongs to its line unchanged.

// Takes the stream buffer from file, which must not have been read or written yet: every
// block a LineReader asks for then takes one read of the file, where a buffered stream would
// read most of it directly and the rest through its buffer, in a second read.
inline void ReadWithoutStreamBuffer(std::FILE* file) { std::setvbuf(file, nullptr, _IONBF, 0); }

// Yields the lines of a file or of a text in memory. See Note [text file lines].
class LineReader {
 public:
  // The size of the first read. A block this size stays in the processor's cache, and the
  // buffer only grows for a line that does not fit into it.
  static constexpr size_t kBlockSize = 1 << 16;

  // Reads from an open file; the reader does not close it. The reader reads in blocks of its
  // own, so a file opened for it alone is best read without the stream's buffer (see
  // ReadWithoutStreamBuffer).
  explicit LineReader(std::FILE* file);
  // Reads from an open file whose first bytes, head, were read from it already.
  LineReader(std::FILE* file, std::string_view head);
  // Reads from text, which must outlive the reader.
  explicit LineReader(std::string_view text);

  // Sets *line to the next line and returns true, or returns false at the end of the file.
  // The view stays valid until the next call. Every line of both inputs passes through here:
  // a line that lies in the buffer together with the byte behind its end is taken inline.
  bool Next(std::string_view* line) {
    if (begin_ < end_ && data_[begin_] != kCtrlZ && !finished_) {
      const size_t stop = FindLineEnd(data_, begin_, end_);
      if (end_ - stop >= 2) {
        const size_t skip = data_[stop] == '\r' && data_[stop + 1] == '\n' ? 2 : 1;
        *line = std::string_view(data_ + begin_, stop - begin_);
        begin_ = stop + skip;
        return true;
      }
    }
    return NextAtBlockEnd(line);
  }

  // True when reading the file failed before its end.
  bool failed() const { return failed_; }

 private:
  static constexpr char kCtrlZ = 0x1A;

  // Offset of the first CR or LF in data from `from` up to `end`, or end when there is none.
  static size_t FindLineEnd(const char* data, size_t from, size_t end) {
    size_t at = from;
#if defined(__SSE2__) || defined(_M_X64)
    // One pass looks for both bytes, 16 bytes a step.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - at >= sizeof(__m128i); at += sizeof(__m128i)) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
      const auto marks = static_cast<unsigned>(_mm_movemask_epi8(hits));
      if (marks != 0) return at + static_cast<size_t>(std::countr_zero(marks));
    }
#endif
    const char* stop =
        std::find_if(data + at, data + end, [](char c) { return c == '\n' || c == '\r'; });
    return static_cast<size_t>(stop - data);
  }
  // Next for every other case: the buffer is empty or ends within the line or its line end,
  // or the file has ended.
  bool NextAtBlockEnd(std::string_view* line);
  // Reads more of the file behind the unread part of the buffer; false at the end.
  bool Fill();

  std::FILE* file_ = nullptr;
  // Blocks are read into memory that is not cleared first: a larger buffer costs only the
  // pages that a file fills.
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  const char* data_ = nullptr;  // buffer_'s bytes, or the caller's text
  size_t begin_ = 0;            // start of the unread part of data_
  size_t end_ = 0;              // end of what data_ holds
  bool at_end_ = false;         // nothing more can be read from the file
  bool finished_ = false;       // a Ctrl-Z ended the file
  bool failed_ = false;
};

}  // namespace veltrix
