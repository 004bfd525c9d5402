// spin_compilers_test.cpp - every whole program among the golden cases compiles with both Spin
// compilers, OpenSpin and flexspin, and so does the example with every clock option.
//
// A golden case is a whole program when it is built on the example's tree (its file "base"
// names examples/hello): the example's kernel, or a variant of it, with a listing. Those cases
// hold the program kinds, clock modes, PLL factors, speeds and board presets of the golden
// tests. Each program is compiled in a folder with the case's inputs, so that an object it
// names (a debugger) is found.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "test_support.h"
#include "tool_support.h"

namespace veltrix::test {
namespace {

namespace fs = std::filesystem;

// The programs that one compiler refuses although VELTRIX writes them as it should: those that
// hold a line. The test expects the refusal, with its error, so that a row that no longer
// holds is seen.
struct KnownDifference {
  std::string_view compiler;
  std::string_view line;   // a whole line of the program
  std::string_view error;  // a part of the compiler's message
  std::string_view why;
};

// The known differences between the compilers. An RC clock mode takes no frequency: OpenSpin
// refuses _XINFREQ and _CLKFREQ beside RCFAST and RCSLOW ("_CLKFREQ/_XINFREQ not allowed
// with RCFAST/RCSLOW"), while flexspin needs one of them; leaving _CLKMODE out instead is no
// way either, since flexspin's default is then an 80 MHz crystal, not RCFAST. No form of the
// clock settings is taken by both.
constexpr KnownDifference kKnownDifferences[] = {
    {"flexspin", "  _CLKMODE      = RCFAST", "Must set at least one of _XINFREQ or _CLKFREQ",
     "flexspin needs a frequency beside an RC clock mode, which OpenSpin refuses there"},
    {"flexspin", "  _CLKMODE      = RCSLOW", "Must set at least one of _XINFREQ or _CLKFREQ",
     "flexspin needs a frequency beside an RC clock mode, which OpenSpin refuses there"},
};

// Golden cases on the example's tree whose program is broken on purpose, with why.
struct BrokenOnPurpose {
  std::string_view golden_case;
  std::string_view why;
};
constexpr BrokenOnPurpose kBrokenOnPurpose[] = {
    {"byte_field_text", "its listing holds text where the bytes go, which the program keeps"},
};

const fs::path& GoldenDir() {
  static const fs::path dir = fs::path(VELTRIX_SOURCE_DIR) / "tests" / "golden";
  return dir;
}

bool IsBrokenOnPurpose(std::string_view name) {
  return std::any_of(std::begin(kBrokenOnPurpose), std::end(kBrokenOnPurpose),
                     [&](const BrokenOnPurpose& b) { return b.golden_case == name; });
}

// The golden cases that are whole programs, sorted.
std::vector<std::string> ProgramCases() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(GoldenDir(), ec)) {
    const fs::path base = entry.path() / "base";
    if (!fs::exists(base)) continue;
    const std::vector<std::string> lines = SplitLines(ReadWhole(base));
    const std::string name = entry.path().filename().string();
    if (lines.empty() || lines[0] != "examples/hello" || IsBrokenOnPurpose(name)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// True when program holds line as a whole line.
bool HoldsLine(std::string_view program, std::string_view line) {
  for (const std::string& held : SplitLines(program)) {
    if (held == line) return true;
  }
  return false;
}

const KnownDifference* FindDifference(std::string_view program, std::string_view compiler) {
  for (const KnownDifference& d : kKnownDifferences) {
    if (d.compiler == compiler && HoldsLine(program, d.line)) return &d;
  }
  return nullptr;
}

// Compiles program (the name of a .spin file in dir) with both compilers, at the paths given:
// each takes it, or refuses it as a row of kKnownDifferences says.
void ExpectBothCompile(const std::string& openspin, const std::string& flexspin, const TempDir& dir,
                       const std::string& program) {
  const std::string stem = program.substr(0, program.size() - 5);
  const std::string text = dir.Read(program);
  struct Compiler {
    std::string_view name;
    std::string path;
    std::vector<std::string> args;
  };
  const Compiler compilers[] = {
      {"openspin", openspin, {"-q", "-o", stem + ".binary", program}},
      {"flexspin", flexspin, {"-q", "-o", stem + ".flexspin.binary", program}},
  };
  for (const Compiler& compiler : compilers) {
    const RunResult run = RunProgram(dir.path(), compiler.path, compiler.args);
    const std::string said = run.out + run.err;
    const KnownDifference* known = FindDifference(text, compiler.name);
    if (known != nullptr) {
      EXPECT_FALSE(run.exited && run.status == 0)
          << compiler.name << " now takes the program; remove its row (" << known->why
          << ") from kKnownDifferences";
      EXPECT_NE(said.find(known->error), std::string::npos)
          << compiler.name << " refuses the program otherwise than the row says:\n"
          << said;
      continue;
    }
    EXPECT_TRUE(run.exited && run.status == 0)
        << compiler.name << " refuses " << program << " (status " << run.status << "):\n"
        << said;
  }
}

// True when name ends in ".spin" in any letter case.
bool IsSpinFile(std::string_view name) {
  return name.size() > 5 && EqualsUpperAscii(name.substr(name.size() - 5), ".SPIN");
}

// The name with its extension written ".spin": the compilers look for an object's file so.
std::string LowerExtension(std::string_view name) {
  return std::string(name.substr(0, name.size() - 5)) + ".spin";
}

class GoldenProgram : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenProgram, CompilesWithBothSpinCompilers) {
  VELTRIX_NEED_TOOL(openspin, "openspin");
  VELTRIX_NEED_TOOL(flexspin, "flexspin");
  const fs::path case_dir = GoldenDir() / GetParam();
  TempDir dir;
  CopyGoldenInputs(case_dir, dir);
  for (const std::string& name : dir.Files()) {
    if (IsSpinFile(name)) dir.Write(LowerExtension(name), dir.Read(name));
  }
  std::vector<std::string> programs;
  for (const auto& entry : fs::directory_iterator(case_dir / "output")) {
    const std::string name = entry.path().filename().string();
    if (!IsSpinFile(name)) continue;
    dir.Write(LowerExtension(name), ReadWhole(entry.path()));
    programs.push_back(LowerExtension(name));
  }
  ASSERT_EQ(programs.size(), 1u) << "a whole program writes one .Spin file";
  ExpectBothCompile(openspin, flexspin, dir, programs[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenProgram, ::testing::ValuesIn(ProgramCases()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// Every row of the tables is about a golden case that is there: each known difference is held
// by some golden program, and each case broken on purpose exists.
TEST(GoldenProgram, TheTablesNameCasesThatExist) {
  for (const KnownDifference& d : kKnownDifferences) {
    bool held = false;
    for (const std::string& name : ProgramCases()) {
      for (const auto& entry : fs::directory_iterator(GoldenDir() / name / "output")) {
        if (IsSpinFile(entry.path().filename().string()) &&
            HoldsLine(ReadWhole(entry.path()), d.line)) {
          held = true;
        }
      }
    }
    EXPECT_TRUE(held) << "no golden program holds \"" << d.line << "\"";
  }
  for (const BrokenOnPurpose& b : kBrokenOnPurpose) {
    EXPECT_TRUE(fs::exists(GoldenDir() / std::string(b.golden_case) / "args")) << b.golden_case;
  }
}

// The example with each clock option that the golden cases leave out: together with them every
// clock mode, PLL factor, speed and board preset.
TEST(ClockOptions, EveryOneCompilesWithBothSpinCompilers) {
  VELTRIX_NEED_TOOL(openspin, "openspin");
  VELTRIX_NEED_TOOL(flexspin, "flexspin");
  const std::vector<std::vector<std::string>> option_sets = {
      {"/XTAL2", "/PLL4X", "/6MHZ"},
      {"/XTAL3", "/PLL2X", "/96MHZ"},
      {"/XINPUT", "/PLL8X", "/80MHZ"},
      {"/XTAL1", "/PLL1X", "/10MHZ"},
      {"/PLL16X", "/100MHZ"},
      {"/5MHZ"},
      {"/KORVEL"},
      {"/PROTO"},
      {"/DEMO"},
      {"/RCFAST", "/PLL8X", "/10MHZ"},
      {"/TEST", "/RCSLOW"},
  };
  for (const std::vector<std::string>& options : option_sets) {
    std::string shown;
    for (const std::string& option : options) shown += option;
    SCOPED_TRACE(shown);
    TempDir dir;
    WriteExample(dir);
    std::vector<std::string> args = {"hello"};
    args.insert(args.end(), options.begin(), options.end());
    ASSERT_EQ(RunVeltrix(dir.path(), args).status, 0);
    dir.Write("hello.spin", dir.Read("hello.Spin"));
    ExpectBothCompile(openspin, flexspin, dir, "hello.spin");
  }
}

}  // namespace
}  // namespace veltrix::test
