// line_map.h - where each line of the output program came from, and the map file that says it.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix {

// Note [line map]
// The map says, for every line of the output program, the file and the line of it that the
// line came from: a kernel template line (a kept line, an instruction, a label, or the INSERT
// line of a generated block) or a listing line (a line of the bytecode image). Lines count
// each file's own lines from 1. A record covers a run of output lines: each from the next line
// of one file (step 1), or all from one line (step 0, as the lines of a generated block are).
// A line copied as written keeps its columns; a line laid out in the program's own columns
// does not, and a column in it counts as column 1.
//
// The file, every line ended by CR LF:
//   VELTRIX-LINE-MAP 1 PROGRAM
//   FILE N NAME                        (one per file, numbered from 1)
//   FIRST COUNT N LINE STEP COLUMNS    (one per record, in output order)
// FIRST is the record's first output line, COUNT its lines, N the file, LINE the line of the
// first, STEP 1 or 0, COLUMNS "keep" or "1". The records cover the program from line 1 to its
// end, without a gap. Names are written as they are and run to the end of their line.

inline constexpr std::string_view kLineMapHeader = "VELTRIX-LINE-MAP 1 ";

// Where the next output lines come from.
struct LineOrigin {
  int32_t file = 0;  // index into LineMap::files()
  int64_t line = 0;  // line of that file, from 1
  bool keeps_columns = false;
};

// One record of the map.
struct LineRun {
  int64_t first = 0;  // first output line, from 1
  int64_t count = 0;
  int32_t file = 0;
  int64_t line = 0;
  int32_t step = 0;  // 1: each output line from the next line; 0: all from line
  bool keeps_columns = false;
};

// The position that an output line came from.
struct MappedLine {
  std::string_view file;
  int64_t line = 0;
  bool keeps_columns = false;
};

class LineMap {
 public:
  // Adds a file that lines come from and returns its index.
  int32_t AddFile(std::string name);
  // From output line first on, each line comes from origin, until the next call. A call for
  // the same first line replaces the one before it: those lines were never written.
  void SetOrigin(int64_t first, LineOrigin origin);
  // Ends the map after output line last (the program's line count).
  void Finish(int64_t last);

  const std::vector<std::string>& files() const { return files_; }
  const std::vector<LineRun>& runs() const { return runs_; }

  // The map file for the program of that name. Empty when a name holds a line end, which the
  // file cannot express.
  std::string Text(std::string_view program) const;
  // Reads a map file; false when text is not one. Sets *program to the program it maps.
  bool Parse(std::string_view text, std::string* program);
  // Where output line came from; none for a line the map does not cover.
  std::optional<MappedLine> Find(int64_t line) const;

 private:
  // Adds the lines of the open origin to the records, joined to the last when they continue it.
  void CloseOrigin(int64_t end);

  std::vector<std::string> files_;
  std::vector<LineRun> runs_;
  LineOrigin open_;
  int64_t open_first_ = 0;  // 0: no origin open
};

}  // namespace veltrix
