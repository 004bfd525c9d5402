// program_writer.h - writes the lines of the output program, each with the place it comes from.

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/line_writer.h"
#include "veltrix/columns.h"
#include "veltrix/line_map.h"
#include "veltrix/run_context.h"

namespace veltrix {

// Where a line of the program comes from: a template line (counted from the marker, as
// LineNumber is), a listing line, the generated block being written, whose lines all come
// from its INSERT line, or the empty first or last line of the program, which stands for the
// first or last template line. keeps_columns: a template line copied as written. See Note
// [line map].
struct LineSource {
  enum class Kind : uint8_t { kTemplate, kListing, kBlock, kProgramEdge };
  Kind kind = Kind::kBlock;
  int64_t line = 0;
  bool keeps_columns = false;

  bool operator==(const LineSource&) const = default;
};
inline LineSource FromTemplate(int32_t line, bool keeps_columns = false) {
  return {LineSource::Kind::kTemplate, line, keeps_columns};
}
inline LineSource FromListing(int64_t line) { return {LineSource::Kind::kListing, line, false}; }
inline constexpr LineSource kFromBlock{};
inline LineSource FromProgramEdge(int32_t line) {
  return {LineSource::Kind::kProgramEdge, line, false};
}

// Note [program lines carry their source]
// Every line of the output program is ended by ProgramWriter::EndLine, which takes the line's
// source; with a line map the writer records it there. Lines in a row from the same source
// (kind and line) make one record of the map, so a block's lines, an instruction that takes
// two lines and the filler before an image line need no more than their source. Sources of
// different kinds stay apart even where they name the same template line.

// The writer of the output program over a LineWriter: texts go on the line being written, and
// a line ends with its source.
class ProgramWriter {
 public:
  // Writes into a LineWriter of its own, in memory (text()), without a map.
  ProgramWriter();
  // Writes into out, without a map.
  explicit ProgramWriter(LineWriter& out);
  // Writes into out and, when the run writes a line map, records each line's source there.
  ProgramWriter(LineWriter& out, const RunContext& ctx);
  ProgramWriter(const ProgramWriter&) = delete;
  ProgramWriter& operator=(const ProgramWriter&) = delete;

  void Write(std::string_view text) { out_.Write(text); }
  void WriteSpaces(size_t count) { out_.WriteSpaces(count); }
  // Room for at most most bytes of the line being written, laid out in place; see
  // LineWriter::Reserve.
  char* Reserve(size_t most) { return out_.Reserve(most); }
  void Commit(const char* end) { out_.Commit(end); }
  // Ends the line being written; it comes from from.
  void EndLine(LineSource from) {
    if (map_ != nullptr) Record(from);
    out_.EndLine();
  }
  void WriteLine(std::string_view line, LineSource from) {
    Write(line);
    EndLine(from);
  }
  // An empty line, unless the last line ended was one. See Note [blank line rule].
  void EndBlankLine(LineSource from) {
    if (!BlankPending()) EndLine(from);
  }
  // The lines of kFromBlock come from template line line_number from now on.
  void StartBlock(int32_t line_number) { block_line_ = line_number; }
  // Ends the map with the last line written.
  void Finish() {
    if (map_ != nullptr) map_->Finish(out_.LinesEnded());
  }

  size_t LineLength() const { return out_.LineLength(); }
  bool EndsInSpace() const { return out_.EndsInSpace(); }
  int64_t LinesEnded() const { return out_.LinesEnded(); }
  bool BlankPending() const { return out_.BlankPending(); }
  void SetBlankPending(bool pending) { out_.SetBlankPending(pending); }
  // Everything written, when the LineWriter has no file.
  const std::string& text() const { return out_.text(); }

 private:
  // Starts a record of the map at the line being ended when its source differs from the
  // line's before it.
  void Record(LineSource from);

  std::unique_ptr<LineWriter> own_;  // the writer of ProgramWriter()
  LineWriter& out_;
  LineMap* map_ = nullptr;
  int32_t template_file_ = 0;  // the map's file numbers of the template and the listing
  int32_t listing_file_ = 0;
  int64_t marker_line_ = 0;  // the template's file line of its marker
  int32_t block_line_ = 0;
  LineSource last_;
  bool started_ = false;  // a line was recorded
};

// The column rule for the line that out is writing (see PadToColumn in columns.h).
inline void PadToColumn(int column, ProgramWriter& out) {
  out.WriteSpaces(SpacesToColumn(out.LineLength(), column, out.EndsInSpace()));
}

}  // namespace veltrix
