// directives.cpp - template directives: levels opened and closed on the visibility stack,
// options set, generator mnemonics handed to the parser, and the processing log.

#include "veltrix/kernel/directives.h"

#include <string>

#include "base/ascii.h"
#include "base/numbers.h"
#include "veltrix/emit/instruction_parser.h"
#include "veltrix/messages.h"
#include "veltrix/options.h"

namespace veltrix {
namespace {

// Note [hidden levels still run directives]
// Every directive line is carried out, also inside a hidden level: an END there still closes
// a level and a SET still adds its option. A level opened inside a hidden level is hidden as
// well, because it is either a hidden level or a copy of the hidden one below it.

// Note [log lines stay short]
// Each level opened moves the processing log kLogStep columns to the right, each level closed
// back, and an opening shows the whole stack. Down to kLogDepthShown levels that is what the
// log shows; deeper, a line no longer grows: it stands where a line of that level would, and
// the stack shows its top kLogDepthShown entries and how many more there are. So a template
// nested a hundred thousand levels deep gives a log in proportion to its size.

// Each level opened moves the processing log this far to the right, each level closed back.
constexpr int32_t kLogStep = 8;
// The stack line under an opening stands this far to the right of it.
constexpr int32_t kStackIndent = 4;
// How many levels deep the log indents, and how many stack entries it shows.
constexpr int32_t kLogDepthShown = 32;

// The indentation the log writes for indent: no less than none, no more than that of the
// deepest level shown.
size_t ShownIndent(int32_t indent) {
  if (indent < 0) return 0;
  return static_cast<size_t>(indent < kLogDepthShown * kLogStep ? indent
                                                                : kLogDepthShown * kLogStep);
}

// The text between "<<" and the first ">" behind it, without leading and trailing spaces.
std::string_view DirectiveText(std::string_view line) {
  size_t open = line.find("<<");
  std::string_view text = open == std::string_view::npos ? "" : line.substr(open + 2);
  text = text.substr(0, text.find('>'));
  return TrimSpaces(text);
}

// The text after the first space, upper-cased; the whole text when it holds no space.
std::string Argument(std::string_view text) {
  size_t space = text.find(' ');
  if (space != std::string_view::npos) text = TrimLeadingSpaces(text.substr(space + 1));
  return UpperAscii(text);
}

// One log line: text after indent spaces. See Note [log lines stay short].
void LogLine(RunContext& ctx, size_t indent, std::string_view text) {
  LineWriter& log = *ctx.LogFile;
  log.WriteSpaces(indent);
  log.Write(text);
  log.EndLine();
}

// Logs an opening: its text and, further in, the stack as it now is.
void LogOpening(RunContext& ctx, std::string_view text) {
  if (ctx.LogFile == nullptr) return;
  text = TrimSpaces(text);
  if (!text.empty()) {
    const size_t indent = ShownIndent(ctx.LogIndent);
    LogLine(ctx, indent, text);
    // Down to kLogDepthShown levels the whole stack shows, the mode entry below them included.
    const size_t entries = ctx.HideStack.size();
    const size_t shown = entries <= kLogDepthShown + 1 ? entries : kLogDepthShown;
    LogLine(ctx, indent + kStackIndent, ctx.HideStack.Text(shown));
  }
  ctx.LogIndent += kLogStep;
}

// A visible level (a copy of the top entry) when visible is true, else a hidden level.
void PushLevel(RunContext& ctx, bool visible, std::string_view text) {
  if (visible) {
    PushCopy(ctx, text);
  } else {
    PushHidden(ctx, text);
  }
}

void HandToParser(RunContext& ctx, std::string_view text) {
  std::string line = " ";
  line += text;
  ParseInstructionLine(ctx, line);
}

}  // namespace

void PushHidden(RunContext& ctx, std::string_view text) {
  ctx.HideStack.Push(Level::kHide, ctx.LineNumber);
  LogOpening(ctx, text);
}

void PushCopy(RunContext& ctx, std::string_view text) {
  ctx.HideStack.PushCopy(ctx.LineNumber);
  LogOpening(ctx, text);
}

void PopLevel(RunContext& ctx, std::string_view text) {
  // The mode entry is never closed: a pop that finds no level above it is a nesting error,
  // and the section's lines after it are still kept and parsed.
  const bool nesting_error = ctx.HideStack.size() <= 1;
  if (nesting_error) {
    ReportAtTemplate(ctx, Severity::kWarning, ctx.LineNumber,
                     "Nesting Error in line " + std::to_string(ShownLine(ctx, ctx.LineNumber)));
  }
  if (ctx.LogFile != nullptr) {
    ctx.LogIndent -= kLogStep;
    if (ctx.LogIndent < 0) ctx.LogIndent = 0;
    // The log writes the number with a space on either side.
    if (nesting_error) {
      ctx.LogFile->WriteLine("Nesting Error in line " + NumberText(ctx.LineNumber) + " ");
    }
    text = TrimSpaces(text);
    if (!text.empty()) LogLine(ctx, ShownIndent(ctx.LogIndent), text);
  }
  if (!nesting_error) ctx.HideStack.Pop();
}

void ReportOpenLevels(RunContext& ctx) {
  for (size_t i = 1; i < ctx.HideStack.size(); ++i) {
    const int32_t opening = ctx.HideStack.OpeningLine(i);
    ReportAtTemplate(ctx, Severity::kWarning, opening,
                     "Nesting Error: no END for line " + std::to_string(ShownLine(ctx, opening)));
    if (ctx.LogFile != nullptr) {
      ctx.LogFile->WriteLine("Nesting Error: no END for line " + NumberText(opening));
    }
  }
}

void ProcessDirective(RunContext& ctx, std::string_view line) {
  const std::string_view text = DirectiveText(line);
  const std::string_view word = text.substr(0, 3);
  const std::string argument = Argument(text);
  const bool condition = HasOption(ctx, argument);

  if (word == "IF ") {
    PushLevel(ctx, condition, text);
  } else if (word == "IFN") {
    PushLevel(ctx, !condition, text);
  } else if (word == "OR ") {
    const bool was_hidden = ctx.HideStack.Hidden();
    PopLevel(ctx, "");
    PushLevel(ctx, condition || !was_hidden, text);
  } else if (word == "ELS") {
    const bool was_hidden = ctx.HideStack.Hidden();
    PopLevel(ctx, "");
    PushLevel(ctx, was_hidden, text);
  } else if (word == "END") {
    PopLevel(ctx, text);
  } else if (word == "SEL") {
    // The two plain pushes write nothing to the log; the pop in between logs the SELECT.
    ctx.HideStack.Push(Level::kCase, ctx.LineNumber);
    PopLevel(ctx, text);
    ctx.HideStack.Push(Level::kCase, ctx.LineNumber);
  } else if (word == "CAS") {
    PopLevel(ctx, "");
    if (argument == "ELSE") {
      ReportAtTemplate(ctx, Severity::kWarning, ctx.LineNumber, "Case Else not supported");
    } else {
      PushLevel(ctx, condition, text);
    }
  } else if (word == "SET") {
    if (!condition) ctx.Options += "/" + argument;
  } else if (word == "DEF") {
    PushCopy(ctx, text);
    HandToParser(ctx, text);
  } else if (word == "INS" || word == "REM") {
    // The mnemonic goes in while the enclosing level is on top; the placeholder lines up to
    // the END are then dropped.
    HandToParser(ctx, text);
    PushHidden(ctx, text);
  } else if (word == "FIN") {
    PopLevel(ctx, text);
    HandToParser(ctx, text);
  }
  // LIS and every other word: nothing, not even a message.
}

}  // namespace veltrix
