// method_wrappers_test.cpp - whole runs with INSERT METHODS and a stand-in compiler.

#include <gtest/gtest.h>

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
// each, prints say (when not empty) and copies the symbolic fixture to the file after "-f".
void Prepare(const TempDir& dir, const std::string& name, const std::string& say = "") {
  dir.Write("Kernel.Spin", Fixture("Kernel.Spin"));
  dir.Write(name + ".Lst", "");
  dir.Write(name + ".c", "int sum(int a, char b) { return a + b; }\n");
  dir.Write("symbols.in", Fixture("symbols.$sy"));
  std::string script = "#!/bin/sh\nprintf '[%s]\\n' \"$@\" > argv.txt\n";
  if (!say.empty()) script += "echo '" + say + "'\n";
  script += "cat symbols.in > \"$5\"\n";
  dir.Write("Q3Rcc.Exe", script);
  std::filesystem::permissions(dir.path() / "Q3Rcc.Exe", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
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
  EXPECT_EQ(dir.Read("argv.txt"), "[-target=symbolic]\n[-g]\n[prog.c]\n[-f]\n[prog.$sy]\n");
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
  EXPECT_EQ(run.out, CrLf({"", "Cannot find Lcc.Exe"}));
  EXPECT_EQ(dir.Read("prog.Spin"), Fixture("expected_plain.Spin"));
  EXPECT_FALSE(dir.Exists("argv.txt"));
}

TEST(MethodWrappersRun, SourceNameWithASpaceAndADollarReachesTheCompilerWhole) {
  TempDir dir;
  Prepare(dir, "my $prog");
  dir.Write("lcc", "");
  dir.Write("q3cpp", "");
  test::RunResult run = RunVeltrix(dir.path(), {"my $prog", "/object"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, CrLf({""}));
  EXPECT_EQ(dir.Read("my $prog.Spin"), Fixture("expected_object.Spin"));
  EXPECT_EQ(dir.Read("argv.txt"), "[-target=symbolic]\n[-g]\n[my $prog.c]\n[-f]\n[my $prog.$sy]\n");
  EXPECT_EQ(dir.Files(),
            (std::vector<std::string>{"Kernel.Spin", "Q3Rcc.Exe", "argv.txt", "lcc", "my $prog.Lst",
                                      "my $prog.Spin", "my $prog.c", "q3cpp", "symbols.in"}));
}

}  // namespace
}  // namespace veltrix
