// listing_image.h - what the bytecode image and version blocks need of the source listing,
// kept compactly from its one reading.

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace veltrix {

// Note [kept listing]
// The listing is read once. The image and version blocks, written long after, take what they
// need from here, so a later change of the file cannot affect the run. The image is kept as
// one record per code line, in the order of the listing, each laid out for writing: the
// filler or warning before it, the opcode flag, the bytes, the address text and the source
// text. Two-digit upper-case byte fields are kept as bytes and an address of four to seven
// upper-case digits as its count of digits (it is the program counter), so a record takes
// little beyond its source text and the padding between the columns is left out.

// One image line, as a record gives it back. The views point into the ListingImage.
struct ImageRecord {
  enum class Before : uint8_t { kNothing, kZeros, kScreen };
  Before before = Before::kNothing;  // what ends the line before this one
  int64_t zeros = 0;                 // kZeros: the zero bytes of the filler line
  std::string_view screen;           // kScreen: the warning for the console screen
  bool marks_opcode = false;         // an instruction line: its first byte is an opcode
  int32_t first_byte = 0;            // the value of the first byte field
  // The byte fields: with packed, one byte each; else the listing's text from column 9 to the
  // end of the last field, a field starting every third column.
  std::string_view bytes;
  bool packed = false;
  // The address text, or its number of digits when it is the program counter written in
  // that many upper-case digits (then address is empty).
  std::string_view address;
  size_t address_digits = 0;
  int32_t pc = 0;           // the program counter at the line, before its bytes
  std::string_view source;  // column 25 to the end
};

class ListingImage {
 public:
  ListingImage() = default;
  ListingImage(const ListingImage&) = delete;
  ListingImage& operator=(const ListingImage&) = delete;
  ListingImage(ListingImage&&) = default;
  ListingImage& operator=(ListingImage&&) = default;

  // Forgets everything kept.
  void Clear();
  // Makes room for the records of a listing of bytes bytes at once, so that they do not grow
  // and copy themselves step by step; the pages of the room are only taken as records fill
  // them.
  void Reserve(size_t bytes) { Grow(bytes); }
  // Takes in the next listing line; call it for every line from the first.
  void Keep(std::string_view line);

  // True when no later line can add to what is kept.
  bool done() const { return image_ended_ && version_found_; }
  // The first version line's version field; version_found() is false when there was none.
  bool version_found() const { return version_found_; }
  std::string_view version() const { return version_; }

  // Walks the image records from the first.
  class Reader {
   public:
    explicit Reader(const ListingImage& image) : rest_(image.data_.get(), image.size_) {}
    // Sets *record to the next record, false after the last. The image writer calls it for
    // every code line, so it is defined here, where the compiler can inline it.
    bool Next(ImageRecord* record) {
      if (rest_.empty()) return false;
      const auto flags = static_cast<uint8_t>(rest_.front());
      rest_.remove_prefix(1);
      record->before = static_cast<ImageRecord::Before>((flags >> kBeforeShift) & 3);
      record->zeros = 0;
      record->screen = {};
      if (record->before != ImageRecord::Before::kNothing) {
        pc_ = static_cast<int32_t>(static_cast<uint32_t>(TakeNumber()));
      }
      if (record->before == ImageRecord::Before::kZeros) {
        record->zeros = static_cast<int64_t>(TakeNumber());
      }
      if (record->before == ImageRecord::Before::kScreen) record->screen = TakeText();
      record->marks_opcode = (flags & kMarksOpcode) != 0;
      record->packed = (flags & kPacked) != 0;
      record->bytes = TakeText();
      size_t count = 0;
      if (record->packed) {
        count = record->bytes.size();
        record->first_byte = count > 0 ? static_cast<unsigned char>(record->bytes[0]) : 0;
      } else {
        count = (record->bytes.size() + kByteFieldStep - 1) / kByteFieldStep;
        record->first_byte = UnpackedFirstByte(record->bytes);
      }
      record->address = {};
      record->address_digits = 0;
      if ((flags & kAddressIsPc) != 0) {
        record->address_digits = kFewestDigits + (flags >> kDigitsShift);
      } else {
        record->address = TakeText();
      }
      record->source = TakeText();
      record->pc = pc_;
      pc_ = Advance(pc_, count);
      return true;
    }

   private:
    uint64_t TakeNumber() {
      // Most numbers take one byte.
      if (!rest_.empty() && static_cast<unsigned char>(rest_.front()) < 0x80) {
        const auto n = static_cast<unsigned char>(rest_.front());
        rest_.remove_prefix(1);
        return n;
      }
      uint64_t n = 0;
      for (int shift = 0; !rest_.empty(); shift += 7) {
        const auto byte = static_cast<unsigned char>(rest_.front());
        rest_.remove_prefix(1);
        n |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80) break;
      }
      return n;
    }
    std::string_view TakeText() {
      const size_t size = std::min(static_cast<size_t>(TakeNumber()), rest_.size());
      const std::string_view text(rest_.data(), size);
      rest_.remove_prefix(size);
      return text;
    }
    // The value of the first of the byte fields kept as text.
    static int32_t UnpackedFirstByte(std::string_view fields);

    std::string_view rest_;
    int32_t pc_ = 0;
  };

 private:
  // A record: the flags byte, the address (with a filler or warning before the line), the
  // zero bytes of a filler or the warning's text, the bytes, the address text unless it is
  // the program counter, and the source text; numbers and lengths seven bits to a byte, low
  // bits first, so most take one byte.
  static constexpr uint8_t kMarksOpcode = 1;
  static constexpr uint8_t kPacked = 2;
  static constexpr uint8_t kAddressIsPc = 4;
  static constexpr int kBeforeShift = 4;  // two bits: the Before of the record
  static constexpr int kDigitsShift = 6;  // two bits: the address digits beyond kFewestDigits
  // An address of 4 to 7 upper-case digits is the program counter written with that many.
  static constexpr size_t kFewestDigits = 4;
  // Byte fields start every third column.
  static constexpr size_t kByteFieldStep = 3;

  static int32_t Advance(int32_t pc, size_t bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(pc) + static_cast<uint32_t>(bytes));
  }
  void KeepImageLine(std::string_view line);
  void Grow(size_t capacity);

  // The records, one after another.
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  int32_t pc_ = 0;            // the program counter after the last record
  bool image_ended_ = false;  // a line that is not code ended the code part
  bool version_found_ = false;
  std::string version_;
};

// Each byte as two upper-case hexadecimal digits: byte n at 2 * n.
inline constexpr auto kUpperHexPairs = [] {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::array<char, 512> pairs{};
  for (size_t n = 0; n < 256; ++n) {
    pairs[2 * n] = kDigits[n >> 4];
    pairs[2 * n + 1] = kDigits[n & 15];
  }
  return pairs;
}();

// The last digits (at most 8) of the upper-case hexadecimal text of pc, padded with zeros.
// Every image line's address passes through here, so it is laid out two digits a step, from
// the last one back.
inline std::string_view AddressDigits(int32_t pc, size_t digits, char (&text)[8]) {
  auto value = static_cast<uint32_t>(pc);
  digits = std::min(digits, sizeof text);
  size_t at = digits;
  for (; at >= 2; at -= 2, value >>= 8)
    std::memcpy(text + at - 2, &kUpperHexPairs[2 * (value & 0xFFu)], 2);
  if (at == 1) text[0] = kUpperHexPairs[2 * (value & 15u) + 1];
  return std::string_view(text, digits);
}

}  // namespace veltrix
