// flags_test.cpp - the flags before the name and the messages about wrong ones.

#include "veltrix/driver/flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrix {
namespace {

TEST(ParseFlags, NamesTheWrongFlagAsGiven) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string kSee = " (see veltrix --help)";
  const Case cases[] = {
      // A flag without a name is named by its whole argument, not as "--".
      {{"--=x"}, "veltrix: unknown flag --=x" + kSee},
      {{"--="}, "veltrix: unknown flag --=" + kSee},
      {{"--quiet", "--==", "prog"}, "veltrix: unknown flag --==" + kSee},
      {{"--bogus=1"}, "veltrix: unknown flag --bogus" + kSee},
      {{"--depfile="}, "veltrix: --depfile takes a file name (--depfile=FILE)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    RunFlags flags;
    size_t rest = 0;
    Error err;
    EXPECT_FALSE(ParseFlags(c.args, &flags, &rest, &err));
    EXPECT_EQ(err.text, c.err);
  }
}

// A flag given twice counts once, with its last value.
TEST(ParseFlags, ARepeatedFlagTakesItsLastValue) {
  RunFlags flags;
  size_t rest = 0;
  Error err;
  ASSERT_TRUE(ParseFlags({"--depfile=a.d", "--quiet", "--depfile=b.d", "--quiet",
                          "--message-format=gnu", "--message-format=msvc", "prog"},
                         &flags, &rest, &err))
      << err.text;
  EXPECT_EQ(flags.depfile, "b.d");
  EXPECT_TRUE(flags.quiet);
  EXPECT_EQ(flags.message_format, MessageFormat::kMsvc);
  EXPECT_EQ(rest, 6u);
}

}  // namespace
}  // namespace veltrix
