// option_text_test.cpp - the option text keeps its index in step through every change.

#include "veltrix/option_text.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrix {
namespace {

// Long enough for the index to answer.
const std::string kPadding = "/" + std::string(5000, 'P');

// Set anew to a text of the same length and the same end, which the index alone could not
// tell from the old one: the answers are those of the new text.
TEST(OptionText, AnswersForTheNewTextAfterAnAssignment) {
  OptionText options;
  options = "/FOO" + kPadding;
  EXPECT_TRUE(options.Has("FOO"));
  options = "/BAR" + kPadding;
  EXPECT_FALSE(options.Has("FOO"));
  EXPECT_TRUE(options.Has("BAR"));
  options.clear();
  EXPECT_FALSE(options.Has("BAR"));
  EXPECT_EQ(options, "");
}

// Appends of every kind reach the index, short options and long alike.
TEST(OptionText, FollowsAppends) {
  for (const std::string& start : {std::string("/SPIN"), "/SPIN" + kPadding}) {
    SCOPED_TRACE(start.size());
    OptionText options;
    options = start;
    EXPECT_FALSE(options.Has("LOG"));
    options += '/';
    options += std::string_view("LO");
    EXPECT_FALSE(options.Has("LOG"));
    options += std::string("G");
    EXPECT_TRUE(options.Has("LOG"));
    EXPECT_TRUE(options.Has("SPIN"));
    EXPECT_EQ(options, start + "/LOG");
  }
}

}  // namespace
}  // namespace veltrix
