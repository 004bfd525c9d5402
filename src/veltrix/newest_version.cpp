// newest_version.cpp - the newest numbered version of a file: BASE_NNN.Spin.

#include "veltrix/newest_version.h"

#include <vector>

namespace veltrix {
namespace {

// A version is three characters, one per digit; "?" is a digit not yet decided.
constexpr size_t kVersionDigits = 3;
constexpr std::string_view kSpinExtension = ".Spin";

// True when a name of names matches pattern. See Note [file lookup].
bool AnyMatches(const std::vector<std::string>& names, std::string_view pattern) {
  for (const std::string& name : names) {
    if (NameMatches(pattern, name)) return true;
  }
  return false;
}

// Decides the version digit at position, highest digit first, keeping the digits before it.
// Once a digit has a match the result comes from the files with that digit, or is the
// fallback: the search never goes back to try a lower digit. The patterns are tried on one
// reading of the directory, names.
std::string FindVersionFrom(const std::vector<std::string>& names, std::string_view base,
                            std::string* pattern, size_t position) {
  for (char digit = '9'; digit >= '0'; --digit) {
    (*pattern)[position] = digit;
    std::string name = std::string(base) + "_" + *pattern;
    if (!AnyMatches(names, name + std::string(kSpinExtension))) continue;
    if (position + 1 == kVersionDigits) return name;
    return FindVersionFrom(names, base, pattern, position + 1);
  }
  if (AnyMatches(names, std::string(base) + std::string(kSpinExtension))) return std::string(base);
  return {};
}

}  // namespace

std::string FindNewestVersion(const Host& host, std::string_view base) {
  std::string pattern(kVersionDigits, '?');
  return FindVersionFrom(host.FileNames(), base, &pattern, 0);
}

}  // namespace veltrix
