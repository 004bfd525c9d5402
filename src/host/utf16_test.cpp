// utf16_test.cpp - UTF-16LE templates to UTF-8 and programs back to UTF-16LE.

#include "host/utf16.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace veltrix {
namespace {

// Checks both directions of the conversion with tables of exact bytes, then with round trips. Byte
// strings are compared in hexadecimal form, so that a failure shows unprintable bytes and NULs
// legibly. The encoder is run on whole texts through a helper and on cut texts directly, where the
// result must equal that of the uncut text. The last tests cover the u16string functions used for
// names, including lone surrogates and stray bytes.
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (char c : bytes) {
    // Where char is signed, a byte from 80 up would be negative and b >> 4 would index before the
    // digits.
    const unsigned char b = static_cast<unsigned char>(c);
    if (!hex.empty()) hex += ' ';
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

// A fresh encoder with last set: nothing is left open from another case, and a sequence cut at the
// end is written out byte by byte.
std::string Encode(std::string_view utf8) {
  Utf16LeEncoder encoder;
  std::string out;
  encoder.Encode(utf8, true, &out);
  return out;
}

TEST(Utf16LeToUtf8, DecodesUnitsPairsAndOddEnds) {
  struct Case {
    std::string what;
    std::string utf16;
    std::string utf8;
  };
  // The s suffix keeps the length of each literal; a plain literal would end at its first NUL,
  // which is the high byte of every ASCII unit.
  const Case cases[] = {
      {"ASCII and CR LF", "a\0\r\0\n\0"s, "a\r\n"s},
      {"degree sign", "\xB0\0"s, "\xC2\xB0"s},
      {"box drawing", "\x00\x25"s, "\xE2\x94\x80"s},
      {"surrogate pair", "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"s},
      {"lone high surrogate",
       "\x3D\xD8"s
       "a\0"s,
       "\xED\xA0\xBD"s
       "a"s},
      {"lone low surrogate", "\x00\xDE"s, "\xED\xB8\x80"s},
      {"high surrogate at the end", "\x3D\xD8"s, "\xED\xA0\xBD"s},
      {"odd last byte", "a\0\xE9"s, "a\xC3\xA9"s},
      {"NUL", "\0\0"s, "\0"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hex(Utf16LeToUtf8(c.utf16)), Hex(c.utf8));
  }
}

TEST(Utf16LeEncoder, EncodesUtf8AndTakesOtherBytesAsTheirNumbers) {
  struct Case {
    std::string what;
    std::string utf8;
    std::string utf16;
  };
  // The malformed rows give one unit for each byte: C0 80 becomes 00C0 and 0080, not a NUL.
  const Case cases[] = {
      {"ASCII", "a\r\n"s, "a\0\r\0\n\0"s},
      {"two bytes", "\xC2\xB0"s, "\xB0\0"s},
      {"three bytes", "\xE2\x94\x80"s, "\x00\x25"s},
      {"four bytes", "\xF0\x9F\x98\x80"s, "\x3D\xD8\x00\xDE"s},
      {"a surrogate in UTF-8 form", "\xED\xA0\xBD"s, "\x3D\xD8"s},
      {"a byte of a listing", "\xE9x"s, "\xE9\0x\0"s},
      {"overlong form", "\xC0\x80"s, "\xC0\0\x80\0"s},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"s, "\xF4\0\x90\0\x80\0\x80\0"s},
      {"cut at the end", "\xE2\x94"s, "\xE2\0\x94\0"s},
      {"lead without its continuation", "\xE2x"s, "\xE2\0x\0"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hex(Encode(c.utf8)), Hex(c.utf16));
  }
}

// The writer hands its buffer over wherever it fills: a sequence cut between two pieces is
// still one character. Every decoded text comes back as it was.
TEST(Utf16LeEncoder, SequencesCutBetweenPiecesAndRoundTrips) {
  const std::string utf8 = "a\xE2\x94\x80\xF0\x9F\x98\x80\xC2\xB0z";
  const std::string whole = Encode(utf8);
  // Both ends are included, so an empty first piece and an empty second piece are tried as well.
  // With cut 2 the first call writes only "a" and holds E2 back until the next piece brings 94 80.
  for (size_t cut = 0; cut <= utf8.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    Utf16LeEncoder encoder;
    std::string out;
    encoder.Encode(std::string_view(utf8).substr(0, cut), false, &out);
    encoder.Encode(std::string_view(utf8).substr(cut), false, &out);
    // An empty last piece must add nothing here, since the second piece has completed any open
    // sequence.
    encoder.Encode({}, true, &out);
    EXPECT_EQ(Hex(out), Hex(whole));
  }
  // A pair, a lone high surrogate, "z", a lone low surrogate and two ordinary units. The "z"
  // matters: without it the two lone surrogates would join to a pair.
  const std::string utf16 = "\x3D\xD8\x00\xDE\x3D\xD8z\0\x00\xDE\xB0\0\x00\x25"s;
  EXPECT_EQ(Hex(Encode(Utf16LeToUtf8(utf16))), Hex(utf16));
}

TEST(Utf16Names, ValidTextGoesThereAndBackUnchanged) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  // The last two rows are the limits: FFFF is the highest single unit, and 10FFFF the highest
  // pair, DBFF DFFF.
  const Case cases[] = {
      {"", u""},
      {"prog.Lst", u"prog.Lst"},
      {"h\xC3\xA9llo", u"h\u00E9llo"},                          // two bytes
      {"\xE6\x97\xA5\xE6\x9C\xAC.Spin", u"\u65E5\u672C.Spin"},  // three bytes
      {"\xF0\x9F\x98\x80", u"\U0001F600"},                      // four bytes: a surrogate pair
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
  }
}

// A name the system lists with a lone surrogate must open again under the UTF-8 form it got,
// and a byte that begins no UTF-8 sequence is the character of its number.
TEST(Utf16Names, LoneSurrogatesRoundTripAndStrayBytesAreTheirNumbers) {
  const std::u16string lone = std::u16string(u"a") + char16_t(0xD800) + u"b";
  // The expected literal is split because "b" is a hexadecimal digit and would be read as part of
  // the \x80 escape.
  EXPECT_EQ(Utf8FromUtf16(lone),
            "a\xED\xA0\x80"
            "b");
  EXPECT_EQ(Utf16FromUtf8(Utf8FromUtf16(lone)), lone);
  const std::u16string low(1, char16_t(0xDC00));
  EXPECT_EQ(Utf16FromUtf8(Utf8FromUtf16(low)), low);
  // Three ways to begin no sequence: 80 is a continuation byte, FF is never a lead, and C3 is a
  // lead cut off by the end of the text.
  EXPECT_EQ(Utf16FromUtf8("a\x80z"), u"a\u0080z");
  EXPECT_EQ(Utf16FromUtf8("\xFF.Lst"), u"\u00FF.Lst");
  EXPECT_EQ(Utf16FromUtf8("\xC3"), u"\u00C3");
}

}  // namespace
}  // namespace veltrix
