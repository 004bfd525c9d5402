// listing_image.cpp - keeps, from the listing's one reading, what the bytecode image and
// version blocks need. See Note [kept listing].

#include "veltrix/listing/listing_image.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/ascii.h"
#include "base/numbers.h"
#include "host/large_pages.h"
#include "veltrix/listing/listing_line.h"

namespace veltrix {
namespace {
using listing::kAddressDigits;
using listing::kByteFieldStep;
using listing::kByteFieldWidth;
constexpr size_t kFirstByteAt = listing::kFirstByteColumn - 1;
constexpr size_t kSourceAt = listing::kSourceColumn - 1;
// A code line reaches at least to the end of its first byte field.
constexpr size_t kShortestCodeLine = listing::kFirstByteColumn + kByteFieldWidth - 1;
// Eight digits hold any 32-bit address.
constexpr size_t kMostAddressDigits = 8;
// The image lines to make room for at first: a code line with its source text is seldom
// shorter than this.
constexpr uint64_t kBytesPerCodeLine = 32;
constexpr size_t kMostTextBytes = UINT32_MAX;
constexpr size_t kMostSourceIndent = UINT8_MAX;
// A listing of a million code lines makes a million image lines.
static_assert(sizeof(ImageLine) == 16, "an image line takes 16 bytes");
static_assert(kImageLineBytes == listing::kByteFieldsPerLine);

// The number of byte fields of line: the first, and every one after it, up to the first that
// begins with a space or lies beyond the line.
size_t ByteFieldCount(std::string_view line) {
  size_t count = 0;
  for (size_t at = kFirstByteAt; at < line.size() && line[at] != ' '; at += kByteFieldStep) {
    ++count;
  }
  return count;
}

// True when text holds spaces only.
bool IsSpaces(std::string_view text) { return TrimLeadingSpaces(text).empty(); }

// Fills bytes and byte_count of image_line from line when line is laid out as the assembler
// lays it out (see ImageLine) and its address, the upper-case digits before its first space,
// has the value pc; false otherwise. See Note [kept listing].
bool KeepLaidOut(std::string_view line, size_t digits, int32_t address, int32_t pc,
                 ImageLine& image_line) {
  if (address != pc || digits < kAddressDigits || digits > kMostAddressDigits ||
      (digits > kAddressDigits && line[0] == '0')) {
    return false;
  }
  // The line reaches past the first byte field's first column.
  for (size_t i = digits; i < kFirstByteAt; ++i) {
    if (line[i] != ' ') return false;
  }
  size_t count = 0;
  size_t at = kFirstByteAt;
  for (; at < line.size() && line[at] != ' '; at += kByteFieldStep) {
    if (count == kImageLineBytes || at + 1 >= line.size() || (count > 0 && line[at - 1] != ' ')) {
      return false;
    }
    // Both digits in one test.
    const int high = UpperHexDigitValue(line[at]);
    const int low = UpperHexDigitValue(line[at + 1]);
    if ((high | low) < 0) return false;
    image_line.bytes[count++] = static_cast<uint8_t>(high * 16 + low);
  }
  // Behind the last field, spaces up to the source text.
  const size_t bytes_end = count == 0 ? kFirstByteAt : at - 1;
  if (bytes_end < kSourceAt && !IsSpaces(line.substr(bytes_end, kSourceAt - bytes_end))) {
    return false;
  }
  image_line.byte_count = static_cast<uint8_t>(count) & 7u;
  return true;
}

}  // namespace

ListingImageReader::ListingImageReader(ListingImage& image, uint64_t listing_bytes)
    : image_(image) {
  image_.Lines.clear();
  image_.Texts.Clear();
  image_.VersionFound = false;
  image_.Version.clear();
  image_.StoppedAtLine = 0;
  image_.StoppedLine.clear();
  image_.FirstUseLines.fill(0);
  // The room is made at once, so the tables are not copied as they grow; only the pages
  // that the lines fill are taken.
  const auto bytes = static_cast<size_t>(std::min<uint64_t>(listing_bytes, kMostTextBytes));
  image_.Texts.Reserve(bytes);
  image_.Lines.reserve(bytes / kBytesPerCodeLine);
  AdviseLargePages(image_.Lines.data(), image_.Lines.capacity() * sizeof(ImageLine));
}

void ListingImageReader::KeepVersion(std::string_view line) {
  image_.VersionFound = true;
  image_.Version.assign(FirstByteField(line));
}

// A code line is, without its trailing spaces, at least as long as its first byte field
// reaches, begins with an upper-case hexadecimal digit and has a space behind its address;
// the first long line that begins with anything else but a space ends the code part.
void ListingImageReader::KeepCodeLine(std::string_view line, ListingLineKind kind) {
  if (line.empty() || line[0] == ' ') return;
  line = TrimTrailingSpaces(line);
  if (line.size() < kShortestCodeLine) return;
  if (!IsUpperHexDigit(line[0])) {
    image_ended_ = true;
    ended_at_ = line_number_;
    ended_line_.assign(line);
    return;
  }
  // The address: the text up to the first space, and the value of the hexadecimal digits it
  // begins with. Most addresses are upper-case digits only, read here in the same pass.
  size_t space = 0;
  uint32_t value = 0;
  for (; space < line.size(); ++space) {
    const int digit = UpperHexDigitValue(line[space]);
    if (digit < 0) break;
    value = value * 16u + static_cast<uint32_t>(digit);
  }
  const bool upper_digits = space < line.size() && line[space] == ' ';
  if (!upper_digits) {
    space = line.find(' ', space);
    if (space == std::string_view::npos) return;
    value = static_cast<uint32_t>(HexValue(line.substr(0, space)));
  }
  const auto address = static_cast<int32_t>(value);

  ImageLine image_line;
  image_line.text = static_cast<uint32_t>(image_.Texts.size());
  image_line.listing_line = line_number_;
  const bool laid_out = upper_digits && KeepLaidOut(line, space, address, pc_, image_line);
  if (laid_out) {
    const std::string_view source = SourceText(line);
    // The line has no trailing spaces: a source text holds more than spaces, or nothing.
    const size_t indent =
        std::min(source.size() - TrimLeadingSpaces(source).size(), kMostSourceIndent);
    image_line.source_indent = static_cast<uint8_t>(indent);
    image_.Texts.Add(source.substr(indent));
  } else {
    image_line.whole_line = 1;
    image_line.byte_count = 0;
    image_.Texts.Add(line);
  }
  const size_t count = laid_out ? image_line.byte_count : ByteFieldCount(line);
  // The first byte of an instruction line (not a data line) is an opcode.
  if (count > 0 && !IsDataKind(kind)) {
    const auto opcode = laid_out
                            ? image_line.bytes[0]
                            : static_cast<size_t>(HexValue(FirstByteField(line)) & kLastOpcode);
    int32_t& first_use = image_.FirstUseLines[opcode];
    if (first_use == 0) first_use = line_number_;
  }
  image_.Lines.push_back(image_line);
  pc_ = static_cast<int32_t>(static_cast<uint32_t>(address) + static_cast<uint32_t>(count));
}

void ListingImageReader::NoteCodeAfterEnd(std::string_view line) {
  line = TrimTrailingSpaces(line);
  if (line.size() < kShortestCodeLine || !IsUpperHexDigit(line[0])) return;
  image_.StoppedAtLine = ended_at_;
  image_.StoppedLine = std::move(ended_line_);
}

void ImageLineFields::TakeApart(std::string_view whole) {
  whole_ = whole;
  address_text_ = AddressText(whole_);
  address_ = HexValue(address_text_);
  source_ = SourceText(whole_);
  byte_count_ = ByteFieldCount(whole_);
}

std::string_view ImageLineFields::WholeLineField(size_t i) const {
  return whole_.substr(kFirstByteAt + i * kByteFieldStep, kByteFieldWidth);
}

bool ImageLineFields::WholeLineBytesAreHex() const {
  for (size_t i = 0; i < byte_count_; ++i) {
    const std::string_view field = WholeLineField(i);
    if (field.size() != kByteFieldWidth || HexDigitValue(field[0]) < 0 ||
        HexDigitValue(field[1]) < 0) {
      return false;
    }
  }
  // Between and behind the fields, up to the source text, only spaces: a field shifted by a
  // column ("0013     C4") is no field, and its byte would be lost without a word.
  const size_t fields_end = kFirstByteAt + byte_count_ * kByteFieldStep;
  // A long address that reaches into the columns is reported as an address.
  const size_t from = std::max(kFirstByteAt, address_text_.size());
  const size_t end = std::min(kSourceAt - 1, whole_.size());
  for (size_t i = 0; i < byte_count_; ++i) {
    const size_t gap = kFirstByteAt + i * kByteFieldStep + kByteFieldWidth;
    if (gap >= from && gap < end && whole_[gap] != ' ') return false;
  }
  const size_t behind = std::max(from, fields_end);
  return behind >= end || IsSpaces(whole_.substr(behind, end - behind));
}

std::string ImageLineFields::line() const {
  if (image_line_.whole_line) return std::string(whole_);
  std::string text(address_text_);
  for (size_t i = 0; i < byte_count_; ++i) {
    text.resize(kFirstByteAt + i * kByteFieldStep, ' ');
    text += byte_field(i);
  }
  if (!source_.empty()) {
    text.resize(kSourceAt + source_indent_, ' ');
    text += source_;
  }
  return text;
}

}  // namespace veltrix
