// console.h - the console: messages on standard output, one warning channel on standard error.

#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "host/line_writer.h"

namespace veltrix {

// Every console line ends with CR LF. Standard output is buffered and flushed when the run
// ends, before a child process starts and before anything goes to standard error, so the
// two channels keep their order on a terminal.
class Console {
 public:
  // The real console: standard output and standard error.
  Console();
  // A console that keeps its lines in memory, for tests.
  struct Capture {};
  explicit Console(Capture);

  // One line on standard output.
  void Line(std::string_view text);
  // One line on the console screen (standard error).
  void Screen(std::string_view text);
  // Hands both channels to the system. False when any text for standard output could not be
  // written, now or before.
  bool Flush();

  // What was written, for a capturing console.
  const std::string& out() const { return out_.text(); }
  const std::string& err() const { return err_.text(); }

 private:
  LineWriter out_;
  LineWriter err_;
};

}  // namespace veltrix
