// fault_place.h - the C line whose code holds an image address, read from the listing.

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace veltrix {

// Where a fault happened: the C file and line, or an empty file when the listing does not tell.
struct FaultPlace {
  std::string file;
  int line = 0;
};

// Finds the code line at address in listing (the text of a listing written with -g, whose C
// lines stand above their code as "; N: TEXT" and whose code of each input follows a line
// "; code of FILE.asm"). sources turns each FILE.asm into the C file it came from; an input
// that is not in it keeps its name.
FaultPlace FindFaultPlace(std::string_view listing, uint32_t address,
                          const std::map<std::string, std::string>& sources);

}  // namespace veltrix
