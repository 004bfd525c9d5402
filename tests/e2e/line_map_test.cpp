// line_map_test.cpp - the line map of whole runs: every program line of each golden case maps
// to the line that produced it, and a UTF-16LE template maps as its UTF-8 copy does.

#include "veltrix/line_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "test_support.h"

namespace veltrix {
namespace {
namespace fs = std::filesystem;
using test::ReadSourceFile;
using test::RunResult;
using test::RunVeltrix;
using test::SplitLines;
using test::TempDir;
using test::ToUtf16Le;

const fs::path kSource(VELTRIX_SOURCE_DIR);

std::string Relative(const fs::path& path) { return fs::relative(path, kSource).generic_string(); }

std::string TrimEnd(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// The words of an assembly line before its comment, in lower case.
std::vector<std::string> CodeWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line.substr(0, line.find('\''))) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(LowerAscii(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(LowerAscii(word));
  return words;
}

bool IsDirective(std::string_view line) {
  std::string_view text = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
  if (!text.starts_with('\'')) return false;
  text.remove_prefix(1);
  return text.substr(std::min(text.find_first_not_of(" \t"), text.size())).starts_with("<<");
}

std::vector<std::string> GoldenCasesWithProgram() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kSource / "tests" / "golden")) {
    if (!fs::exists(entry.path() / "args") || !fs::exists(entry.path() / "output")) continue;
    for (const auto& out : fs::directory_iterator(entry.path() / "output")) {
      if (out.path().extension() == ".Spin") names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenLineMap : public ::testing::TestWithParam<std::string> {};

// Each line of the program maps to a line of the template or the listing that holds what the
// line shows: a copied line is that line, a re-emitted instruction has its words, a generated
// block comes from an INSERT line, an image line from the listing line of its address. The
// program and its messages are the golden ones: the map changes nothing.
TEST_P(GoldenLineMap, MapsEveryProgramLineToItsSource) {
  const fs::path case_dir = kSource / "tests" / "golden" / GetParam();
#ifdef _WIN32
  if (fs::exists(case_dir / "posix_only")) GTEST_SKIP() << "a case for POSIX systems";
#endif
  TempDir dir;
  test::CopyGoldenInputs(case_dir, dir);
  std::vector<std::string> args = SplitLines(ReadSourceFile(Relative(case_dir / "args")));
  args.insert(args.begin(), "--line-map=run.map");
  const RunResult run = RunVeltrix(dir.path(), args);
  EXPECT_EQ(run.out, ReadSourceFile(Relative(case_dir / "stdout")));
  // The name is the first argument after the flags.
  size_t name = 0;
  while (name + 1 < args.size() && args[name].starts_with("--")) {
    if (args[name++] == "--") break;
  }
  const std::string program_name = args[name] + ".Spin";
  const std::string program = dir.Read(program_name);
  EXPECT_EQ(program, ReadSourceFile(Relative(case_dir / "output" / program_name)));

  LineMap map;
  std::string mapped_program;
  ASSERT_TRUE(map.Parse(dir.Read("run.map"), &mapped_program)) << dir.Read("run.map");
  EXPECT_EQ(mapped_program, program_name);
  std::map<std::string, std::vector<std::string>> sources;
  for (const std::string& file : map.files()) sources[file] = SplitLines(dir.Read(file));

  const std::vector<std::string> lines = SplitLines(program);
  ASSERT_FALSE(map.runs().empty());
  EXPECT_EQ(map.runs().back().first + map.runs().back().count - 1,
            static_cast<int64_t>(lines.size()))
      << "the map ends with the program";
  int image_lines = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE("program line " + std::to_string(i + 1) + ": " + line);
    std::optional<MappedLine> from = map.Find(static_cast<int64_t>(i + 1));
    ASSERT_TRUE(from.has_value());
    const std::vector<std::string>& source = sources[std::string(from->file)];
    ASSERT_GE(from->line, 1);
    ASSERT_LE(from->line, static_cast<int64_t>(source.size()));
    const std::string& origin = source[static_cast<size_t>(from->line - 1)];
    SCOPED_TRACE(std::string(from->file) + " line " + std::to_string(from->line) + ": " + origin);
    if (std::string_view(from->file).ends_with(".Lst")) {
      // An image line: its comment begins with the address of its listing line; a filler
      // line holds zero bytes only; an address that goes back starts after a blank line.
      ++image_lines;
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      const size_t comment = line.find("' ");
      if (comment == std::string::npos) {
        EXPECT_NE(line.find("byte    $00"), std::string::npos);
        continue;
      }
      const std::string address =
          line.substr(comment + 2, line.find(' ', comment + 2) - comment - 2);
      EXPECT_TRUE(origin.starts_with(address + " ")) << "address " << address;
      continue;
    }
    if (from->keeps_columns) {
      EXPECT_EQ(line, TrimEnd(origin));
      continue;
    }
    if (line.empty() || IsDirective(origin)) continue;  // a frame or a generated block
    // A re-emitted instruction or a label: every word of it stands in the template line (a
    // condition in upper case), except the labels that stand for a relative jump ("#$+2"
    // becomes "#NAME_1" and "NAME_1" labels its target) and local labels made global.
    const std::string lower_origin = LowerAscii(origin);
    for (const std::string& word : CodeWords(line)) {
      if (lower_origin.find(word) != std::string::npos) continue;
      const std::string label = word.substr(word.starts_with('#') ? 1 : 0);
      const size_t underscore = label.rfind('_');
      const bool jump_label =
          underscore != std::string::npos && underscore + 1 < label.size() &&
          label.find_first_not_of("0123456789", underscore + 1) == std::string::npos;
      const bool local_label =
          lower_origin.find(':' + label.substr(underscore + 1)) != std::string::npos;
      EXPECT_TRUE(jump_label || local_label) << "word " << word;
    }
  }
  if (program.find("LccCode") != std::string::npos) {
    EXPECT_GT(image_lines, 0) << "the bytecode image maps to the listing";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenLineMap, ::testing::ValuesIn(GoldenCasesWithProgram()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

std::string MapOfRunWith(const std::string& kernel) {
  TempDir dir;
  dir.Write("hello.Lst", ReadSourceFile("examples/hello/hello.Lst"));
  dir.Write("Kernel.Spin", kernel);
  const RunResult run = RunVeltrix(dir.path(), {"--line-map=hello.map", "hello"});
  EXPECT_EQ(run.status, 0) << run.out;
  return dir.Read("hello.map");
}

TEST(LineMapRun, Utf16LeTemplateMapsAsItsUtf8Copy) {
  const std::string kernel =
      "' \xC2\xA9 a line before the marker\r\n" + ReadSourceFile("examples/hello/Kernel.Spin");
  const std::string utf8 = MapOfRunWith(kernel);
  ASSERT_FALSE(utf8.empty());
  EXPECT_EQ(MapOfRunWith(ToUtf16Le(kernel)), utf8);
}

// The first line after the marker is the template's line after the marker's own, wherever the
// marker stands.
TEST(LineMapRun, CountsTheTemplatesOwnLines) {
  TempDir dir;
  dir.Write("hello.Lst", ReadSourceFile("examples/hello/hello.Lst"));
  dir.Write("Kernel.Spin", "' one\r\n' two\r\n' <<KERNEL FOR LCC>>\r\nCON\r\n  x = 1\r\n");
  const RunResult run = RunVeltrix(dir.path(), {"--line-map=hello.map", "hello"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(dir.Read("hello.map"),
            "VELTRIX-LINE-MAP 1 hello.Spin\r\n"
            "FILE 1 Kernel.Spin\r\n"
            "FILE 2 hello.Lst\r\n"
            "1 1 1 4 0 1\r\n"     // the empty first line: the first line after the marker
            "2 2 1 4 1 keep\r\n"  // CON and x = 1 as written
            "4 1 1 5 0 1\r\n");   // the empty last line: the last line of the template
}

}  // namespace
}  // namespace veltrix
