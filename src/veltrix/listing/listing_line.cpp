// listing_line.cpp - what kind of line a source listing line is.

#include "veltrix/listing/listing_line.h"

namespace veltrix {

ListingLineKind ClassifyListingLine(std::string_view line) {
  using listing::kShortEndLineLength;
  // Every kind field reaches at least the column before the last of its field.
  if (line.size() < kShortEndLineLength) return ListingLineKind::kOther;
  const std::string_view kind = KindField(line);
  if (kind[0] != ' ') return ListingLineKind::kOther;
  // A kind field of four characters is that of an end line without its last space.
  if (kind.size() < listing::kKindLastColumn - listing::kKindFirstColumn + 1) {
    return kind == " END" ? ListingLineKind::kEnd : ListingLineKind::kOther;
  }
  struct Entry {
    std::string_view field;
    ListingLineKind kind;
  };
  static constexpr Entry kKinds[] = {
      {" FLG ", ListingLineKind::kFlag},    {" OPC ", ListingLineKind::kOpcode},
      {" VER ", ListingLineKind::kVersion}, {" BYTE", ListingLineKind::kByte},
      {" WORD", ListingLineKind::kWord},    {" LONG", ListingLineKind::kLong},
      {" END ", ListingLineKind::kEnd},
  };
  // The directive's first letter tells the kinds apart, so one comparison decides.
  for (const Entry& entry : kKinds) {
    if (entry.field[1] == kind[1])
      return entry.field == kind ? entry.kind : ListingLineKind::kOther;
  }
  return ListingLineKind::kOther;
}

}  // namespace veltrix
