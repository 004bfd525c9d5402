// listing_image.h - what the bytecode image and version blocks need of the source listing,
// kept compactly from its one reading.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrix {

// Note [kept listing]
// The listing is read once. The image and version blocks, written long after, take what they
// need from here, so a later change of the file cannot affect the run. The image is kept as
// one record per code line, in the order of the listing, each laid out for writing: the
// filler or warning before it, the opcode flag, the bytes, the address text and the source
// text. Two-digit upper-case byte fields are kept as bytes and an address of four upper-case
// digits as nothing (it is the program counter), so a record takes little beyond its source
// text.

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
  std::string_view address;  // the address text; empty when it is the 4-digit pc
  int32_t pc = 0;            // the program counter at the line, before its bytes
  std::string_view source;   // column 25 to the end
};

class ListingImage {
 public:
  // Forgets everything kept.
  void Clear();
  // Takes in the next listing line; call it for every line from the first.
  void Keep(std::string_view line);

  // True when no later line can add to what is kept.
  bool done() const { return image_ended_ && version_found_; }
  // The first version line's version field; found() is false when there was none.
  bool version_found() const { return version_found_; }
  std::string_view version() const { return version_; }

  // Walks the image records from the first.
  class Reader {
   public:
    explicit Reader(const ListingImage& image) : rest_(image.records_) {}
    // Sets *record to the next record, false after the last.
    bool Next(ImageRecord* record);

   private:
    std::string_view rest_;
    int32_t pc_ = 0;
  };

 private:
  void KeepImageLine(std::string_view line);

  std::string records_;
  int32_t pc_ = 0;            // the program counter after the last record
  bool image_ended_ = false;  // a line that is not code ended the code part
  bool version_found_ = false;
  std::string version_;
};

// The upper-case hexadecimal text of pc, padded with zeros to four digits; pc must lie in
// 0 to FFFF.
std::string_view FourDigitAddress(int32_t pc, char (&text)[4]);

}  // namespace veltrix
