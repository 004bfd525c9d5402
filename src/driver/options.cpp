// options.cpp - the option test and the number text used in messages and generated text.

#include "driver/options.h"

namespace veltrix {

// Searches the run's option text and makes small ASCII texts, none of it dependent on the locale.
// The search tries name after each "/" in turn: with "/ALIGN/LOG" and LOG, the slash at 0 fails
// and the one at 6 matches. An empty name matches at the first slash.
bool HasOption(const RunContext& ctx, std::string_view name) {
  const std::string& options = ctx.Options;
  size_t from = 0;
  for (;;) {
    size_t slash = options.find('/', from);
    if (slash == std::string::npos) return false;
    if (std::string_view(options).substr(slash + 1).starts_with(name)) return true;
    from = slash + 1;
  }
}

std::string NumberText(int32_t n) { return std::to_string(n); }

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string_view TrimLeadingSpaces(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  // For an empty or all-space text first is npos, and substr(npos) would throw.
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimTrailingSpaces(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view TrimSpaces(std::string_view text) {
  return TrimTrailingSpaces(TrimLeadingSpaces(text));
}

}  // namespace veltrix
