// problem_matcher_test.cpp - the problem matchers of doc/problem-matchers.json, run as the
// ECMAScript regular expressions an editor runs, over real output of the gnu form, the msvc
// form and OpenSpin's messages mapped by --map-messages.

#include <gtest/gtest.h>

// GCC's optimiser warns about uninitialised members inside its own std::regex.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <regex>
#include <string>
#include <vector>

#include "test_support.h"
#include "tool_support.h"

namespace veltrix {
namespace {

using test::RunResult;
using test::TempDir;

// The "regexp" values of the file, in order, with their JSON escapes undone.
std::vector<std::string> MatcherPatterns() {
  const std::string json = test::ReadSourceFile("doc/problem-matchers.json");
  const std::string key = "\"regexp\": \"";
  std::vector<std::string> patterns;
  for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at)) {
    std::string pattern;
    size_t i = at + key.size();
    for (; i < json.size() && json[i] != '"'; ++i) {
      if (json[i] == '\\' && i + 1 < json.size()) ++i;
      pattern += json[i];
    }
    patterns.push_back(pattern);
    at = i;
  }
  return patterns;
}

// The lines of text, each with its CR if it has one.
std::vector<std::string> RawLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The example with faults: a Spin statement OpenSpin refuses after "PUB Main" (line 93 of the
// template) and an IF that no END closes at the end.
void WriteFaultyExample(const TempDir& dir) {
  test::WriteExample(dir);
  std::vector<std::string> kernel = test::SplitLines(dir.Read("Kernel.Spin"));
  ASSERT_EQ(kernel[91], "PUB Main");
  kernel.insert(kernel.begin() + 92, "  x := 1");
  kernel.push_back("' <<IF NOTHING>>");
  dir.Write("Kernel.Spin", test::CrLf(kernel));
}

struct Expected {
  std::string file;
  std::string line;
};

// Every line of output that names a place (file and line) is matched by the matcher of index
// which, which reads its file, line and a message without the CR back out; the places read
// are want, in order.
void ExpectMatched(const std::string& output, const std::regex& matcher, const std::regex& place,
                   const std::vector<Expected>& want) {
  std::vector<Expected> read;
  for (const std::string& line : RawLines(output)) {
    if (!std::regex_search(line, place)) continue;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, matcher)) << line;
    EXPECT_EQ(m.str(m.size() - 1).find('\r'), std::string::npos) << line;
    read.push_back({m.str(1), m.str(2)});
  }
  ASSERT_EQ(read.size(), want.size()) << output;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(read[i].file, want[i].file);
    EXPECT_EQ(read[i].line, want[i].line);
  }
}

TEST(ProblemMatchers, MatchEveryPlacedLineOfTheThreeForms) {
  const std::vector<std::string> patterns = MatcherPatterns();
  ASSERT_EQ(patterns.size(), 3u);
  // The README's task carries the gnu matcher as the file has it.
  std::string escaped;
  for (char c : patterns[0]) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  EXPECT_NE(test::ReadSourceFile("README.md").find(escaped), std::string::npos) << escaped;
  const std::regex gnu(patterns[0], std::regex::ECMAScript);
  const std::regex msvc(patterns[1], std::regex::ECMAScript);
  const std::regex openspin(patterns[2], std::regex::ECMAScript);
  TempDir dir;
  WriteFaultyExample(dir);
  // The IF left open at the template's end (line 513) and the example listing's two unused
  // opcodes (lines 10 and 19).
  const std::vector<Expected> veltrix_places = {
      {"Kernel.Spin", "513"}, {"hello.Lst", "10"}, {"hello.Lst", "19"}};
  RunResult run = test::RunVeltrix(dir.path(), {"--message-format=gnu", "hello", "/SPIN"});
  EXPECT_EQ(run.status, 0) << run.err;
  ExpectMatched(run.err, gnu, std::regex("^[^ ]+:\\d+:"), veltrix_places);
  run = test::RunVeltrix(dir.path(),
                         {"--message-format=msvc", "--line-map=hello.map", "hello", "/SPIN"});
  EXPECT_EQ(run.status, 0) << run.err;
  ExpectMatched(run.err, msvc, std::regex("^[^ ]+\\(\\d+\\)"), veltrix_places);

#ifdef _WIN32
  GTEST_SKIP() << "the OpenSpin part runs a shell pipeline";
#endif
  VELTRIX_NEED_TOOL(openspin_path, "openspin");
  const std::string script = "'" + openspin_path + "' -o hello.binary hello.Spin 2>&1 | '" +
                             std::string(VELTRIX_BINARY) + "' --map-messages=hello.map";
  run = test::RunProgram(dir.path(), "/bin/sh", {"-c", script});
  ExpectMatched(run.out, openspin, std::regex("\\(\\d+:\\d+\\)"), {{"Kernel.Spin", "93"}});
}

}  // namespace
}  // namespace veltrix
