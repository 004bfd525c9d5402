// console.cpp - the console: messages on standard output, one warning channel on standard error.

#include "host/console.h"

namespace veltrix {

Console::Console() : out_(stdout), err_(stderr) {}

Console::Console(Capture) {}

void Console::Line(std::string_view text) { out_.WriteLine(text); }

void Console::Screen(std::string_view text) {
  out_.Flush();
  err_.WriteLine(text);
  err_.Flush();
}

void Console::Flush() {
  out_.Flush();
  err_.Flush();
}

}  // namespace veltrix
