// listing_writer.h - writes the linked program as the source listing that veltrix reads.

#pragma once

#include <string>
#include <string_view>

#include "as/link/link.h"
#include "host/line_writer.h"

namespace veltrix::as {

// The longest label a data line can carry: the label and its ":" end before the kind field.
// See Note [listing labels].
constexpr size_t kDataLabelMax = 6;

// Writes the listing: heading, VER line, OPC lines, the image segment by segment, END, and the
// symbol table. name is the listing's own file name for its heading.
void WriteListing(const Program& program, std::string_view name, LineWriter& out);

// The label a data line shows for a variable: the name when it fits, else its first
// kDataLabelMax - 1 characters and "~".
std::string DataLabel(std::string_view name);

}  // namespace veltrix::as
