// map_messages.h - a compiler's messages about the program, turned to the lines they came from.

#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/error.h"
#include "host/console.h"
#include "host/files.h"
#include "veltrix/line_map.h"

namespace veltrix {

// line (without its line end) with each position in the program turned into the position it
// came from, in the same form: PROGRAM(L:C) and PROGRAM(L), PROGRAM:L:C: and PROGRAM:L:, the
// name with or without a directory before it. The column stays where the line was copied as
// written, else it is 1. Every other byte stays as it is.
std::string MapMessageLine(const LineMap& map, std::string_view program, std::string_view line);

// How much of a line that has not ended MapMessages holds before it maps what it can of it.
inline constexpr size_t kMessageBytesHeld = size_t{1} << 16;

// Copies in to console's standard output, each line mapped as MapMessageLine maps it and
// handed on as soon as it is complete, with its line end as it came; a last line without one
// is mapped too. A line longer than held is mapped and handed on in parts as it comes, with
// the same result, so what is held stays below held and a position's length. False at the
// first write that fails (err->text empty: the console has the failure) or when in cannot be
// read (the message in err->text).
bool MapMessages(const LineMap& map, std::string_view program, std::FILE* in, Console& console,
                 Error* err, size_t held = kMessageBytesHeld);

// Reads the line map in the file that matches map_file, found as every input of a run is (a
// map in another folder is found in that folder as an input is in the run's).
// False, with "Cannot open " + map_file or "Not a line map: " + map_file in *err, when it
// cannot be read or is none.
bool ReadLineMap(Host& host, std::string_view map_file, LineMap* map, std::string* program,
                 Error* err);

// The mode --map-messages=map_file: reads the map, then maps in to standard output. Returns
// the exit status: 0 after the last line; 1, with the message on standard error in the
// console's format, when the map cannot be read or is none, in cannot be read ("cannot read
// standard input") or memory runs out ("Out of memory"); 1 as soon as standard output cannot
// be written, which the caller says when it flushes the console.
int RunMapMessages(Host& host, std::string_view map_file, std::FILE* in);

}  // namespace veltrix
