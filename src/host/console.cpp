// console.cpp - the console: messages on standard output, one warning channel on standard error.

#include "host/console.h"

namespace veltrix {

Console::Console() : out_(stdout), err_(stderr) {
  out_.DropWhenClosed();
  err_.DropWhenClosed();
}

Console::Console(Capture) {}

void Console::Line(std::string_view text) { out_.WriteLine(text); }

void Console::Screen(std::string_view text) {
  out_.Flush();
  err_.WriteLine(text);
  err_.Flush();
}

bool Console::Flush() {
  bool out_written = out_.Flush();
  err_.Flush();
  return out_written;
}

}  // namespace veltrix
