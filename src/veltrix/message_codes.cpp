// message_codes.cpp - the stable code of each message, which the msvc form shows after the
// severity ("warning VX0101 : ...") so that editors' matchers of that form take every line.

#include "veltrix/message_codes.h"

namespace veltrix {
namespace {

// Codes are never reused: VX00nn errors, VX01nn warnings, VX02nn notes. A new message gets
// the next free code of its kind, and the manual page lists it.
constexpr MessageCodeEntry kCodes[] = {
    {"VX0001", "Cannot find ", "error"},
    {"VX0002", "Cannot open ", "error"},
    {"VX0003", "Cannot write ", "error"},
    {"VX0004", "Cannot compile ", "error"},
    {"VX0005", "Cannot find kernel '", "error"},
    {"VX0006", "No /KERNEL: filename specified", "error"},
    {"VX0007", "Wildcards not allowed in /KERNEL: filename", "error"},
    {"VX0008", "Incorrect use of /KERNEL - Needs filename or version", "error"},
    {"VX0009", "File ", "error"},
    {"VX0010", "* not written: warnings are errors", "error"},
    {"VX0011", "Out of memory", "error"},
    {"VX0012", "Interrupted", "error"},
    {"VX0013", "cannot write standard output", "error"},
    {"VX0014", "Not a line map: ", "error"},
    {"VX0015", "cannot read standard input", "error"},
    {"VX0101", "Option ", "warning"},
    {"VX0102", "Missing END in ", "warning"},
    {"VX0103", "Mismatch pc ", "warning"},
    {"VX0104", "Address out of range ", "warning"},
    {"VX0105", "Bad byte field ", "warning"},
    {"VX0106", "JMP via register without # in ", "warning"},
    {"VX0107", "DJNZ with register without # in ", "warning"},
    {"VX0108", "Use of constant using #k_ in ", "warning"},
    {"VX0109", "Suspicious ", "warning"},
    {"VX0110", "Nesting Error in line ", "warning"},
    {"VX0111", "Nesting Error: no END for line ", "warning"},
    {"VX0112", "Case Else not supported", "warning"},
    {"VX0113", "Does not handle INSERT ", "warning"},
    {"VX0114", "Missing Opcode $", "warning"},
    {"VX0115", "* not written: ", "warning"},
    {"VX0116", "Cannot start Q3Rcc.Exe", "warning"},
    {"VX0117", "Q3RCC wrote no ", "warning"},
    {"VX0118", "Q3RCC ended by signal ", "warning"},
    {"VX0119", "Q3RCC failed with exit status ", "warning"},
    {"VX0120", "No routine ", "warning"},
    {"VX0121", "Cannot find Q3Rcc.Exe", "warning"},
    {"VX0122", "Code lines after this line are left out: ", "warning"},
    {"VX0201", "Defaulting to ", "note"},
    {"VX0202", "Unused  Opcode $", "note"},
    {"VX0203", "Cannot find Lcc.Exe", "note"},
    {"VX0204", "Cannot find Q3Cpp.Exe", "note"},
    {"VX0205", "A \"/\" starts the options", "note"},
    {"VX0206", "Flags go before the name", "note"},
    {"VX0207", "Usage: veltrix ", "note"},
    {"VX0208", "veltrix --help shows ", "note"},
};

// The length of the fixed text of entry when text matches it, else 0. An entry that begins
// with "*" is matched only when the fixed text begins within text (after_start).
size_t MatchLength(const MessageCodeEntry& entry, std::string_view text, bool after_start) {
  std::string_view fixed = entry.text;
  if (fixed.starts_with('*') != after_start) return 0;
  if (!after_start) return text.starts_with(fixed) ? fixed.size() : 0;
  fixed.remove_prefix(1);
  const size_t at = text.find(fixed);
  return at != std::string_view::npos && at > 0 ? fixed.size() : 0;
}

}  // namespace

std::span<const MessageCodeEntry> MessageCodeTable() { return kCodes; }

std::string_view MessageCode(std::string_view text) {
  // A message's own words come first, so a fixed text inside a quoted listing line never
  // decides; only a message that begins with a name is matched further in.
  for (const bool after_start : {false, true}) {
    std::string_view code;
    size_t best = 0;
    for (const MessageCodeEntry& entry : kCodes) {
      const size_t length = MatchLength(entry, text, after_start);
      if (length > best) {
        best = length;
        code = entry.code;
      }
    }
    if (best > 0) return code;
  }
  return kUnlistedCode;
}

}  // namespace veltrix
