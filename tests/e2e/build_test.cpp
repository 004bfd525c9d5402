// build_test.cpp - whole builds of the built program on small kernel templates: the output
// program and the processing log byte for byte, the console text and the exit status.
//
// Each case is a directory under tests/e2e/cases: in/ holds the files the run starts with,
// out/ the files it must write, stdout the console text. Every file of in/ that out/ does not
// name must be left as it was, and no other file may appear.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {
using test::CrLf;
using test::ReadSourceFile;
using test::RunResult;
using test::RunVeltrix;
using test::TempDir;

namespace fs = std::filesystem;

struct BuildCase {
  const char* name;
  std::vector<std::string> args;
  int status;
};

// A row shows as its name, in test listings and in failures.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

std::string CasePath(const std::string& name, const std::string& part) {
  return "tests/e2e/cases/" + name + "/" + part;
}

std::vector<std::string> CaseFiles(const std::string& name, const std::string& part) {
  std::vector<std::string> files;
  fs::path dir = fs::path(VELTRIX_SOURCE_DIR) / CasePath(name, part);
  if (!fs::exists(dir)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    files.push_back(entry.path().filename().string());
  }
  return files;
}

// Copies the case's in/ files into dir.
void SetUpCase(const std::string& name, const TempDir& dir) {
  for (const std::string& file : CaseFiles(name, "in")) {
    dir.Write(file, ReadSourceFile(CasePath(name, "in/" + file)));
  }
}

// Compares the directory after the run with the case's expectations.
void ExpectCaseResult(const std::string& name, const TempDir& dir, const RunResult& run) {
  EXPECT_EQ(run.out, ReadSourceFile(CasePath(name, "stdout")));
  EXPECT_EQ(run.err, "");
  std::set<std::string> want_files;
  for (const std::string& file : CaseFiles(name, "in")) {
    want_files.insert(file);
    SCOPED_TRACE("input " + file);
    if (!fs::exists(fs::path(VELTRIX_SOURCE_DIR) / CasePath(name, "out/" + file))) {
      EXPECT_EQ(dir.Read(file), ReadSourceFile(CasePath(name, "in/" + file)));
    }
  }
  for (const std::string& file : CaseFiles(name, "out")) {
    want_files.insert(file);
    SCOPED_TRACE("output " + file);
    EXPECT_EQ(dir.Read(file), ReadSourceFile(CasePath(name, "out/" + file)));
  }
  std::vector<std::string> files = dir.Files();
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), want_files);
}

class BuildRun : public testing::TestWithParam<BuildCase> {};

TEST_P(BuildRun, WritesTheExpectedFiles) {
  const BuildCase& c = GetParam();
  TempDir dir;
  SetUpCase(c.name, dir);
  RunResult run = RunVeltrix(dir.path(), c.args);
  EXPECT_EQ(run.status, c.status);
  ExpectCaseResult(c.name, dir, run);
}

const BuildCase kCases[] = {
    {"spin_sections", {"prog"}, 0},
    {"dat_columns", {"prog"}, 0},
    {"directives", {"prog", "/debug", "/tv", "/log"}, 0},
    {"log_if_else", {"prog", "/log"}, 0},
    {"log_select", {"prog", "/tv", "/ntsc", "/log"}, 0},
    {"unbalanced_end", {"prog", "/log"}, 0},
    {"header_box_8", {"Blinker8"}, 0},
    {"header_box_62", {"A_program_name_of_sixty_two_letters_that_just_fits_the_box_062"}, 0},
    {"header_box_63", {"A_program_name_of_sixty_three_letters_that_no_longer_fits_in_63"}, 0},
    {"header_box_71",
     {"A_program_name_of_seventy_one_letters_that_runs_past_the_right_edge_071"},
     0},
    {"cogdebug_found", {"prog"}, 0},
    {"cogdebug_missing", {"prog"}, 0},
    {"not_a_kernel", {"prog"}, 1},
    {"tab_indented", {"prog"}, 0},
    {"lone_labels", {"prog"}, 0},
    {"keyword_case", {"prog"}, 0},
    {"block_comments", {"prog"}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, BuildRun, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BuildCase>& info) {
                           return std::string(info.param.name);
                         });

// A kernel template that the lookup finds but that cannot be read.
TEST(BuildFailure, UnreadableKernelEndsTheRun) {
  TempDir dir;
  dir.Write("prog.Lst", "");
  test::UnopenableFile kernel(dir, "Kernel.Spin");
  RunResult run = RunVeltrix(dir.path(), {"prog"});
  EXPECT_EQ(run.out, CrLf({"", "Cannot open Kernel.Spin"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"Kernel.Spin", "prog.Lst"}));
}

// A full disk while the program is written: the older program keeps its content and no
// temporary file is left. The shell limits the size of files that the run may write.
TEST(BuildFailure, FailedWriteKeepsTheOlderProgram) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a shell's ulimit, which Windows lacks";
#endif
  TempDir dir;
  std::vector<std::string> kernel = {"' <<KERNEL FOR LCC>>", "CON"};
  for (int i = 0; i < 200; ++i) kernel.push_back("  constant_" + std::to_string(i) + " = 0");
  dir.Write("Kernel.Spin", CrLf(kernel));
  dir.Write("prog.Lst", "");
  dir.Write("prog.Spin", CrLf({"' an older build"}));
  RunResult run = test::RunProgram(
      dir.path(), "/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" prog", VELTRIX_BINARY});
  EXPECT_EQ(run.out, CrLf({"", "Cannot write prog.Spin"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(dir.Read("prog.Spin"), CrLf({"' an older build"}));
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"Kernel.Spin", "prog.Lst", "prog.Spin"}));
}

}  // namespace
}  // namespace veltrix
