// map_messages.h - a compiler's messages about the program, turned to the lines they came from.

#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "host/files.h"
#include "veltrix/line_map.h"

namespace veltrix {

// line (without its line end) with each position in the program turned into the position it
// came from, in the same form: PROGRAM(L:C) and PROGRAM(L), PROGRAM:L:C: and PROGRAM:L:, the
// name with or without a directory before it. The column stays where the line was copied as
// written, else it is 1. Every other byte stays as it is.
std::string MapMessageLine(const LineMap& map, std::string_view program, std::string_view line);

// Copies in to out, each line mapped and handed on as soon as it is complete, with its line
// end as it came; a last line without one is mapped too. False when out could not be written.
bool MapMessages(const LineMap& map, std::string_view program, std::FILE* in, std::FILE* out);

// The mode --map-messages=map_file: reads the map, then maps standard input to standard
// output. Returns the exit status: 0 after the last line, 1 when the map cannot be read or is
// none ("Cannot open " + map_file, "Not a line map: " + map_file on standard error) or
// standard output could not be written.
int RunMapMessages(Host& host, std::string_view map_file, std::FILE* in, std::FILE* out);

}  // namespace veltrix
