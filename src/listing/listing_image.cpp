// listing_image.cpp - keeps, from the listing's one reading, what the bytecode image and
// version blocks need. See Note [kept listing].

#include "listing/listing_image.h"

#include <algorithm>
#include <string>

#include "ascii.h"
#include "listing/listing_line.h"
#include "numbers.h"

namespace veltrix {
namespace {
constexpr std::string_view kVersionKind = " VER ";
constexpr size_t kShortestCodeLine = 10;
constexpr size_t kFirstByteColumn = 9;
// Byte fields start every third column.
constexpr size_t kByteFieldStep = 3;
// The image lines to make room for at first: a code line with its source text from column 25
// is seldom shorter than this.
constexpr uint64_t kBytesPerCodeLine = 32;
// The image lives in the 64 KiB address space of the chip: a gap that would reach beyond it
// comes from a corrupt address and is not filled.
constexpr int64_t kAddressLimit = 0x10000;
}  // namespace

ListingImageReader::ListingImageReader(ListingImage& image, uint64_t listing_bytes)
    : image_(image) {
  image_.Lines.clear();
  image_.Texts.Clear();
  image_.VersionFound = false;
  image_.Version.clear();
  image_.FirstUseLines.fill(0);
  const auto bytes = static_cast<size_t>(std::min<uint64_t>(listing_bytes, SIZE_MAX));
  image_.Texts.Reserve(bytes);
  image_.Lines.reserve(bytes / kBytesPerCodeLine);
}

void ListingImageReader::Keep(std::string_view line) {
  ++line_number_;
  // The first version line anywhere counts, also one behind the end line.
  if (!image_.VersionFound && KindField(line) == kVersionKind) {
    image_.VersionFound = true;
    image_.Version.assign(FirstByteField(line));
  }
  if (!image_ended_) KeepCodeLine(TrimTrailingSpaces(line));
}

// A code line is at least 10 characters long, begins with an upper-case hexadecimal digit and
// has a space behind its address; the first long line that begins with anything else but a
// space ends the code part. A gap before a code line becomes a filler line of zero bytes, and
// an address that goes backwards or out of the address space a warning on the screen.
void ListingImageReader::KeepCodeLine(std::string_view line) {
  if (line.size() < kShortestCodeLine || line[0] == ' ') return;
  if (!IsUpperHexDigit(line[0])) {
    image_ended_ = true;
    return;
  }
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return;
  const std::string_view address_text = line.substr(0, space);
  const int32_t address = HexValue(address_text);

  // The byte fields: columns 9 and 10, 12 and 13, ... up to the first that begins with a
  // space or lies beyond the line.
  size_t end = kFirstByteColumn - 1;
  for (size_t at = end; at < line.size() && line[at] != ' '; at += kByteFieldStep) {
    end = std::min(at + 2, line.size());
  }
  const std::string_view bytes = line.substr(kFirstByteColumn - 1, end - (kFirstByteColumn - 1));

  ImageLine image_line;
  std::string warning;
  if (address != pc_) {
    const int64_t gap = static_cast<int64_t>(address) - pc_;
    // A gap past the address space, or from a pc below 0 that a corrupt address left, is not
    // filled.
    if (pc_ > address) {
      warning = "Mismatch pc " + HexText(static_cast<uint32_t>(pc_)) + " " + std::string(line);
    } else if (address > kAddressLimit || gap > kAddressLimit) {
      warning = "Address out of range " + std::string(line);
    } else {
      image_line.zeros = static_cast<int32_t>(gap);
    }
    pc_ = address;
  }
  image_line.listing_line = line_number_;
  image_line.marks_opcode = !IsDataKind(KindField(line));
  if (image_line.marks_opcode && !bytes.empty()) {
    int32_t& first_use =
        image_.FirstUseLines[static_cast<size_t>(HexValue(bytes.substr(0, 2)) & kLastOpcode)];
    if (first_use == 0) first_use = line_number_;
  }
  const std::string_view source = SourceText(line);
  const std::string_view texts[] = {warning, address_text, bytes, source};
  const TextRef run = image_.Texts.AddRun({}, texts);
  // A line whose texts find no room in the store keeps none.
  if (run.len > 0) {
    image_line.texts = run.pos;
    image_line.warning_size = static_cast<uint32_t>(warning.size());
    image_line.address_size = static_cast<uint32_t>(address_text.size());
    image_line.bytes_size = static_cast<uint32_t>(bytes.size());
    image_line.source_size = static_cast<uint32_t>(source.size());
  }
  image_.Lines.push_back(image_line);
  const size_t count = (bytes.size() + kByteFieldStep - 1) / kByteFieldStep;
  pc_ = static_cast<int32_t>(static_cast<uint32_t>(pc_) + static_cast<uint32_t>(count));
}

}  // namespace veltrix
