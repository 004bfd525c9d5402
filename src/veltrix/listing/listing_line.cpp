// listing_line.cpp - the fixed-column fields of a source listing line.

#include "veltrix/listing/listing_line.h"

namespace veltrix {
namespace {
constexpr size_t kDirectiveFirst = 33;
constexpr size_t kDirectiveLast = 36;
// An end line that stops right after its directive: "END" in columns 33 to 35.
constexpr size_t kShortEndLineLength = 35;

}  // namespace

int32_t DataItemSize(std::string_view line) {
  std::string_view directive = Columns(line, kDirectiveFirst, kDirectiveLast);
  if (directive == "BYTE") return 1;
  if (directive == "WORD") return 2;
  if (directive == "LONG") return 4;
  return 0;
}

bool IsEndLine(std::string_view line) {
  std::string_view kind = KindField(line);
  return kind == " END " || (line.size() == kShortEndLineLength && kind == " END");
}

}  // namespace veltrix
