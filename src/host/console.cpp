// console.cpp - the console: messages on standard output, one warning channel on standard error,
// or every message on standard error in a form that editors read.

#include "host/console.h"

namespace veltrix {
namespace {

// The place of a message about no file.
constexpr std::string_view kProgramName = "veltrix";

std::string_view SeverityWord(MessageFormat format, Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      // The word the matchers of the msvc form know.
      return format == MessageFormat::kMsvc ? "info" : "note";
  }
  return "error";
}

}  // namespace

std::string FormatMessage(MessageFormat format, Severity severity, std::string_view file,
                          int64_t line, std::string_view text, std::string_view code) {
  if (format == MessageFormat::kPlain) return std::string(text);
  const bool gnu = format == MessageFormat::kGnu;
  std::string message(file.empty() ? kProgramName : file);
  // A line belongs to a file; without one there is none to name.
  if (line > 0 && !file.empty()) {
    message += gnu ? ":" : "(";
    message += std::to_string(line);
    if (!gnu) message += ')';
  }
  message += gnu ? ": " : " : ";
  message += SeverityWord(format, severity);
  if (!gnu && !code.empty()) {
    message += ' ';
    message += code;
  }
  message += gnu ? ": " : " : ";
  message += text;
  return message;
}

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

bool Console::Pass(std::string_view bytes) {
  out_.Write(bytes);
  return out_.Flush();
}

void Console::Report(Severity severity, std::string_view file, int64_t line, std::string_view text,
                     PlainChannel channel) {
  if (severity == Severity::kWarning) ++warnings_;
  if (severity == Severity::kNote && quiet_) return;
  if (format_ == MessageFormat::kPlain) {
    if (channel == PlainChannel::kScreen) {
      Screen(text);
    } else {
      Line(text);
    }
    return;
  }
  const std::string_view code = code_of_ == nullptr ? std::string_view() : code_of_(text);
  Screen(FormatMessage(format_, severity, file, line, text, code));
}

}  // namespace veltrix
