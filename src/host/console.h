// console.h - the console: messages on standard output, one warning channel on standard error,
// or every message on standard error in a form that editors read.

#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/line_writer.h"

namespace veltrix {

enum class Severity { kError, kWarning, kNote };

// How messages are written. kPlain: the message text alone, on the channel the message has
// always used. kGnu: "FILE:LINE: SEVERITY: TEXT" on standard error. kMsvc:
// "FILE(LINE) : SEVERITY : TEXT" on standard error, a note written "info".
enum class MessageFormat { kPlain, kGnu, kMsvc };

// Where a plain message goes: standard output, or the console screen (standard error).
enum class PlainChannel { kOut, kScreen };

// The line of one message in format: file (empty for none) and line (0 for none) in front
// of the severity and the text. The plain format is the text alone.
// The msvc form shows code (when not empty) after the severity: "warning VX0101 : TEXT".
std::string FormatMessage(MessageFormat format, Severity severity, std::string_view file,
                          int64_t line, std::string_view text, std::string_view code = {});

// The code of a message with this text, for the msvc form; the program gives its own.
using MessageCodeOf = std::string_view (*)(std::string_view text);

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
  // Bytes on standard output as they are, no line end added, handed to the system at once:
  // the output of a filter whose reader waits for each line. False as Flush.
  bool Pass(std::string_view bytes);

  // How Report writes; with quiet, notes are left out.
  void SetMessages(MessageFormat format, bool quiet) {
    format_ = format;
    quiet_ = quiet;
  }
  MessageFormat format() const { return format_; }
  // Where the msvc form finds each message's code; none without.
  void SetCodes(MessageCodeOf code_of) { code_of_ = code_of; }
  // True when the console shows the plain messages and the notes: only then does a run open
  // its console output with an empty line.
  bool chatty() const { return format_ == MessageFormat::kPlain && !quiet_; }

  // One message about file (empty for none) at line (0 for none) in the message format.
  // In the plain format it is text alone on channel. Every warning counts, shown or not.
  void Report(Severity severity, std::string_view file, int64_t line, std::string_view text,
              PlainChannel channel = PlainChannel::kOut);
  // The warnings reported so far.
  int64_t warnings() const { return warnings_; }

  // What was written, for a capturing console.
  const std::string& out() const { return out_.text(); }
  const std::string& err() const { return err_.text(); }

 private:
  LineWriter out_;
  LineWriter err_;
  MessageFormat format_ = MessageFormat::kPlain;
  bool quiet_ = false;
  MessageCodeOf code_of_ = nullptr;
  int64_t warnings_ = 0;
};

}  // namespace veltrix
