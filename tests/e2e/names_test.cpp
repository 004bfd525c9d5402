// names_test.cpp - what a run makes of the names and paths a new user types: the DOS rule
// kept (everything before the first "/" is the name), and a way out of each first mistake.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {

using test::CrLf;
using test::RunResult;
using test::RunVeltrix;
using test::TempDir;

const std::string kKernel = test::KernelTemplate({"PUB Main", "DAT"});

TEST(TypedNames, EachFirstMistakeSaysWhatHappenedAndWhatToType) {
  TempDir dir;
  dir.Write("hello.Lst", test::EndOnlyListing());
  dir.Write("Kernel.Spin", kKernel);
  std::filesystem::create_directories(dir.path() / "mist");
  dir.Write("mist/hello.Lst", test::EndOnlyListing());
  dir.Write("mist/Kernel.Spin", kKernel);
  const std::string abs_folder = (dir.path() / "mist").generic_string();
  const std::string kSlash = "A \"/\" starts the options, so the name ends before it; to build ";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> out;  // after the opening empty line
  };
  const Case cases[] = {
      {{"./hello"}, {"Cannot find ..Lst", kSlash + "./hello type: veltrix hello"}},
      {{"mist/hello"}, {"Cannot find mist.Lst", kSlash + "mist/hello type: veltrix -C mist hello"}},
      {{"mist/hello.Lst", "/SPIN"},
       {"Cannot find mist.Lst", kSlash + "mist/hello.Lst type: veltrix -C mist hello /SPIN"}},
      {{abs_folder + "/hello"},
       {(abs_folder[0] == '/'
             ? "Cannot find TestCode.Lst"
             : "Cannot find " + abs_folder.substr(0, abs_folder.find('/')) + ".Lst"),
        kSlash + abs_folder + "/hello type: veltrix -C " + abs_folder + " hello"}},
      {{},
       {"Cannot find TestCode.Lst",
        "Usage: veltrix [flags] NAME [/options]   reads NAME.Lst here, writes NAME.Spin",
        "veltrix --help shows the options and the flags"}},
      {{"hello", "--quiet"},
       {"Cannot find hello --quiet.Lst",
        "Flags go before the name, else they are part of it; type: veltrix --quiet hello"}},
      {{"hello", "-C", "mist", "/SPIN"},
       {"Cannot find hello -C mist.Lst",
        "Flags go before the name, else they are part of it; type: veltrix -C mist hello /SPIN"}},
      // A run of options is no path, and a name without a flag or a path gets no hint.
      {{"/SPIN/LOG"}, {"Cannot find TestCode.Lst"}},
      {{"nothing", "/SPIN"}, {"Cannot find nothing.Lst"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    RunResult run = RunVeltrix(dir.path(), c.args);
    std::vector<std::string> want = c.out;
    want.insert(want.begin(), "");
    EXPECT_EQ(run.out, CrLf(want));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
  }
}

// The ways that build: a name with its .Lst ending, and the listing of another folder by -C or
// --directory, which writes the program there.
TEST(TypedNames, ExtensionAndFolderFlagsBuild) {
  struct Case {
    std::vector<std::string> args;
    std::string program;  // relative to the test's folder
  };
  const Case cases[] = {
      {{"hello.Lst", "/SPIN"}, "hello.Spin"},
      {{"hello.lst"}, "hello.Spin"},
      {{"-C", "mist", "hello", "/SPIN"}, "mist/hello.Spin"},
      {{"-Cmist", "hello"}, "mist/hello.Spin"},
      {{"--directory=mist", "--quiet", "hello.Lst"}, "mist/hello.Spin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "mist");
    for (const std::string folder : {"", "mist/"}) {
      dir.Write(folder + "hello.Lst", test::EndOnlyListing());
      dir.Write(folder + "Kernel.Spin", kKernel);
    }
    RunResult run = RunVeltrix(dir.path(), c.args);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / c.program));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "hello.Lst.Spin"));
    if (c.program != "hello.Spin") {
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "hello.Spin"));
    }
  }
}

TEST(TypedNames, AFolderThatIsNotThereEndsTheRunAsAFlagError) {
  TempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-C", "nowhere", "hello"}, {"--directory=nowhere", "hello"}}) {
    RunResult run = RunVeltrix(dir.path(), args);
    EXPECT_EQ(run.err, CrLf({"veltrix: cannot run in nowhere: no such folder"}));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);
  }
  RunResult run = RunVeltrix(dir.path(), {"-C"});
  EXPECT_EQ(run.err,
            CrLf({"veltrix: --directory takes a folder name (--directory=DIR or -C DIR)"}));
  EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace veltrix
