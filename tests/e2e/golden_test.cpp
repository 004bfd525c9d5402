// golden_test.cpp - whole runs of the built program, compared byte for byte with reviewed
// expected files under tests/golden/.
//
// Each directory tests/golden/CASE/ that holds a file "args" is one case. What the run starts
// with: args, the arguments, one per line; base, when there is one, a directory of the source
// tree (such as examples/hello) whose files are put into the run's directory first; input/,
// files put there next (a kernel template and a listing, a second kernel, a debugger object,
// files that stand for the LCC programs); stand_ins, the names under which the stand-in
// compiler for the example (tests/stand_ins/q3rcc_hello.cpp) is put there, one per line, or
// a name followed by " record_args" for the stand-in that does what the case's standin.txt
// asks (tests/stand_ins/record_args.cpp); posix_only, when there is one, marks a case that
// only a POSIX system can give (a compiler ended by a signal). What the run must give: status,
// stdout, stderr, and output/ with every file that the run leaves besides its inputs, which it must
// leave as they were. scripts/update-golden.sh writes the expected files; these tests never do.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "test_support.h"

namespace veltrix::test {
namespace {

namespace fs = std::filesystem;

const fs::path& SourceDir() {
  static const fs::path dir(VELTRIX_SOURCE_DIR);
  return dir;
}

fs::path GoldenDir() { return SourceDir() / "tests" / "golden"; }

std::string ReadPath(const fs::path& path) {
  return ReadSourceFile(fs::relative(path, SourceDir()).generic_string());
}

// The case directories, sorted, so that each case gets its own line in the report.
std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(GoldenDir(), ec)) {
    if (entry.is_directory() && fs::exists(entry.path() / "args")) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> ExpectedOutputs(const fs::path& case_dir) {
  std::map<std::string, std::string> files;
  if (!fs::exists(case_dir / "output")) return files;
  for (const auto& entry : fs::directory_iterator(case_dir / "output")) {
    files[entry.path().filename().string()] = ReadPath(entry.path());
  }
  return files;
}

template <typename Map>
std::set<std::string> Names(const Map& files) {
  std::set<std::string> names;
  for (const auto& [name, content] : files) names.insert(name);
  return names;
}

class GoldenRun : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, MatchesExpectedFiles) {
  const fs::path case_dir = GoldenDir() / GetParam();
#ifdef _WIN32
  if (fs::exists(case_dir / "posix_only")) GTEST_SKIP() << "a case for POSIX systems";
#endif
  if (fs::exists(case_dir / "base")) {
    ASSERT_EQ(SplitLines(ReadPath(case_dir / "base")).size(), 1u) << "base names one directory";
  }
  TempDir dir;
  const std::map<std::string, std::string> inputs = CopyGoldenInputs(case_dir, dir);

  const std::vector<std::string> args = SplitLines(ReadPath(case_dir / "args"));
  RunResult run = RunVeltrix(dir.path(), args);

  EXPECT_EQ(run.status, std::stoi(ReadPath(case_dir / "status")));
  EXPECT_EQ(run.out, ReadPath(case_dir / "stdout"));
  EXPECT_EQ(run.err, ReadPath(case_dir / "stderr"));

  std::map<std::string, std::string> outputs;
  for (const std::string& name : dir.Files()) {
    auto input = inputs.find(name);
    if (input == inputs.end()) {
      outputs[name] = dir.Read(name);
    } else {
      EXPECT_EQ(dir.Read(name), input->second) << "the run changed its input " << name;
    }
  }
  const std::map<std::string, std::string> expected = ExpectedOutputs(case_dir);
  ASSERT_EQ(Names(outputs), Names(expected)) << "files left by the run besides its inputs";
  for (const auto& [name, content] : expected) {
    EXPECT_EQ(outputs[name], content) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenRun, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// The fields of one assembly line of a generated program: label, mnemonic, operands.
struct AsmLine {
  std::string label;
  std::string mnemonic;
  std::string operands;
};

bool IsCondition(std::string_view word) {
  return word.size() > 3 && (word.substr(0, 3) == "IF_" || word.substr(0, 3) == "if_");
}

// Splits a DAT line that is not a comment into its fields. A label stands in column 1.
AsmLine SplitAsm(std::string_view line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    if (line[at] == '\'') break;
    size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    words.emplace_back(line.substr(at, end - at));
    at = end;
  }
  AsmLine fields;
  size_t next = 0;
  if (!line.empty() && line[0] != ' ' && !words.empty()) fields.label = words[next++];
  if (next < words.size() && IsCondition(words[next])) ++next;
  if (next < words.size()) fields.mnemonic = words[next++];
  if (next < words.size()) fields.operands = words[next];
  return fields;
}

// Every program generated from the example (the cases that leave a hello.Spin) must compile: each
// jump and call goes to a label of the program, each called subroutine has its _ret label, and each
// name whose address the Spin code takes is a DAT label or a variable. The jump table takes its
// targets from the listing's opcode names, so this catches an opcode without a routine.
TEST(GoldenPrograms, EveryJumpTargetAndAddressIsDefined) {
  int checked = 0;
  for (const std::string& name : CaseNames()) {
    const fs::path program = GoldenDir() / name / "output" / "hello.Spin";
    if (!fs::exists(program)) continue;
    SCOPED_TRACE(name);
    ++checked;
    std::set<std::string> labels;
    std::vector<std::pair<std::string, std::string>> jumps;  // mnemonic, target
    std::vector<std::string> addresses;                      // @Name in Spin code
    std::string section;
    for (const std::string& line : SplitLines(ReadPath(program))) {
      if (line.size() >= 3 && line[0] != ' ' && (line.size() == 3 || line[3] == ' ')) {
        const std::string word = line.substr(0, 3);
        if (word == "CON" || word == "VAR" || word == "OBJ" || word == "PUB" || word == "PRI" ||
            word == "DAT") {
          section = word;
          continue;
        }
      }
      if (section != "DAT") {
        const std::string code = line.substr(0, line.find('\''));
        if (section == "VAR") {
          AsmLine var = SplitAsm(code);  // size and name: "long  cog"
          labels.insert(LowerAscii(var.operands.substr(0, var.operands.find('['))));
        }
        for (size_t at = code.find('@'); at != std::string::npos; at = code.find('@', at + 1)) {
          size_t end = code.find_first_of(",)[ ", at);
          addresses.push_back(LowerAscii(code.substr(at + 1, end - at - 1)));
        }
        continue;
      }
      if (line.empty() || line.find_first_not_of(' ') == std::string::npos) continue;
      if (line[line.find_first_not_of(' ')] == '\'') continue;
      AsmLine fields = SplitAsm(line);
      if (!fields.label.empty()) labels.insert(LowerAscii(fields.label));
      std::string mnemonic = LowerAscii(fields.mnemonic);
      if (mnemonic == "jmp" || mnemonic == "call" || mnemonic == "djnz" || mnemonic == "tjz" ||
          mnemonic == "tjnz" || mnemonic == "jmpret") {
        size_t hash = fields.operands.find('#');
        if (hash != std::string::npos && fields.operands.compare(hash, 2, "#$") != 0) {
          jumps.emplace_back(mnemonic, LowerAscii(fields.operands.substr(hash + 1)));
        }
      }
    }
    EXPECT_TRUE(labels.count("crash")) << "the jump table's Crash label";
    for (const auto& [mnemonic, target] : jumps) {
      EXPECT_TRUE(labels.count(target)) << mnemonic << " #" << target;
      if (mnemonic == "call") {
        EXPECT_TRUE(labels.count(target + "_ret")) << target << "_ret";
      }
    }
    for (const std::string& address : addresses) {
      EXPECT_TRUE(labels.count(address)) << "@" << address;
    }
  }
  EXPECT_GT(checked, 0) << "no generated program under tests/golden";
}

}  // namespace
}  // namespace veltrix::test
