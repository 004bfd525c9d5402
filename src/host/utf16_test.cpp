// utf16_test.cpp - names between UTF-8 and UTF-16.

#include "host/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrix {
namespace {

TEST(Utf16, ValidTextGoesThereAndBackUnchanged) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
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

// Bytes that are no UTF-8 and lone surrogates become U+FFFD, one for each bad byte or unit;
// what follows them is read as usual.
TEST(Utf16, InvalidInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string want;
  };
  const Case cases[] = {
      {"a\x80z", u"a\uFFFDz"},                            // a stray continuation byte
      {"\xC3", u"\uFFFD"},                                // cut off at the end
      {"\xC3z", u"\uFFFDz"},                              // cut off before an ASCII byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong "/"
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF.Lst", u"\uFFFD.Lst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.want);
  }
  EXPECT_EQ(Utf8FromUtf16(std::u16string(u"a") + char16_t(0xD800) + u"b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Utf8FromUtf16(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace veltrix
