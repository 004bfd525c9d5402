// fault_place_test.cpp - a fault's image address turned into the C line of its code.

#include "cc/fault_place.h"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

// A listing as veltrix-as writes it with -g, cut to what the search reads.
constexpr std::string_view kListing =
    "        02                      VER     2\r\n"
    "                        ; code of the start-up code\r\n"
    "0000    E9 12 00                CALLD   main\r\n"
    "0003    F4                      SYS.HALT\r\n"
    "                        ; code of /w/crash.asm\r\n"
    "0004    ED 00 00        divide: proc    0 0\r\n"
    "                        ; 1: #include <stdio.h>\r\n"
    "                        ; 2: int divide(int a, int b) { return a / b; }\r\n"
    "0007    80                      ADDRFP4 0\r\n"
    "000B    D1                      DIVI4\r\n"
    "                        ; 5:   printf(\"%d\\n\", divide(7, 0));\r\n"
    "001D    07                      CNSTI4  7\r\n"
    "                        ; code of /w/libc/printf.asm\r\n"
    "0038    ED 14 00        printf: proc    12 8\r\n"
    "                        ; 6: int printf(const char *format, ...) {\r\n"
    "003B    42                      ADDRLP4 0\r\n";

TEST(FindFaultPlace, FindsTheCLineAboveTheCode) {
  const std::map<std::string, std::string> sources = {{"/w/crash.asm", "crash.c"},
                                                      {"/w/libc/printf.asm", "/lib/printf.c"}};
  struct Case {
    uint32_t address;
    std::string file;
    int line;
  };
  const Case cases[] = {
      {0x000B, "crash.c", 2},
      {0x001D, "crash.c", 5},
      // The first code of a file stands before the C lines of its function.
      {0x0004, "crash.c", 2},
      {0x003B, "/lib/printf.c", 6},
      {0x0038, "/lib/printf.c", 6},
      // The start-up code has no C line; an address without code is found nowhere.
      {0x0000, "", 0},
      {0x0005, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("address " + std::to_string(c.address));
    const FaultPlace place = FindFaultPlace(kListing, c.address, sources);
    EXPECT_EQ(place.file, c.file);
    EXPECT_EQ(place.line, c.line);
  }
}

}  // namespace
}  // namespace veltrix
