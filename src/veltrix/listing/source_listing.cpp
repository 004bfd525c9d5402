// source_listing.cpp - reads the source listing into the opcode and code-line tables.

#include "veltrix/listing/source_listing.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "base/numbers.h"
#include "veltrix/listing/listing_image.h"
#include "veltrix/listing/listing_line.h"
#include "veltrix/messages.h"
#include "veltrix/options.h"

namespace veltrix {
namespace {
// A labelled data line with its source text is seldom shorter than this.
constexpr size_t kBytesPerDataLine = 32;

// Stores the name of an opcode line under its number, unless the name holds a space: a name
// that does not start in its column, or one followed by a comment, is no name.
// line_number is the line's place in the listing, kept in OpcodeLines beside the name.
void ReadOpcodeLine(RunContext& ctx, std::string_view line, int32_t line_number) {
  std::string_view name = TrimTrailingSpaces(OperandText(line));
  if (name.find(' ') != std::string_view::npos) return;
  const auto number = static_cast<size_t>(HexValue(FirstByteField(line)) & kLastOpcode);
  ctx.OpcodeLines[number] = line_number;
  std::string& stored = ctx.OpcodeNames[number];
  stored.assign(name);
  // Only the first dot becomes "_"; further dots stay.
  size_t dot = stored.find('.');
  if (dot != std::string::npos) stored[dot] = '_';
}

// Adds a labelled data line of that kind to CodeLines; a line without a label defines nothing.
void ReadDataLine(RunContext& ctx, std::string_view line, ListingLineKind kind) {
  if (Columns(line, listing::kLabelColumn, listing::kLabelColumn) == " ") return;
  std::string_view source = SourceText(line);
  size_t colon = source.find(':');
  // A label without its ":" is not expected; then the whole source text is the label.
  std::string_view label =
      colon == std::string_view::npos ? TrimTrailingSpaces(source) : source.substr(0, colon);
  CodeLine code_line;
  code_line.label = ctx.Texts.Add(label);
  code_line.address = HexValue(AddressText(line));
  code_line.size = DataItemSize(kind);
  ctx.CodeLines.push_back(code_line);
}
}  // namespace

bool ReadSourceListing(RunContext& ctx, Error* err) {
  FileHandle file;
  if (OpenSourceListing(ctx, &file) && ReadSourceListing(ctx, file.get())) return true;
  const std::string listing = ctx.SourceName + ".Lst";
  *err = {"Cannot open " + listing, listing};
  return false;
}

bool OpenSourceListing(const RunContext& ctx, FileHandle* file) {
  if (ctx.host.OpenForReading(ctx.SourceName + ".Lst", file) != Host::OpenResult::kOpened) {
    return false;
  }
  ReadWithoutStreamBuffer(file->get());
  return true;
}

bool ReadSourceListing(RunContext& ctx, std::FILE* file) {
  LineReader reader(file);
  ReadSourceListing(ctx, reader, FileSize(file));
  return !reader.failed();
}

void ReadSourceListing(RunContext& ctx, LineReader& reader, uint64_t listing_bytes) {
  ctx.OpcodeNames.fill(std::string());
  ctx.OpcodeLines.fill(0);
  ctx.CodeLines.clear();
  // Room for a labelled data line in every kBytesPerDataLine bytes of the listing, made at
  // once: the table is not copied as it grows, and only the pages that it fills are taken.
  ctx.CodeLines.reserve(static_cast<size_t>(std::min<uint64_t>(listing_bytes, SIZE_MAX)) /
                        kBytesPerDataLine);
  // Flags are appended behind the command-line options, so they never change this answer.
  const bool batch = HasOption(ctx, "BATCH");
  ListingImageReader image(ctx.Listing, listing_bytes);
  // The tables end at the end line; the image and the version may go on behind it, so the
  // whole file is read. See Note [kept listing].
  bool tables_done = false;
  std::string_view line;
  while (reader.Next(&line)) {
    // Each line is classified once; its kind serves the image and the tables.
    const ListingLineKind kind = ClassifyListingLine(line);
    image.Keep(line, kind);
    if (tables_done) {
      if (image.done()) break;
      continue;
    }
    switch (kind) {
      case ListingLineKind::kFlag: {
        if (!batch) break;
        // Appended as written: case kept, inner spaces kept; an empty flag adds nothing.
        std::string_view flag = TrimSpaces(OperandText(line));
        if (flag.empty()) break;
        ctx.Options += '/';
        ctx.Options += flag;
        break;
      }
      case ListingLineKind::kOpcode:
        ReadOpcodeLine(ctx, line, image.line_number());
        break;
      case ListingLineKind::kByte:
      case ListingLineKind::kWord:
      case ListingLineKind::kLong:
        ReadDataLine(ctx, line, kind);
        break;
      case ListingLineKind::kEnd:
        tables_done = true;
        break;
      case ListingLineKind::kOther:
      case ListingLineKind::kVersion:
        break;
    }
  }
  ctx.ListingEndSeen = tables_done;
  if (ctx.Listing.StoppedAtLine > 0) {
    ReportAtListing(ctx, Severity::kWarning, ctx.Listing.StoppedAtLine,
                    "Code lines after this line are left out: " + ctx.Listing.StoppedLine);
  }
  // Opcode 0 never counts: MaxOpcode is 0 when only opcode 0, or nothing, is named.
  ctx.MaxOpcode = kLastOpcode;
  while (ctx.MaxOpcode > 0 && ctx.OpcodeNames[ctx.MaxOpcode].empty()) --ctx.MaxOpcode;
}

}  // namespace veltrix
