// unit.cpp - the places of a unit's statements in messages.

#include "as/unit.h"

#include <string>
#include <utility>

namespace veltrix::as {

void ErrorAt(const Unit& unit, const Place& place, bool prefer_c, std::string text, Error* err) {
  err->text = std::move(text);
  if (prefer_c && place.c_file >= 0 && place.c_line > 0) {
    err->file = unit.c_files[static_cast<size_t>(place.c_file)];
    err->line = place.c_line;
    return;
  }
  err->file = unit.file;
  err->line = place.line;
}

}  // namespace veltrix::as
