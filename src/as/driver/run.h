// run.h - one run of veltrix-as: read, link, write the listing.

#pragma once

#include <string>
#include <vector>

#include "host/console.h"

namespace veltrix::as {

// Runs the assembler with the arguments after the program's name and returns the exit status:
// 0 for a listing written, 1 for an error, 2 for a usage error. Messages go to console.
int RunAssembler(Console& console, const std::vector<std::string>& args);

}  // namespace veltrix::as
