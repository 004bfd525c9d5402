// command_line_test.cpp - the flags, files and options of veltrix-cc, and its usage errors.

#include "cc/command_line.h"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

CcCommandLine Parse(const std::vector<std::string>& args) {
  CcCommandLine line;
  Error err;
  EXPECT_TRUE(ParseCcCommandLine(args, &line, &err)) << err.text;
  return line;
}

TEST(CcCommandLine, ReadsEveryFlagInEitherSpelling) {
  const CcCommandLine line = Parse({"-o",
                                    "out/prog.binary",
                                    "-Iinc",
                                    "-I",
                                    "more",
                                    "-DX",
                                    "-D",
                                    "Y=2",
                                    "-g",
                                    "a.c",
                                    "dir/b.C",
                                    "--run",
                                    "--time-limit=30",
                                    "--q3cpp=./cpp",
                                    "--spinsim=sim",
                                    "--libc=lib",
                                    "--kernel=k.spin",
                                    "--temps=t",
                                    "/SPIN",
                                    "/PLL8X"});
  EXPECT_EQ(line.output, "out/prog.binary");
  EXPECT_EQ(line.include_dirs, (std::vector<std::string>{"inc", "more"}));
  EXPECT_EQ(line.defines, (std::vector<std::string>{"X", "Y=2"}));
  EXPECT_TRUE(line.debug);
  EXPECT_TRUE(line.run);
  EXPECT_EQ(line.time_limit_ms, 30000);
  EXPECT_EQ(Parse({"--time-limit=0.25", "a.c"}).time_limit_ms, 250);
  EXPECT_EQ(Parse({"--time-limit=100", "a.c"}).time_limit_ms, 100000);
  EXPECT_EQ(Parse({"a.c"}).time_limit_ms, 10000);
  EXPECT_EQ(line.inputs, (std::vector<std::string>{"a.c", "dir/b.C"}));
  EXPECT_EQ(line.options, (std::vector<std::string>{"/SPIN", "/PLL8X"}));
  EXPECT_EQ(line.tools.q3cpp, "./cpp");
  EXPECT_EQ(line.tools.q3rcc, "q3rcc");
  EXPECT_EQ(line.tools.spinsim, "sim");
  EXPECT_EQ(line.libc_dir, "lib");
  EXPECT_EQ(line.kernel, "k.spin");
  EXPECT_EQ(line.temps_dir, "t");
  EXPECT_EQ(line.stop, CcStop::kBinary);
}

TEST(CcCommandLine, StagesAndAbsolutePathsOfCFiles) {
  EXPECT_EQ(Parse({"-E", "a.c"}).stop, CcStop::kPreprocess);
  EXPECT_EQ(Parse({"-S", "a.c", "b.c"}).stop, CcStop::kCompile);
  EXPECT_EQ(Parse({"--stop-after=listing", "a.c"}).stop, CcStop::kListing);
  EXPECT_EQ(Parse({"--stop-after=spin", "a.c"}).stop, CcStop::kSpin);
  // A path from the root is a C file, not an option.
  const CcCommandLine line = Parse({"/home/me/a.c", "/SPIN"});
  EXPECT_EQ(line.inputs, (std::vector<std::string>{"/home/me/a.c"}));
  EXPECT_EQ(line.options, (std::vector<std::string>{"/SPIN"}));
}

TEST(CcCommandLine, UsageErrorsSayWhat) {
  struct Case {
    std::vector<std::string> args;
    std::string want;
  };
  const Case cases[] = {
      {{}, "veltrix-cc: no C file (see veltrix-cc --help)"},
      {{"-x", "a.c"}, "veltrix-cc: unknown flag -x (see veltrix-cc --help)"},
      {{"--fast", "a.c"}, "veltrix-cc: unknown flag --fast (see veltrix-cc --help)"},
      {{"a.c", "-o"}, "veltrix-cc: -o needs a value"},
      {{"a.h"}, "veltrix-cc: a.h is not a C file (NAME.c)"},
      {{"--run=1", "a.c"}, "veltrix-cc: --run takes no value"},
      {{"--time-limit=0", "a.c"}, "veltrix-cc: --time-limit takes seconds from 0.001 to 100"},
      {{"--time-limit=100.001", "a.c"}, "veltrix-cc: --time-limit takes seconds from 0.001 to 100"},
      {{"--time-limit=0.0001", "a.c"}, "veltrix-cc: --time-limit takes seconds from 0.001 to 100"},
      {{"--time-limit=1.", "a.c"}, "veltrix-cc: --time-limit takes seconds from 0.001 to 100"},
      {{"--time-limit=-1", "a.c"}, "veltrix-cc: --time-limit takes seconds from 0.001 to 100"},
      {{"--stop-after=binary", "a.c"}, "veltrix-cc: --stop-after takes listing or spin"},
      {{"--q3rcc=", "a.c"}, "veltrix-cc: --q3rcc takes a file name (--q3rcc=FILE)"},
      {{"--libc", "a.c"}, "veltrix-cc: --libc takes a folder (--libc=DIR)"},
      {{"-E", "-S", "a.c"},
       "veltrix-cc: -E, -S and --stop-after each name the last stage; give one"},
      {{"--run", "-S", "a.c"},
       "veltrix-cc: --run needs the binary; it goes with neither -E, -S nor --stop-after"},
      {{"-E", "-o", "x.i", "a.c", "b.c"},
       "veltrix-cc: -o names one file, but -E and -S write one for each C file"},
      {{"a.c", "/SPIN", "b.c"}, "veltrix-cc: b.c follows the options; the /OPTIONs come last"},
  };
  for (const Case& c : cases) {
    std::string args;
    for (const std::string& arg : c.args) args += " " + arg;
    SCOPED_TRACE("args:" + args);
    CcCommandLine line;
    Error err;
    EXPECT_FALSE(ParseCcCommandLine(c.args, &line, &err));
    EXPECT_EQ(err.text, c.want);
  }
}

TEST(CcCommandLine, HelpAndVersionNeedNoFile) {
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
  const std::vector<std::string> help = CcHelpLines();
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(help.front(), "Usage: veltrix-cc [FLAG]... FILE.c... [/OPTION]...");
}

}  // namespace
}  // namespace veltrix
