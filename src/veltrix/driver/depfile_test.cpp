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
    EXPECT_EQ(MakeName(c.name, &escaped), !c.want.empty());
    if (!c.want.empty()) {
      EXPECT_EQ(escaped, c.want);
    }
  }
}

TEST(DependencyText, OneRuleThenAnEmptyRulePerPrerequisite) {
  std::string text;
  ASSERT_TRUE(DependencyText({"my prog.Spin", "my prog.Log"},
                             {"my prog.Lst", "Kernel_002.Spin", "my prog.c"}, &text));
  EXPECT_EQ(text,
            "my\\ prog.Spin my\\ prog.Log: my\\ prog.Lst Kernel_002.Spin my\\ prog.c\r\n"
            "\r\n"
            "my\\ prog.Lst:\r\n"
            "\r\n"
            "Kernel_002.Spin:\r\n"
            "\r\n"
            "my\\ prog.c:\r\n");
  EXPECT_FALSE(DependencyText({"p.Spin"}, {"p.Lst", "K\nernel.Spin"}, &text));
}

}  // namespace
}  // namespace veltrix
