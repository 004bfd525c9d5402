// depfile_tools_test.cpp - the dependency file read by real make and ninja, over names that
// need escaping, and the names it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"
#include "tool_support.h"

namespace veltrix {
namespace {
namespace fs = std::filesystem;
using test::RunResult;
using test::TempDir;

#ifndef _WIN32
// Names that make and ninja must read back as written: each needs one escape or more.
const char* const kReadableNames[] = {
    "my prog",        // a space
    "a#b",            // a comment
    "cost$5",         // a variable
    "a:b",            // a rule's colon
    "100%",           // a pattern in a target
    "back\\ slash",   // a backslash before a space
    "dir\\file",      // a backslash elsewhere
    "caf\xc3\xa9",    // bytes from 0x80 on
    "(x){y}]!@-~+,",  // what stands as it is
    "a: %b$c #d",
};

// script run by the shell in dir, with $0 the built program and $1 the name.
RunResult Shell(const TempDir& dir, const std::string& script, const std::string& name = {}) {
  return test::RunProgram(dir.path(), "/bin/sh", {"-c", script, VELTRIX_BINARY, name});
}

// make builds NAME.Spin once, then has nothing to do, rebuilds when the listing is newer, and
// gets past a listing that was removed through its empty rule.
TEST(DepfileTools, MakeReadsEveryNameAsWritten) {
  if (test::FindTool("make").empty()) GTEST_SKIP() << "no make on this machine";
  for (const std::string name : kReadableNames) {
    SCOPED_TRACE(name);
    TempDir dir;
    test::WriteExample(dir, name);
    dir.Write("Makefile",
              "%.Spin:\n"
              "\techo run >> runs.txt\n"
              "\t\"$(VELTRIX)\" --depfile=t.d '$*' > /dev/null\n"
              "-include t.d\n");
    const std::string make = "make -s VELTRIX=\"$0\" -- \"$1.Spin\"";
    RunResult run = Shell(dir, make, name);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(dir.Exists("t.d"));
    EXPECT_EQ(test::RecordedRuns(dir), 1u);
    run = Shell(dir, make, name);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::RecordedRuns(dir), 1u) << "nothing to do\n" << dir.Read("t.d");
    test::MakeOlder(dir, name + ".Spin", 100);
    test::MakeOlder(dir, name + ".Lst", 50);
    run = Shell(dir, make, name);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::RecordedRuns(dir), 2u) << "the listing is newer\n" << dir.Read("t.d");
    fs::remove(dir.PathOf(name + ".Lst"));
    run = Shell(dir, make, name);
    EXPECT_EQ(run.err.find("No rule to make target"), std::string::npos) << run.err;
    EXPECT_EQ(test::RecordedRuns(dir), 3u) << "the removed listing rebuilds";
  }
}

// ninja (deps = gcc) records the names as they are on disk, then has nothing to do, and
// rebuilds when the listing is newer.
TEST(DepfileTools, NinjaRecordsEveryNameAsWritten) {
  if (test::FindTool("ninja").empty()) GTEST_SKIP() << "no ninja on this machine";
  for (const std::string name : kReadableNames) {
    SCOPED_TRACE(name);
    TempDir dir;
    test::WriteExample(dir, name);
    // The manifest's own escapes: "$$" in a command, "$$", "$ " and "$:" in a path.
    std::string in_command;
    std::string in_path;
    for (char c : name) {
      if (c == '$' || c == ' ' || c == ':') in_path += '$';
      if (c == '$') in_command += '$';
      in_path += c;
      in_command += c;
    }
    dir.Write("build.ninja", "rule veltrix\n  command = echo run >> runs.txt && '" +
                                 std::string(VELTRIX_BINARY) + "' --depfile=t.d '" + in_command +
                                 "' > /dev/null\n  depfile = t.d\n  deps = gcc\nbuild " + in_path +
                                 ".Spin: veltrix\n");
    RunResult run = Shell(dir, "ninja > /dev/null && ninja -t deps");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<std::string> lines = test::SplitLines(run.out);
    ASSERT_GE(lines.size(), 3u) << run.out;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 3),
              (std::vector<std::string>{"    " + name + ".Lst", "    Kernel.Spin"}))
        << run.out;
    EXPECT_EQ(Shell(dir, "ninja").out, "ninja: no work to do.\n");
    test::MakeOlder(dir, name + ".Lst", -50);
    run = Shell(dir, "ninja > /dev/null");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::RecordedRuns(dir), 2u);
  }
}
#endif

// A name that make or ninja cannot read gives a warning and no dependency file; with --werror
// the warning stops the build as every warning does.
TEST(DepfileTools, ANameThatCannotBeReadIsAWarningAndNoFile) {
  std::vector<std::string> names = {"a;b", "a=b", "a&b", "it's", "a[x]b"};
#ifndef _WIN32
  // Bytes that Windows keeps out of file names.
  names.insert(names.end(), {"a|b", "tab\tname", "a<b>"});
#endif
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TempDir dir;
    test::WriteExample(dir, name);
    RunResult run = test::RunVeltrix(dir.path(), {"--quiet", "--depfile=t.d", name, "/SPIN"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, test::CrLf({"t.d not written: make or ninja cannot read the file name " +
                                   name + ".Spin"}));
    EXPECT_TRUE(dir.Exists(name + ".Spin"));
    EXPECT_FALSE(dir.Exists("t.d"));
    fs::remove(dir.PathOf(name + ".Spin"));
    run = test::RunVeltrix(dir.path(), {"--quiet", "--werror", "--depfile=t.d", name, "/SPIN"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, test::CrLf({"t.d not written: make or ninja cannot read the file name " +
                                       name + ".Spin",
                                   name + ".Spin not written: warnings are errors"}));
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"Kernel.Spin", name + ".Lst"}));
  }
}

#ifndef _WIN32
// A line end in a name leaves out the line map and the dependency file with a warning each;
// with --werror they stop the build.
TEST(DepfileTools, ALineEndInANameStopsAWerrorBuild) {
  const std::string name = "two\nlines";
  TempDir dir;
  test::WriteExample(dir, name);
  RunResult run =
      test::RunVeltrix(dir.path(), {"--quiet", "--werror", "--line-map=m.map", name, "/SPIN"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, test::CrLf({"m.map not written: a file name holds a line end",
                                 name + ".Spin not written: warnings are errors"}));
  run = test::RunVeltrix(dir.path(), {"--quiet", "--werror", "--depfile=t.d", name, "/SPIN"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, test::CrLf({"t.d not written: a file name holds a line end",
                                 name + ".Spin not written: warnings are errors"}));
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"Kernel.Spin", name + ".Lst"}));
}
#endif

}  // namespace
}  // namespace veltrix
