// ascii.h - letter case of ASCII letters (every other byte as it is) and the trimming of
// spaces and blanks: the text routines every room uses.

#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace veltrix {

inline char UpperAsciiChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char LowerAsciiChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII-only upper case; every other byte stays as it is.
inline std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAsciiChar(c);
  return upper;
}
// ASCII-only lower case; every other byte stays as it is.
inline std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAsciiChar(c);
  return lower;
}
// True when UpperAscii(text) == upper, without making the upper-cased copy.
inline bool EqualsUpperAscii(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (UpperAsciiChar(text[i]) != upper[i]) return false;
  }
  return true;
}

// True when a and b are the same text in any ASCII letter case.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAsciiChar(a[i]) != UpperAsciiChar(b[i])) return false;
  }
  return true;
}

// text without leading and trailing spaces (the space character only). Every kernel line
// passes through these, so they are defined in this header, where the compiler can inline them.
// The spaces before a field vary from line to line, so a loop that stops at the first other
// character would guess its end wrong on most lines: eight characters are read as one word,
// and the first that is no space is where its lowest non-zero byte lies.
inline std::string_view TrimLeadingSpaces(std::string_view text) {
  size_t first = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kEightSpaces = 0x2020202020202020u;
    for (; first + sizeof(uint64_t) <= text.size(); first += sizeof(uint64_t)) {
      uint64_t word;
      std::memcpy(&word, text.data() + first, sizeof word);
      const uint64_t others = word ^ kEightSpaces;  // a zero byte for each space
      if (others != 0)
        return text.substr(first + static_cast<size_t>(std::countr_zero(others)) / 8);
    }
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
