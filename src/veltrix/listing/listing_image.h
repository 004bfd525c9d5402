// listing_image.h - keeps, from the listing's one reading, what the bytecode image and version
// blocks need. See Note [kept listing].

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/listing_columns.h"
#include "base/numbers.h"
#include "veltrix/listing/listing_line.h"
#include "veltrix/run_context.h"

namespace veltrix {

// Takes in the listing line by line and fills a ListingImage: an image line per code line
// and the first version line's version.
class ListingImageReader {
 public:
  // Empties image, which then takes what the lines give; room for a listing of
  // listing_bytes bytes is made at once.
  ListingImageReader(ListingImage& image, uint64_t listing_bytes);

  // Takes in the next listing line, of the kind ClassifyListingLine gave it; call it for
  // every line from the first.
  void Keep(std::string_view line, ListingLineKind kind) {
    ++line_number_;
    // The first version line anywhere counts, also one behind the end line.
    if (kind == ListingLineKind::kVersion && !image_.VersionFound) KeepVersion(line);
    if (kind == ListingLineKind::kEnd) end_seen_ = true;
    if (!image_ended_) {
      KeepCodeLine(line, kind);
    } else if (!end_seen_ && image_.StoppedAtLine == 0) {
      NoteCodeAfterEnd(line);
    }
  }
  // True when no later line can add to the image or the version.
  bool done() const { return image_ended_ && image_.VersionFound; }
  // The line last taken in, counted from 1.
  int32_t line_number() const { return line_number_; }

 private:
  void KeepVersion(std::string_view line);
  void KeepCodeLine(std::string_view line, ListingLineKind kind);
  // A code line behind the line that ended the image, before the end line: the image lost
  // it, so the line that ended the image is kept for a warning.
  void NoteCodeAfterEnd(std::string_view line);

  ListingImage& image_;
  int32_t line_number_ = 0;   // the listing line last taken in, counted from 1
  int32_t pc_ = 0;            // the program counter after the last code line
  bool image_ended_ = false;  // a line that is not code ended the code part
  bool end_seen_ = false;     // the end line was taken in
  int32_t ended_at_ = 0;      // the line that ended the code part, and its text
  std::string ended_line_;
};

// The fields of an image line as the listing wrote them. The views last as long as the image
// and these fields.
class ImageLineFields {
 public:
  // The fields of image.Lines[index]; pc is the program counter before it, which is the
  // address of a line that continues the bytes before it.
  ImageLineFields(const ListingImage& image, size_t index, int32_t pc)
      : image_line_(image.Lines[index]) {
    if (image_line_.whole_line) {
      TakeApart(image.LineText(index));
      return;
    }
    address_ = pc;
    address_text_ = LayOutAddress(static_cast<uint32_t>(pc));
    source_ = image.LineText(index);
    source_indent_ = image_line_.source_indent;
    byte_count_ = image_line_.byte_count;
  }

  // The address: column 1 up to the first space, and its value.
  std::string_view address_text() const { return address_text_; }
  int32_t address() const { return address_; }
  // The byte fields, from the first on, up to the first that begins with a space or lies
  // beyond the line; the last may have a single character.
  size_t byte_count() const { return byte_count_; }
  std::string_view byte_field(size_t i) const {
    return image_line_.whole_line ? WholeLineField(i) : HexByte(image_line_.bytes[i]);
  }
  // The source text to the end: source_indent() spaces, then source().
  size_t source_indent() const { return source_indent_; }
  std::string_view source() const { return source_; }
  // True when every byte field is two hexadecimal digits (either case).
  bool bytes_are_hex() const { return !image_line_.whole_line || WholeLineBytesAreHex(); }
  // The listing line without its trailing spaces.
  std::string line() const;

 private:
  // The fields of a whole line.
  void TakeApart(std::string_view whole);
  std::string_view WholeLineField(size_t i) const;
  bool WholeLineBytesAreHex() const;
  // address in upper-case hexadecimal, as the assembler writes it.
  std::string_view LayOutAddress(uint32_t address) {
    size_t count = listing::kAddressDigits;
    while (count < address_digits_.size() && (address >> (4 * count)) != 0) ++count;
    for (size_t i = count; i > 0; --i, address >>= 4)
      address_digits_[i - 1] = HexByte(address & 15u)[1];
    return {address_digits_.data(), count};
  }

  const ImageLine& image_line_;
  std::string_view whole_;  // the whole line, when the image line kept it
  std::array<char, 8> address_digits_{};
  std::string_view address_text_;
  int32_t address_ = 0;
  std::string_view source_;
  size_t source_indent_ = 0;
  size_t byte_count_ = 0;
};

}  // namespace veltrix
