// fault_place.cpp - the C line whose code holds an image address, read from the listing.

#include "cc/fault_place.h"

#include "base/listing_columns.h"

namespace veltrix {
namespace {

constexpr std::string_view kCodeOf = "; code of ";

// The value of a hexadecimal address field, or -1 when text is none.
int64_t HexValue(std::string_view text) {
  if (text.empty()) return -1;
  int64_t value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The number of a C line "; N: TEXT" in the source column, or 0.
int CLineNumber(std::string_view source) {
  if (!source.starts_with("; ")) return 0;
  size_t i = 2;
  int number = 0;
  while (i < source.size() && source[i] >= '0' && source[i] <= '9') {
    number = number * 10 + (source[i] - '0');
    ++i;
  }
  return i > 2 && i < source.size() && source[i] == ':' ? number : 0;
}

}  // namespace

FaultPlace FindFaultPlace(std::string_view listing, uint32_t address,
                          const std::map<std::string, std::string>& sources) {
  std::string file;
  int line = 0;
  bool matched = false;
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string_view::npos) end = listing.size();
    std::string_view text = listing.substr(start, end - start);
    start = end + 1;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const size_t source_at = listing::kSourceColumn - 1;
    const std::string_view source = text.size() > source_at ? text.substr(source_at) : "";
    const int number = CLineNumber(source);
    if (matched) {
      // The first code of a file comes before its C lines: the last of those that follow
      // it is the function's own line.
      if (number == 0) break;
      line = number;
      continue;
    }
    if (source.starts_with(kCodeOf)) {
      const std::string input(source.substr(kCodeOf.size()));
      const auto found = sources.find(input);
      file = found == sources.end() ? input : found->second;
      line = 0;
      continue;
    }
    if (number > 0) {
      line = number;
      continue;
    }
    const std::string_view field = text.substr(0, listing::kAddressDigits);
    if (field.size() == listing::kAddressDigits && HexValue(field) == int64_t{address}) {
      matched = true;
      if (line > 0) break;
    }
  }
  if (!matched || line == 0 || file.empty()) return {};
  return {file, line};
}

}  // namespace veltrix
