// message_codes_test.cpp - the codes of the msvc form: one per message, all in the manual.

#include "veltrix/message_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "test_support.h"

namespace veltrix {
namespace {

TEST(MessageCodes, EachTextHasItsOwnCode) {
  struct Case {
    std::string text;
    std::string code;
  };
  const Case cases[] = {
      {"Cannot find hello.Lst", "VX0001"},
      {"Cannot find kernel '7'", "VX0005"},
      {"Cannot find Lcc.Exe", "VX0203"},
      {"Cannot find Q3Rcc.Exe", "VX0121"},
      {"Option /SPNI was not used", "VX0101"},
      {"hello.Spin not written: warnings are errors", "VX0010"},
      {"t.d not written: a file name holds a line end", "VX0115"},
      // A listing line inside a message never decides its code.
      {"Mismatch pc 22 0020    C3 04    x not written: y", "VX0103"},
      {"Nesting Error: no END for line 5", "VX0111"},
      {"Nesting Error in line 5", "VX0110"},
      {"something new", std::string(kUnlistedCode)},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageCode(c.text), c.code) << c.text;
}

// Codes are unique and the manual page lists every one.
TEST(MessageCodes, UniqueAndInTheManual) {
  const std::string manual = test::ReadSourceFile("doc/veltrix.1.in");
  std::set<std::string_view> seen;
  for (const MessageCodeEntry& entry : MessageCodeTable()) {
    EXPECT_TRUE(seen.insert(entry.code).second) << entry.code;
    EXPECT_NE(manual.find(std::string(entry.code) + "  " + std::string(entry.severity)),
              std::string::npos)
        << entry.code;
  }
}

}  // namespace
}  // namespace veltrix
