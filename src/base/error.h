// error.h - what a step that failed says, and where.

#pragma once

#include <cstdint>
#include <string>

namespace veltrix {

// A step that can fail returns false and fills the Error its caller passed: the text of the
// message and, where it has one, the file and line it is about. Only a program's driver prints
// it and picks the exit status.
struct Error {
  std::string text;
  std::string file;  // "" when the error has no file
  int32_t line = 0;  // 0 when it has no line
};

}  // namespace veltrix
