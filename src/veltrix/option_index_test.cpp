// option_index_test.cpp - the option index answers as a substring search does.

#include "veltrix/option_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace veltrix {
namespace {

// Options of few distinct bytes, so that many texts occur, grown at their end and now and
// then set back to a shorter start; every test compared with a plain search.
TEST(OptionIndex, AnswersAsASubstringSearch) {
  std::mt19937 engine(7);
  const std::string alphabet = "/AB/C";
  OptionIndex index;
  std::string options;
  for (int step = 0; step < 20000; ++step) {
    const uint32_t roll = engine() % 100;
    if (roll < 40) {
      options += alphabet[engine() % alphabet.size()];
    } else if (roll == 40) {
      options.resize(engine() % (options.size() + 1));
    } else {
      std::string name;
      const size_t length = engine() % 8;
      for (size_t i = 0; i < length; ++i) name += alphabet[engine() % alphabet.size()];
      const bool want = options.find("/" + name) != std::string::npos;
      ASSERT_EQ(index.Contains(options, '/', name), want)
          << "options \"" << options << "\" name \"" << name << "\"";
    }
  }
}

// Options set anew to a different text of the same or a greater length since the last test
// are seen through their end.
TEST(OptionIndex, FollowsOptionsSetAnew) {
  OptionIndex index;
  EXPECT_TRUE(index.Contains("/ABC/DEF", '/', "DE"));
  EXPECT_FALSE(index.Contains("/ABC", '/', "DE"));
  EXPECT_TRUE(index.Contains("/ABC/XYZ/DE", '/', "XY"));
  EXPECT_FALSE(index.Contains("/QQQ/XYZ/DE", '/', "ABC"));
  EXPECT_FALSE(index.Contains("", '/', ""));
  EXPECT_TRUE(index.Contains("/", '/', ""));
}

}  // namespace
}  // namespace veltrix
