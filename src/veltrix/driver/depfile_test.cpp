// depfile_test.cpp - the dependency file's rules and the names as make reads them.

#include "veltrix/driver/depfile.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrix {
namespace {

// A name that make cannot express (a line end in it) is refused: want is then empty.
TEST(MakeName, EscapesWhatMakeWouldReadOtherwise) {
  struct Case {
    std::string name;
    std::string want;
  };
  const Case cases[] = {
      {"hello.Lst", "hello.Lst"},
      {"my prog.Lst", "my\\ prog.Lst"},
      {"a#b.Spin", "a\\#b.Spin"},
      {"cost$5.Lst", "cost$$5.Lst"},
      {"back\\ slash", "back\\\\\\ slash"},  // the backslash before a space is doubled
      {"dir\\file", "dir\\file"},            // elsewhere a backslash stays
      {"two\nlines", ""},
      {"cr\r", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string escaped;
    Error err;
    EXPECT_EQ(MakeName(c.name, NamePlace::kPrerequisite, &escaped, &err), !c.want.empty());
    if (!c.want.empty()) {
      EXPECT_EQ(escaped, c.want);
    }
  }
}

TEST(DependencyText, OneRuleThenAnEmptyRulePerPrerequisite) {
  std::string text;
  Error err;
  ASSERT_TRUE(DependencyText({"my prog.Spin", "my prog.Log"},
                             {"my prog.Lst", "Kernel_002.Spin", "my prog.c"}, &text, &err));
  EXPECT_EQ(text,
            "my\\ prog.Spin my\\ prog.Log: my\\ prog.Lst Kernel_002.Spin my\\ prog.c\r\n"
            "\r\n"
            "my\\ prog.Lst:\r\n"
            "\r\n"
            "Kernel_002.Spin:\r\n"
            "\r\n"
            "my\\ prog.c:\r\n");
  EXPECT_FALSE(DependencyText({"p.Spin"}, {"p.Lst", "K\nernel.Spin"}, &text, &err));
}

// The spellings that GNU make 4.3 and ninja 1.11 were seen to read as the name (see
// tests/e2e/depfile_tools_test.cpp, which runs them), and the names one of them cannot read.
TEST(MakeName, EscapesByPlaceAndRefusesWhatMakeOrNinjaCannotRead) {
  struct Case {
    std::string name;
    std::string target;        // "" when refused
    std::string prerequisite;  // "" when refused
  };
  const Case cases[] = {
      {"a:b.Lst", "a\\:b.Lst", "a\\:b.Lst"},
      {"a%b.Lst", "a\\%b.Lst", "a%b.Lst"},  // a pattern only in a target
      {"a: %b$c.Lst", "a\\:\\ \\%b$$c.Lst", "a\\:\\ %b$$c.Lst"},
      {"(x){y}]!@-~+,.Lst", "(x){y}]!@-~+,.Lst", "(x){y}]!@-~+,.Lst"},
      {"caf\xc3\xa9.Lst", "caf\xc3\xa9.Lst", "caf\xc3\xa9.Lst"},
      {"a\\\\ b", "a\\\\\\\\\\ b", "a\\\\\\\\\\ b"},  // two backslashes, a space
      // make: a recipe, order-only, a variable, a wildcard, a home directory, an archive.
      {"a;b.Lst", "", ""},
      {"a|b.Lst", "", ""},
      {"a=b.Lst", "", ""},
      {"a[x]b.Lst", "", ""},
      {"~x.Lst", "", ""},
      {"lib(member)", "", ""},
      // ninja ends a name at these.
      {"a\tb.Lst", "", ""},
      {"a&b.Lst", "", ""},
      {"a'b.Lst", "", ""},
      {"a\"b.Lst", "", ""},
      {"a*b.Lst", "", ""},
      {"a?b.Lst", "", ""},
      {"a<b>.Lst", "", ""},
      {"a^b.Lst", "", ""},
      {"a`b.Lst", "", ""},
      {"a\x01"
       "b.Lst",
       "", ""},
      // A backslash that the two read differently: before these, and at the end.
      {"a\\#b", "", ""},
      {"a\\:b", "", ""},
      {"a\\$b", "", ""},
      {"a\\%b", "", ""},
      {"a\\", "", ""},
      {"a:", "", ""},  // ninja keeps the backslash of a "\:" before a space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const NamePlace place : {NamePlace::kTarget, NamePlace::kPrerequisite}) {
      const std::string& want = place == NamePlace::kTarget ? c.target : c.prerequisite;
      std::string escaped;
      Error err;
      EXPECT_EQ(MakeName(c.name, place, &escaped, &err), !want.empty());
      if (want.empty()) {
        EXPECT_EQ(err.text, "make or ninja cannot read the file name " + c.name);
      } else {
        EXPECT_EQ(escaped, want);
      }
    }
  }
}

TEST(DependencyText, EscapesAPrerequisiteInItsEmptyRuleAsATarget) {
  std::string text;
  Error err;
  ASSERT_TRUE(DependencyText({"100%.Spin"}, {"100%.Lst"}, &text, &err));
  EXPECT_EQ(text, "100\\%.Spin: 100%.Lst\r\n\r\n100\\%.Lst:\r\n");
  EXPECT_FALSE(DependencyText({"a;b.Spin"}, {"p.Lst"}, &text, &err));
  EXPECT_EQ(err.text, "make or ninja cannot read the file name a;b.Spin");
  EXPECT_FALSE(DependencyText({"p.Spin"}, {"two\nlines.Lst"}, &text, &err));
  EXPECT_EQ(err.text, "a file name holds a line end");
}

}  // namespace
}  // namespace veltrix
