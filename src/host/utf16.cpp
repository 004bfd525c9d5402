// utf16.cpp - UTF-16LE kernel templates read as UTF-8, and their programs written back.

#include "host/utf16.h"

#include <cstdint>

namespace veltrix {
namespace {

// Converts text between UTF-8 and little-endian UTF-16 such that malformed input is carried
// through instead of being rejected. Decoding joins bytes to units and surrogate pairs to
// characters, then writes UTF-8; encoding reads one sequence at a time and writes one or two
// units. The u16string functions go through the same byte strings, so both kinds of caller get the
// same rules. Only the encoder keeps state between calls, the bytes of a cut sequence, so its
// pieces must come in text order and the final call must set last.
constexpr uint32_t kHighFirst = 0xD800;
constexpr uint32_t kLowFirst = 0xDC00;
constexpr uint32_t kLowLast = 0xDFFF;
constexpr uint32_t kPlaneOne = 0x10000;

// Surrogates are not filtered out: D83D takes the three-byte branch and becomes ED A0 BD, which
// ReadSequence accepts again.
void AppendUtf8(uint32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < kPlaneOne) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendUnit(uint32_t unit, std::string* out) {
  out->push_back(static_cast<char>(unit & 0xFF));
  out->push_back(static_cast<char>(unit >> 8));
}

// Above the first plane the offset has 20 bits, ten for each surrogate: 1F600 leaves F600, which
// gives D83D and DE00.
void AppendUtf16Le(uint32_t c, std::string* out) {
  if (c < kPlaneOne) {
    AppendUnit(c, out);
    return;
  }
  c -= kPlaneOne;
  AppendUnit(kHighFirst + (c >> 10), out);
  AppendUnit(kLowFirst + (c & 0x3FF), out);
}

uint8_t Byte(std::string_view text, size_t i) { return static_cast<uint8_t>(text[i]); }

// The UTF-8 sequence at text[i]: its length and character, 0 when the byte there begins no
// valid sequence, or -1 when text ends within a sequence that is valid so far.
struct Sequence {
  int length;
  uint32_t character;
};
// Needs i < text.size(). Bytes are checked in order, so a wrong byte gives 0 even near the end of
// text: E2 78 is invalid, while E2 94 alone is cut off.
Sequence ReadSequence(std::string_view text, size_t i) {
  const uint8_t lead = Byte(text, i);
  if (lead < 0x80) return {1, lead};
  int length = 0;
  uint8_t low = 0x80;  // the range of the second byte
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;  // below: overlong; ED A0-BF: a surrogate, taken as one
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 80-8F would be overlong, and F4 90 would already be 110000.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {0, 0};
  }
  uint32_t c = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if (i + static_cast<size_t>(k) >= text.size()) return {-1, 0};
    const uint8_t next = Byte(text, i + static_cast<size_t>(k));
    const bool fits = k == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
    if (!fits) return {0, 0};
    c = (c << 6) | (next & 0x3F);
  }
  return {length, c};
}

}  // namespace

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  const size_t units = bytes.size() / 2;
  for (size_t u = 0; u < units; ++u) {
    uint32_t unit = Byte(bytes, 2 * u) | (static_cast<uint32_t>(Byte(bytes, 2 * u + 1)) << 8);
    // A high surrogate without a low one after it falls through and is written alone; the next
    // unit then gets its own round.
    if (unit >= kHighFirst && unit < kLowFirst && u + 1 < units) {
      uint32_t next = Byte(bytes, 2 * u + 2) | (static_cast<uint32_t>(Byte(bytes, 2 * u + 3)) << 8);
      if (next >= kLowFirst && next <= kLowLast) {
        AppendUtf8(kPlaneOne + ((unit - kHighFirst) << 10) + (next - kLowFirst), &out);
        ++u;
        continue;
      }
    }
    AppendUtf8(unit, &out);
  }
  if (bytes.size() % 2 != 0) AppendUtf8(Byte(bytes, bytes.size() - 1), &out);
  return out;
}

void Utf16LeEncoder::Encode(std::string_view piece, bool last, std::string* out) {
  // A sequence cut off before is completed from the front of this piece, which costs a copy
  // of the piece only in that case.
  std::string joined;
  std::string_view text = piece;
  if (!open_.empty()) {
    joined = open_ + std::string(piece);
    open_.clear();
    text = joined;
  }
  // No input byte yields more than one unit, so twice the size is enough.
  out->reserve(out->size() + 2 * text.size());
  size_t i = 0;
  while (i < text.size()) {
    Sequence s = ReadSequence(text, i);
    if (s.length < 0 && !last) {
      open_.assign(text.substr(i));
      return;
    }
    // Also reached by a cut sequence when last is set. Only one byte is consumed, so the bytes
    // after it are read afresh.
    if (s.length <= 0) {
      AppendUnit(Byte(text, i), out);
      ++i;
      continue;
    }
    AppendUtf16Le(s.character, out);
    i += static_cast<size_t>(s.length);
  }
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::string bytes;
  Utf16LeEncoder().Encode(text, true, &bytes);
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t u = 0; u < units.size(); ++u) {
    // Shifts build the unit from its bytes, so the result does not depend on the byte order of the
    // machine.
    units[u] = static_cast<char16_t>(Byte(bytes, 2 * u) | (Byte(bytes, 2 * u + 1) << 8));
  }
  return units;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(2 * text.size());
  for (char16_t unit : text) AppendUnit(unit, &bytes);
  return Utf16LeToUtf8(bytes);
}

}  // namespace veltrix
