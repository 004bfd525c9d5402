// listing_image.cpp - what the bytecode image and version blocks need of the source listing,
// kept compactly from its one reading. See Note [kept listing].

#include "listing_image.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/large_pages.h"
#include "listing/listing_line.h"
#include "options.h"
#include "short_copy.h"

namespace veltrix {
namespace {
constexpr std::string_view kVersionKind = " VER ";
constexpr size_t kShortestCodeLine = 10;
constexpr size_t kFirstByteColumn = 9;
// The image lives in the 64 KiB address space of the chip: a gap that would reach beyond it
// comes from a corrupt address and is not filled.
constexpr int64_t kAddressLimit = 0x10000;
constexpr size_t kMostDigits = 7;

// The value of each upper-case hexadecimal digit, -1 for every other byte.
constexpr auto kUpperHexValues = [] {
  std::array<int8_t, 256> values{};
  for (int c = 0; c < 256; ++c) {
    values[static_cast<size_t>(c)] = c >= '0' && c <= '9'   ? static_cast<int8_t>(c - '0')
                                     : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
                                                            : int8_t{-1};
  }
  return values;
}();

// Numbers and lengths are kept seven bits to a byte, low bits first; most take one byte.
char* PutNumber(char* at, uint64_t n) {
  while (n >= 0x80) {
    *at++ = static_cast<char>((n & 0x7F) | 0x80);
    n >>= 7;
  }
  *at++ = static_cast<char>(n);
  return at;
}
char* PutText(char* at, std::string_view text) {
  at = PutNumber(at, text.size());
  CopyShortText(at, text.data(), text.size());
  return at + text.size();
}
}  // namespace

void ListingImage::Clear() {
  size_ = 0;
  pc_ = 0;
  image_ended_ = false;
  version_found_ = false;
  version_.clear();
}

void ListingImage::Grow(size_t capacity) {
  if (capacity <= capacity_) return;
  GrowBlock(&data_, size_, capacity);
  capacity_ = capacity;
}

void ListingImage::Keep(std::string_view line) {
  // The first version line anywhere counts, also one behind the end line.
  if (!version_found_ && KindField(line) == kVersionKind) {
    version_found_ = true;
    version_.assign(FirstByteField(line));
  }
  if (!image_ended_) KeepImageLine(TrimTrailingSpaces(line));
}

// A code line is at least 10 characters long, begins with an upper-case hexadecimal digit and
// has a space behind its address; the first long line that begins with anything else but a
// space ends the code part. A gap before a code line becomes a filler line of zero bytes, and
// an address that goes backwards or out of the address space a warning on the screen.
void ListingImage::KeepImageLine(std::string_view line) {
  if (line.size() < kShortestCodeLine || line[0] == ' ') return;
  if (!IsUpperHexDigit(line[0])) {
    image_ended_ = true;
    return;
  }
  // The address runs up to the first space. It is read as upper-case digits on the way; the
  // value counts only when every character was one.
  size_t space = 0;
  uint32_t value = 0;
  int all_digits = 0;  // below 0 once a character is no upper-case digit
  // Most code lines have the address in four digits: those are read at once.
  const auto digit_at = [&](size_t i) {
    return kUpperHexValues[static_cast<unsigned char>(line[i])];
  };
  if (line[kFewestDigits] == ' ' && (digit_at(0) | digit_at(1) | digit_at(2) | digit_at(3)) >= 0) {
    space = kFewestDigits;
    value = static_cast<uint32_t>(digit_at(0) << 12 | digit_at(1) << 8 | digit_at(2) << 4 |
                                  digit_at(3));
  } else {
    while (space < line.size() && line[space] != ' ') {
      const int digit = digit_at(space);
      all_digits |= digit;
      value = value * 16u + static_cast<uint32_t>(digit & 15);
      ++space;
    }
  }
  if (space == line.size()) return;
  const std::string_view address_text = line.substr(0, space);
  // Mostly upper-case digits that give the program counter: they are kept as their count.
  const bool address_is_pc = all_digits >= 0 && space >= kFewestDigits && space <= kMostDigits;
  const int32_t address = address_is_pc ? static_cast<int32_t>(value) : HexValue(address_text);

  // The byte fields: columns 9 and 10, 12 and 13, ... up to the first that begins with a
  // space or lies beyond the line.
  size_t end = kFirstByteColumn - 1;
  bool packable = true;
  for (size_t at = end; at < line.size() && line[at] != ' '; at += kByteFieldStep) {
    const size_t field_end = std::min(at + 2, line.size());
    if (field_end - at != 2 ||
        (kUpperHexValues[static_cast<unsigned char>(line[at])] |
         kUpperHexValues[static_cast<unsigned char>(line[at + 1])]) < 0 ||
        (at > kFirstByteColumn - 1 && line[at - 1] != ' ')) {
      packable = false;
    }
    end = field_end;
  }
  const std::string_view fields = line.substr(kFirstByteColumn - 1, end - (kFirstByteColumn - 1));

  ImageRecord::Before before = ImageRecord::Before::kNothing;
  std::string screen;
  int64_t gap = 0;
  if (address != pc_) {
    gap = static_cast<int64_t>(address) - pc_;
    // A gap past the address space, or from a pc below 0 that a corrupt address left, is not
    // filled.
    if (pc_ > address) {
      before = ImageRecord::Before::kScreen;
      screen = "Mismatch pc " + HexText(static_cast<uint32_t>(pc_)) + " " + std::string(line);
    } else if (address > kAddressLimit || gap > kAddressLimit) {
      before = ImageRecord::Before::kScreen;
      screen = "Address out of range " + std::string(line);
    } else {
      before = ImageRecord::Before::kZeros;
    }
    pc_ = address;
  }
  const std::string_view source = SourceText(line);
  uint8_t flags = static_cast<uint8_t>(static_cast<unsigned>(before) << kBeforeShift);
  if (!IsDataKind(KindField(line))) flags |= kMarksOpcode;
  if (packable) flags |= kPacked;
  if (address_is_pc) {
    flags |= kAddressIsPc;
    flags |= static_cast<uint8_t>((space - kFewestDigits) << kDigitsShift);
  }

  // The flags, three numbers, the screen text and the line's parts, each with its length.
  const size_t most = 1 + 3 * 10 + screen.size() + 3 * line.size() + 4 * 10;
  if (most > capacity_ - size_) Grow(std::max(size_ + most, 2 * capacity_));
  char* const start = data_.get() + size_;
  char* at = start + 1;
  if (before != ImageRecord::Before::kNothing) at = PutNumber(at, static_cast<uint32_t>(address));
  if (before == ImageRecord::Before::kZeros) at = PutNumber(at, static_cast<uint64_t>(gap));
  if (before == ImageRecord::Before::kScreen) at = PutText(at, screen);
  size_t count = 0;
  if (packable) {
    count = (fields.size() + 1) / kByteFieldStep;
    at = PutNumber(at, count);
    for (size_t i = 0; i < count; ++i) {
      const size_t field = i * kByteFieldStep;
      *at++ = static_cast<char>(kUpperHexValues[static_cast<unsigned char>(fields[field])] * 16 +
                                kUpperHexValues[static_cast<unsigned char>(fields[field + 1])]);
    }
  } else {
    count = (fields.size() + kByteFieldStep - 1) / kByteFieldStep;
    at = PutText(at, fields);
  }
  if (!address_is_pc) at = PutText(at, address_text);
  at = PutText(at, source);
  *start = static_cast<char>(flags);
  size_ = static_cast<size_t>(at - data_.get());
  pc_ = Advance(pc_, count);
}

int32_t ListingImage::Reader::UnpackedFirstByte(std::string_view fields) {
  return HexValue(fields.substr(0, 2)) & 0xFF;
}

}  // namespace veltrix
