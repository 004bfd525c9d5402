// unit.cpp - the places of a unit's statements in messages.

#include "as/unit.h"

#include <string>
#include <utility>

namespace veltrix::as {

// Builds message text for a unit: quotes names, and places an error at its C source line when one
// is known, else at the unit file's own line.
std::string Quoted(std::string_view name) {
  std::string text;
  text.reserve(name.size() + 2);
  text += '\'';
  text += name;
  text += '\'';
  return text;
}

void ErrorAt(const Unit& unit, const Place& place, std::string text, Error* err) {
  err->text = std::move(text);
  // c_file is an index, so 0 is a valid file, while a c_line of 0 counts as none.
  if (place.c_file >= 0 && place.c_line > 0) {
    err->file = unit.c_files[static_cast<size_t>(place.c_file)];
    err->line = place.c_line;
    err->text += " (" + unit.file + ":" + std::to_string(place.line) + ")";
    return;
  }
  err->file = unit.file;
  err->line = place.line;
}

}  // namespace veltrix::as
