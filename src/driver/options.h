// options.h - the option test and the number text used in messages and generated text.

#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ascii.h"
#include "run_context.h"

namespace veltrix {

// True when "/" + name occurs anywhere in ctx.Options: a plain, case-sensitive substring
// search, so a longer option that begins with name counts too (/LOGALL satisfies LOG).
bool HasOption(const RunContext& ctx, std::string_view name);

// Decimal digits of n, "-" in front of a negative number, never a blank.
std::string NumberText(int32_t n);

// ASCII-only upper case; every other byte stays as it is.
std::string UpperAscii(std::string_view text);
// True when UpperAscii(text) == upper, without making the upper-cased copy.
inline bool EqualsUpperAscii(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (UpperAsciiChar(text[i]) != upper[i]) return false;
  }
  return true;
}

// text without leading and trailing spaces (the space character only). Every kernel line
// passes through these, so they are defined here, where the compiler can inline them.
inline std::string_view TrimLeadingSpaces(std::string_view text) {
  // Assembly lines begin with up to sixteen spaces: eight are compared at once.
  constexpr uint64_t kEightSpaces = 0x2020202020202020ull;
  size_t first = 0;
  while (text.size() - first >= sizeof kEightSpaces) {
    uint64_t eight;
    std::memcpy(&eight, text.data() + first, sizeof eight);
    if (eight != kEightSpaces) break;
    first += sizeof eight;
  }
  while (first < text.size() && text[first] == ' ') ++first;
  return text.substr(first);
}
inline std::string_view TrimTrailingSpaces(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}
inline std::string_view TrimSpaces(std::string_view text) {
  return TrimTrailingSpaces(TrimLeadingSpaces(text));
}

// In a kernel template a tab counts as a space wherever blanks separate or end things.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// text without leading or trailing blanks (spaces and tabs).
inline std::string_view TrimLeadingBlanks(std::string_view text) {
  text = TrimLeadingSpaces(text);
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  return text.substr(first);
}
inline std::string_view TrimTrailingBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return text.substr(0, end);
}

}  // namespace veltrix
