// console.cpp - the console: messages on standard output, one warning channel on standard error.

#include "host/console.h"

namespace veltrix {

Console::Console() : out_(stdout), err_(stderr) {}

Console::Console(Capture) {}

void Console::Line(std::string_view text) {
  if (holding_) {
    held_.append(text).append("\r\n");
    return;
  }
  out_.WriteLine(text);
}

std::string Console::TakeHeld() {
  holding_ = false;
  std::string lines;
  lines.swap(held_);
  return lines;
}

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
