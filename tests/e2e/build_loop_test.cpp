// build_loop_test.cpp - veltrix in the build loop of make and ninja: the dependency file
// rebuilds on each change of what the run read and never more, and with --if-changed ninja's
// restat stops the rebuild behind an unchanged program.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"
#include "tool_support.h"

namespace veltrix {
namespace {
namespace fs = std::filesystem;
using test::ReadSourceFile;
using test::RunResult;
using test::TempDir;
using test::WriteExample;

#ifndef _WIN32
RunResult Shell(const TempDir& dir, const std::string& script) {
  return test::RunProgram(dir.path(), "/bin/sh", {"-c", script});
}

// A name with a space and a "$", each of which make must read escaped.
TEST(BuildLoop, MakeRebuildsOnceForEachPrerequisiteAndAfterANewerKernel) {
  if (test::FindTool("make").empty()) GTEST_SKIP() << "no make on this machine";
  TempDir dir;
  WriteExample(dir, "my $prog");
  dir.Write("Makefile", std::string("all: my\\ $$prog.Spin\n"
                                    "my\\ $$prog.Spin: my\\ $$prog.Lst\n"
                                    "\techo run >> runs.txt\n"
                                    "\t'") +
                            VELTRIX_BINARY +
                            "' --depfile=prog.d 'my $$prog' > /dev/null\n"
                            "-include prog.d\n");
  ASSERT_EQ(Shell(dir, "make -s").status, 0);
  EXPECT_EQ(test::RecordedRuns(dir), 1u);
  EXPECT_EQ(dir.Read("prog.d"),
            "my\\ $$prog.Spin: my\\ $$prog.Lst Kernel.Spin\r\n\r\nmy\\ $$prog.Lst:\r\n\r\n"
            "Kernel.Spin:\r\n");
  ASSERT_EQ(Shell(dir, "make -s").status, 0);
  EXPECT_EQ(test::RecordedRuns(dir), 1u) << "nothing to do";
  size_t runs = 1;
  for (const std::string prerequisite : {"my $prog.Lst", "Kernel.Spin"}) {
    SCOPED_TRACE(prerequisite);
    test::MakeOlder(dir, "my $prog.Spin", 100);
    test::MakeOlder(dir, prerequisite, 50);
    ASSERT_EQ(Shell(dir, "make -s && make -s").status, 0);
    EXPECT_EQ(test::RecordedRuns(dir), ++runs) << "one rebuild, then nothing to do";
  }
  // A newer numbered kernel changes no prerequisite: after a clean build the run chooses it.
  fs::rename(dir.PathOf("Kernel.Spin"), dir.PathOf("Kernel_001.Spin"));
  ASSERT_EQ(Shell(dir, "rm -f 'my $prog.Spin' prog.d && make -s && make -s").status, 0);
  EXPECT_EQ(test::RecordedRuns(dir), ++runs);
  EXPECT_NE(dir.Read("prog.d").find(" Kernel_001.Spin\r\n"), std::string::npos)
      << dir.Read("prog.d");
  test::MakeOlder(dir, "my $prog.Spin", 100);
  test::MakeOlder(dir, "Kernel_001.Spin", 50);
  ASSERT_EQ(Shell(dir, "make -s && make -s").status, 0);
  EXPECT_EQ(test::RecordedRuns(dir), ++runs);
}

// With --if-changed the program keeps its time when its bytes stay, so ninja's restat leaves
// what is built from it alone; a change that reaches the program still goes through.
TEST(BuildLoop, NinjaWithRestatStopsBehindAnUnchangedProgram) {
  if (test::FindTool("ninja").empty()) GTEST_SKIP() << "no ninja on this machine";
  TempDir dir;
  WriteExample(dir, "hello");
  dir.Write("build.ninja", std::string("rule veltrix\n"
                                       "  command = echo run >> runs.txt && '") +
                               VELTRIX_BINARY +
                               "' --if-changed --depfile=hello.d hello > /dev/null\n"
                               "  depfile = hello.d\n"
                               "  deps = gcc\n"
                               "  restat = 1\n"
                               "build hello.Spin: veltrix hello.Lst\n"
                               "rule copy\n"
                               "  command = echo copy >> copies.txt && cp hello.Spin copy.txt\n"
                               "build copy.txt: copy hello.Spin\n");
  ASSERT_EQ(Shell(dir, "ninja >/dev/null && ninja").out, "ninja: no work to do.\n");
  EXPECT_EQ(test::RecordedRuns(dir), 1u);
  EXPECT_EQ(dir.Read("copies.txt"), "copy\n");
  // The template is newer, but the program it gives is the same. (Ninja compares with the
  // times it recorded, so the template goes forward in time.)
  test::MakeOlder(dir, "Kernel.Spin", -50);
  ASSERT_EQ(Shell(dir, "ninja >/dev/null && ninja").out, "ninja: no work to do.\n");
  EXPECT_EQ(test::RecordedRuns(dir), 2u);
  EXPECT_EQ(dir.Read("copies.txt"), "copy\n") << "restat stopped the rebuild";
  // A change of the program reaches what is built from it. (The template's time lies ahead
  // of the program's now, so this step is not followed by one with nothing to do.)
  dir.Write("Kernel.Spin", ReadSourceFile("examples/hello/Kernel.Spin") + "' one more line\r\n");
  test::MakeOlder(dir, "Kernel.Spin", -100);
  ASSERT_EQ(Shell(dir, "ninja >/dev/null").status, 0);
  EXPECT_EQ(test::RecordedRuns(dir), 3u);
  EXPECT_EQ(dir.Read("copies.txt"), "copy\ncopy\n");
}
#endif

// With --if-changed an unchanged program and log stay the files they were; a changed one is
// replaced. Without it every run replaces them.
TEST(IfChanged, LeavesUnchangedFilesAsTheyAre) {
  TempDir dir;
  WriteExample(dir, "hello");
  ASSERT_EQ(test::RunVeltrix(dir.path(), {"hello", "/LOG"}).status, 0);
  const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const std::string name : {"hello.Spin", "hello.Log"}) {
    fs::last_write_time(dir.PathOf(name), old_time);
  }
  // The times as the file system keeps them, which may be coarser than the clock's.
  const auto spin_time = fs::last_write_time(dir.PathOf("hello.Spin"));
  const auto log_time = fs::last_write_time(dir.PathOf("hello.Log"));
  ASSERT_EQ(test::RunVeltrix(dir.path(), {"--if-changed", "hello", "/LOG"}).status, 0);
  EXPECT_EQ(fs::last_write_time(dir.PathOf("hello.Spin")), spin_time);
  EXPECT_EQ(fs::last_write_time(dir.PathOf("hello.Log")), log_time);
  const std::string before = dir.Read("hello.Spin");
  dir.Write("Kernel.Spin", ReadSourceFile("examples/hello/Kernel.Spin") + "' one more line\r\n");
  ASSERT_EQ(test::RunVeltrix(dir.path(), {"--if-changed", "hello", "/LOG"}).status, 0);
  EXPECT_NE(dir.Read("hello.Spin"), before);
  EXPECT_NE(fs::last_write_time(dir.PathOf("hello.Spin")), spin_time);
  fs::last_write_time(dir.PathOf("hello.Spin"), old_time);
  ASSERT_EQ(test::RunVeltrix(dir.path(), {"hello", "/LOG"}).status, 0);
  EXPECT_NE(fs::last_write_time(dir.PathOf("hello.Spin")), spin_time) << "replaced as before";
  EXPECT_EQ(dir.Files(),
            (std::vector<std::string>{"Kernel.Spin", "hello.Log", "hello.Lst", "hello.Spin"}))
      << "no temporary file left";
}

// The dependency file names the log as a second target and NAME.c when Q3RCC ran; a run that
// ends in an error writes none, and leaves an old one as it was.
TEST(Depfile, NamesEveryFileTheRunReadAndIsWrittenOnlyAfterABuild) {
  TempDir dir;
  WriteExample(dir, "hello");
  ASSERT_EQ(test::RunVeltrix(dir.path(), {"--depfile=hello.d", "hello", "/LOG"}).status, 0);
  EXPECT_EQ(
      dir.Read("hello.d"),
      "hello.Spin hello.Log: hello.Lst Kernel.Spin\r\n\r\nhello.Lst:\r\n\r\nKernel.Spin:\r\n");
  dir.Write("Kernel.Spin", "' no marker\r\n");
  const RunResult run =
      test::RunVeltrix(dir.path(), {"--depfile=hello.d", "--line-map=h.map", "hello"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("File Kernel.Spin is not a Kernel file\r\n"), std::string::npos);
  EXPECT_EQ(
      dir.Read("hello.d"),
      "hello.Spin hello.Log: hello.Lst Kernel.Spin\r\n\r\nhello.Lst:\r\n\r\nKernel.Spin:\r\n");
  EXPECT_FALSE(dir.Exists("h.map"));
}

TEST(Depfile, NamesTheCSourceWhenTheCompilerRan) {
  TempDir dir;
  WriteExample(dir, "hello");
  dir.Write("hello.c", ReadSourceFile("examples/hello/hello.c"));
  fs::copy_file(VELTRIX_Q3RCC_HELLO, dir.PathOf(test::ProgramFile("Q3Rcc")));
  fs::permissions(dir.PathOf(test::ProgramFile("Q3Rcc")), fs::perms::owner_exec,
                  fs::perm_options::add);
  const RunResult run = test::RunVeltrix(dir.path(), {"--depfile=hello.d", "hello", "/OBJECT"});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(dir.Read("hello.d").find("hello.Spin: hello.Lst Kernel.Spin hello.c\r\n"),
            std::string::npos)
      << dir.Read("hello.d");
}

// A dependency file or map never takes the place of a file of the run: the run fails and
// writes nothing.
TEST(Depfile, NeverOverwritesAFileOfTheRun) {
  for (const std::string flag : {"--depfile=hello.lst", "--line-map=Kernel.Spin",
                                 "--depfile=HELLO.Spin", "--line-map=hello.Log"}) {
    SCOPED_TRACE(flag);
    TempDir dir;
    WriteExample(dir, "hello");
    const RunResult run = test::RunVeltrix(dir.path(), {flag, "hello", "/LOG"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Cannot write " + flag.substr(flag.find('=') + 1) + "\r\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"Kernel.Spin", "hello.Lst"}));
    EXPECT_EQ(dir.Read("hello.Lst"), ReadSourceFile("examples/hello/hello.Lst"));
  }
}

TEST(BuildLoopFlags, MapMessagesIsAModeOfItsOwnAndFlagsNeedTheirValues) {
  TempDir dir;
  RunResult run = test::RunVeltrix(dir.path(), {"--map-messages=x.map", "hello"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "veltrix: --map-messages takes no name and no option\r\n");
  run = test::RunVeltrix(dir.path(), {"--depfile", "hello"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "veltrix: --depfile takes a file name (--depfile=FILE)\r\n");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{});
}

}  // namespace
}  // namespace veltrix
