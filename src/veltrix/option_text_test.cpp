// option_text_test.cpp - the option text keeps its index in step through every change.

#include "veltrix/option_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

namespace veltrix {
namespace {

// The watched entries that no test found: a test counts the entries that begin with its name
// (/LOGALL for LOG), a test that finds nothing counts none, and entries appended later (as a
// SET does) are never watched.
TEST(OptionText, TellsTheWatchedEntriesNoTestLookedAt) {
  struct Case {
    std::string options;
    std::vector<std::string> tests;
    std::vector<std::string> unused;
  };
  const Case cases[] = {
      {"/SPNI", {"SPIN"}, {"/SPNI"}},
      {"/SPIN/LOGALL/LOG", {"SPIN", "LOG"}, {}},
      {"/XTAL5/PLL32X/12MHZ",
       {"XTAL1", "PLL16", "PLL1", "5MHZ", "2MHZ"},
       {"/XTAL5", "/PLL32X", "/12MHZ"}},
      {"/B/A/B/C", {"C"}, {"/B", "/A"}},
      {"/KERNEL:7", {"KERNEL"}, {}},
      {"/A/?", {""}, {"/A", "/?"}},
      {"", {"X"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    OptionText options;
    options = c.options;
    options.WatchEntries();
    options += "/SPNIX";
    for (const std::string& name : c.tests) options.Has(name);
    EXPECT_EQ(options.Unused(), c.unused);
  }
  OptionText options;
  options = std::string("/NORAM=1/SPIN");
  options.WatchEntries();
  options.Forget("NORAM");
  options = std::string("/SPIN");
  EXPECT_EQ(options.Unused(), std::vector<std::string>{"/SPIN"});
}

}  // namespace
}  // namespace veltrix
