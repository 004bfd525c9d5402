// ascii_test.cpp - the trimming of spaces, which reads eight characters at a time.

#include "base/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrix {
namespace {

// Every count of leading spaces around the eight-character steps, before each kind of
// character that ends them (a tab and a NUL are no spaces), and with nothing after them.
TEST(TrimLeadingSpaces, StopsAtTheFirstCharacterThatIsNoSpace) {
  for (size_t spaces = 0; spaces <= 25; ++spaces) {
    const std::string rests[] = {"x", "\t x", std::string(1, '\0') + " y", "a b  ", ""};
    for (const std::string& rest : rests) {
      const std::string text = std::string(spaces, ' ') + rest;
      EXPECT_EQ(TrimLeadingSpaces(text), rest) << spaces << " spaces before '" << rest << "'";
    }
  }
}

// A view into a longer text ends where it ends: the spaces behind it are not its own.
TEST(TrimLeadingSpaces, ReadsNothingBeyondTheView) {
  const std::string text = "          x";
  for (size_t size = 0; size <= 10; ++size) {
    EXPECT_EQ(TrimLeadingSpaces(std::string_view(text).substr(0, size)), "") << size;
  }
  EXPECT_EQ(TrimLeadingSpaces(std::string_view(text).substr(3)), "x");
  EXPECT_EQ(TrimSpaces("   a b   "), "a b");
}

}  // namespace
}  // namespace veltrix
