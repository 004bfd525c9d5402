// listing_image.cpp - what the bytecode image and version blocks need of the source listing,
// kept compactly from its one reading. See Note [kept listing].

#include "listing/listing_image.h"

#include <algorithm>

#include "driver/options.h"
#include "listing/listing_line.h"

namespace veltrix {
namespace {
constexpr std::string_view kVersionKind = " VER ";
constexpr size_t kShortestCodeLine = 10;
constexpr size_t kFirstByteColumn = 9;
constexpr size_t kByteFieldStep = 3;
// The image lives in the 64 KiB address space of the chip: a gap that would reach beyond it
// comes from a corrupt address and is not filled.
constexpr int64_t kAddressLimit = 0x10000;
constexpr size_t kFourDigits = 4;

// The flags byte that begins a record.
constexpr uint8_t kMarksOpcode = 1;
constexpr uint8_t kPacked = 2;
constexpr uint8_t kAddressIsPc = 4;
constexpr int kBeforeShift = 3;

int32_t Advance(int32_t pc, size_t bytes) {
  return static_cast<int32_t>(static_cast<uint32_t>(pc) + static_cast<uint32_t>(bytes));
}

// Numbers and lengths are kept seven bits to a byte, low bits first; most take one byte.
void PutNumber(std::string& out, uint64_t n) {
  while (n >= 0x80) {
    out += static_cast<char>((n & 0x7F) | 0x80);
    n >>= 7;
  }
  out += static_cast<char>(n);
}
void PutText(std::string& out, std::string_view text) {
  PutNumber(out, text.size());
  out += text;
}
uint64_t TakeNumber(std::string_view& in) {
  uint64_t n = 0;
  for (int shift = 0; !in.empty(); shift += 7) {
    const auto byte = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    n |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) break;
  }
  return n;
}
std::string_view TakeText(std::string_view& in) {
  const size_t size = static_cast<size_t>(TakeNumber(in));
  std::string_view text = in.substr(0, size);
  in.remove_prefix(text.size());
  return text;
}

bool IsFourDigitAddress(std::string_view text) {
  if (text.size() != kFourDigits) return false;
  for (char c : text) {
    if (!IsUpperHexDigit(c)) return false;
  }
  return true;
}
}  // namespace

std::string_view FourDigitAddress(int32_t pc, char (&text)[4]) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  const auto value = static_cast<uint32_t>(pc);
  for (size_t i = 0; i < kFourDigits; ++i) text[i] = kDigits[(value >> (12 - 4 * i)) & 15u];
  return std::string_view(text, kFourDigits);
}

void ListingImage::Clear() {
  records_.clear();
  pc_ = 0;
  image_ended_ = false;
  version_found_ = false;
  version_.clear();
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
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return;
  const std::string_view address_text = line.substr(0, space);
  const int32_t address = HexValue(address_text);

  // The byte fields: columns 9 and 10, 12 and 13, ... up to the first that begins with a
  // space or lies beyond the line.
  size_t end = kFirstByteColumn - 1;
  bool packable = true;
  for (size_t at = end; at < line.size() && line[at] != ' '; at += kByteFieldStep) {
    const size_t field_end = std::min(at + 2, line.size());
    if (field_end - at != 2 || !IsUpperHexDigit(line[at]) || !IsUpperHexDigit(line[at + 1]) ||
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
  const bool address_is_pc = IsFourDigitAddress(address_text);
  uint8_t flags = static_cast<uint8_t>(static_cast<unsigned>(before) << kBeforeShift);
  if (!IsDataKind(KindField(line))) flags |= kMarksOpcode;
  if (packable) flags |= kPacked;
  if (address_is_pc) flags |= kAddressIsPc;
  records_ += static_cast<char>(flags);
  if (before != ImageRecord::Before::kNothing) PutNumber(records_, static_cast<uint32_t>(address));
  if (before == ImageRecord::Before::kZeros) PutNumber(records_, static_cast<uint64_t>(gap));
  if (before == ImageRecord::Before::kScreen) PutText(records_, screen);
  size_t count = 0;
  if (packable) {
    count = (fields.size() + 1) / kByteFieldStep;
    PutNumber(records_, count);
    for (size_t i = 0; i < count; ++i) {
      records_ += static_cast<char>(HexValue(fields.substr(i * kByteFieldStep, 2)));
    }
  } else {
    count = (fields.size() + kByteFieldStep - 1) / kByteFieldStep;
    PutText(records_, fields);
  }
  if (!address_is_pc) PutText(records_, address_text);
  PutText(records_, SourceText(line));
  pc_ = Advance(pc_, count);
}

bool ListingImage::Reader::Next(ImageRecord* record) {
  if (rest_.empty()) return false;
  const auto flags = static_cast<uint8_t>(rest_.front());
  rest_.remove_prefix(1);
  record->before = static_cast<ImageRecord::Before>(flags >> kBeforeShift);
  record->zeros = 0;
  record->screen = {};
  if (record->before != ImageRecord::Before::kNothing) {
    pc_ = static_cast<int32_t>(static_cast<uint32_t>(TakeNumber(rest_)));
  }
  if (record->before == ImageRecord::Before::kZeros) {
    record->zeros = static_cast<int64_t>(TakeNumber(rest_));
  }
  if (record->before == ImageRecord::Before::kScreen) record->screen = TakeText(rest_);
  record->marks_opcode = (flags & kMarksOpcode) != 0;
  record->packed = (flags & kPacked) != 0;
  record->bytes = TakeText(rest_);
  size_t count = 0;
  if (record->packed) {
    count = record->bytes.size();
    record->first_byte = count > 0 ? static_cast<unsigned char>(record->bytes[0]) : 0;
  } else {
    count = (record->bytes.size() + kByteFieldStep - 1) / kByteFieldStep;
    record->first_byte = HexValue(record->bytes.substr(0, 2)) & 0xFF;
  }
  record->address = (flags & kAddressIsPc) != 0 ? std::string_view() : TakeText(rest_);
  record->source = TakeText(rest_);
  record->pc = pc_;
  pc_ = Advance(pc_, count);
  return true;
}

}  // namespace veltrix
