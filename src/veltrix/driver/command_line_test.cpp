// command_line_test.cpp - the command line split into SourceName and Options, and the removal
// of ignored options.

#include "veltrix/driver/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace veltrix {
namespace {

TEST(ParseCommandLine, SplitsNameAndOptions) {
  struct Case {
    std::string command_line;
    std::string source_name;
    std::string options;
  };
  const Case cases[] = {
      {"", "TestCode", ""},
      {"    ", "TestCode", ""},
      {"prog", "prog", ""},
      {"/log", "TestCode", "/LOG"},
      {"  /  ", "TestCode", "/"},
      {"My Prog /spin /Log", "My Prog", "/SPIN/LOG"},  // case and inner space of the name stay
      {"prog/spin", "prog", "/SPIN"},
      {"prog /kernel: 12 /log", "prog", "/KERNEL:12/LOG"},  // spaces vanish inside values too
      {"work/prog /SPIN", "work", "/PROG/SPIN"},            // a "/" always splits
      {"prog\t/spin", "prog\t", "/SPIN"},                   // only spaces are trimmed
      {"\tprog \t ", "\tprog \t", ""},
      {"pr\xE9g /k\xE9y", "pr\xE9g", "/K\xE9Y"},  // upper case is ASCII only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("command line '" + c.command_line + "'");
    test::TextContext f;
    ParseCommandLine(f.ctx, c.command_line);
    EXPECT_EQ(f.ctx.SourceName, c.source_name);
    EXPECT_EQ(f.ctx.Options, c.options);
    EXPECT_EQ(f.console.out(), "\r\n");
  }
}

TEST(ParseCommandLine, BatchModeDropsTheOpeningEmptyLine) {
  for (std::string command_line : {"prog /batch", "prog /log/BATCH", "/batchfile"}) {
    SCOPED_TRACE(command_line);
    test::TextContext f;
    ParseCommandLine(f.ctx, command_line);
    EXPECT_EQ(f.console.out(), "");
  }
}

TEST(RemoveOption, DropsEveryEntryThatBeginsWithTheName) {
  struct Case {
    std::string name;
    std::string options;
    std::string want;
  };
  const Case cases[] = {
      {"NORAM", "/NORAM", ""},
      {"NORAM", "/LOG/NORAM", "/LOG"},
      {"NORAM", "/NORAM/LOG", "/LOG"},
      {"NORAM", "/NORAMS/LOG/NORAM", "/LOG"},
      {"NORAM", "/SPIN/NORAM=1/LOG/NORAM", "/SPIN/LOG"},
      {"NORAM", "/LOG", "/LOG"},
      {"NORAM", "/XNORAM/NORA", "/XNORAM/NORA"},  // only whole entry beginnings count
      {"NORAM", "", ""},
      {"NORAM", "ab/NORAM/C", "ab/C"},  // text in front of the first entry stays
      {"KERNEL.SPIN", "/KERNEL.SPIN/KERNEL:5", "/KERNEL:5"},
      {"KERNEL.SPIN", "/KERNEL:KERNEL.SPIN", "/KERNEL:KERNEL.SPIN"},
      {"ALIGN", "/ALIGN:4/LOG/ALIGN", "/LOG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("removing " + c.name + " from '" + c.options + "'");
    test::TextContext f;
    f.ctx.Options = c.options;
    RemoveOption(f.ctx, c.name);
    EXPECT_EQ(f.ctx.Options, c.want);
  }
}

}  // namespace
}  // namespace veltrix
