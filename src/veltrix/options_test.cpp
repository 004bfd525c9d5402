// options_test.cpp - the option test and the number text.

#include "veltrix/options.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/numbers.h"
#include "test_support.h"

namespace veltrix {
namespace {

TEST(HasOption, FindsSlashAndNameAnywhere) {
  struct Case {
    std::string options;
    std::string name;
    bool want;
  };
  const Case cases[] = {
      {"/LOG", "LOG", true},
      {"/SPIN/LOGALL", "LOG", true},  // a longer option with the same beginning counts
      {"/KERNEL:7", "KERNEL", true},
      {"/XLOG", "LOG", false},
      {"LOG", "LOG", false},
      {"/SPIN/LO", "LOG", false},  // cut off at the end
      {"/log", "LOG", false},      // case-sensitive: appended flags keep their case
      {"/?", "?", true},
      {"", "LOG", false},
      {"/SPIN/", "SPIN", true},
      {"/SPI/SPIN", "SPIN", true},  // a near miss before the option
      {"/", "", true},
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.name + "' in '" + c.options + "'");
    test::TextContext f;
    f.ctx.Options = c.options;
    EXPECT_EQ(HasOption(f.ctx, c.name), c.want);
  }
}

}  // namespace
}  // namespace veltrix
