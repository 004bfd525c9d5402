// method_wrappers_test.cpp - whole runs with INSERT METHODS and a stand-in compiler.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {

using test::CrLf;
using test::ReadSourceFile;
using test::RunVeltrix;
using test::TempDir;

constexpr char kFixtures[] = "tests/fixtures/wrappers/";

std::string Fixture(const std::string& name) { return ReadSourceFile(kFixtures + name); }

// A directory with the kernel template, an empty listing and the C source of program name,
// and the stand-in compiler Q3Rcc.Exe: it records its arguments in argv.txt, one "[arg]" line
// each (its own name first), prints say (when not empty) and copies the symbolic fixture to the
// file after "-f".
void Prepare(const TempDir& dir, const std::string& name, const std::string& say = "") {
  dir.Write("Kernel.Spin", Fixture("Kernel.Spin"));
  dir.Write(name + ".Lst", test::EndOnlyListing());
  dir.Write(name + ".c", "int sum(int a, char b) { return a + b; }\n");
  dir.Write("symbols.in", Fixture("symbols.$sy"));
  test::InstallStandIn(dir, "Q3Rcc.Exe", say.empty() ? "" : "say " + say + "\n");
}

TEST(MethodWrappersRun, ObjectGetsOneMethodHeadPerFunction) {
  TempDir dir;
  Prepare(dir, "prog");
  dir.Write("Lcc.Exe", "");
  dir.Write("Q3Cpp.Exe", "");
  test::RunResult run = RunVeltrix(dir.path(), {"prog", "/OBJECT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, CrLf({""}));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.Read("prog.Spin"), Fixture("expected_object.Spin"));
  EXPECT_EQ(dir.Read("argv.txt"),
            "[./Q3Rcc.Exe]\n[-target=symbolic]\n[-g]\n[prog.c]\n[-f]\n[prog.$sy]\n");
  EXPECT_FALSE(dir.Exists("prog.$sy"));
}

TEST(MethodWrappersRun, MessagesComeBeforeWhatTheCompilerPrints) {
  TempDir dir;
  Prepare(dir, "prog", "q3rcc: compiling");
  test::RunResult run = RunVeltrix(dir.path(), {"prog", "/OBJECT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            CrLf({"", "Cannot find Lcc.Exe", "Cannot find Q3Cpp.Exe"}) + "q3rcc: compiling\n");
  EXPECT_EQ(dir.Read("prog.Spin"), Fixture("expected_object.Spin"));
}

TEST(MethodWrappersRun, WithoutObjectNothingRunsAndNoMethodsAreWritten) {
  TempDir dir;
  Prepare(dir, "prog");
  dir.Write("Q3CPP.EXE", "");
  test::RunResult run = RunVeltrix(dir.path(), {"prog", "/SPIN"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, CrLf({"", "Cannot find Lcc.Exe", "Option /SPIN was not used"}));
  EXPECT_EQ(dir.Read("prog.Spin"), Fixture("expected_plain.Spin"));
  EXPECT_FALSE(dir.Exists("argv.txt"));
}

// A name with a space, a "$" or letters outside ASCII (UTF-8 here; UTF-16 at the Windows
// boundary) is found, written and handed to the compiler as one argument.
TEST(MethodWrappersRun, SourceNameWithSpacesAndNonAsciiLettersReachesTheCompilerWhole) {
  for (const std::string name : {"my $prog", "h\xC3\xA9llo w\xC3\xB6rld"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    Prepare(dir, name);
    dir.Write("lcc", "");
    dir.Write("q3cpp", "");
    test::RunResult run = RunVeltrix(dir.path(), {name, "/object"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, CrLf({""}));
    EXPECT_EQ(dir.Read(name + ".Spin"), Fixture("expected_object.Spin"));
    EXPECT_EQ(dir.Read("argv.txt"), "[./Q3Rcc.Exe]\n[-target=symbolic]\n[-g]\n[" + name +
                                        ".c]\n[-f]\n[" + name + ".$sy]\n");
    std::vector<std::string> want = {"Kernel.Spin", "Q3Rcc.Exe",   "argv.txt",
                                     "lcc",         name + ".Lst", name + ".Spin",
                                     name + ".c",   "q3cpp",       "symbols.in"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(dir.Files(), want);
  }
}

}  // namespace
}  // namespace veltrix
