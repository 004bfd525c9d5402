// output_program_test.cpp - the merge of kept lines and instructions and the blank-line rule.

#include "veltrix/emit/output_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "veltrix/columns.h"

namespace veltrix {
namespace {
using test::ContextFixture;
using test::CrLf;

// Tables filled by hand, as the kernel reader and the parser would leave them.
struct Tables : ContextFixture {
  void Keep(int32_t line_number, int32_t indent, std::string_view text) {
    ctx.KeptLines.push_back({line_number, indent, ctx.Texts.Add(text)});
  }
  // A line that the reader took for a section keyword.
  void KeepKeyword(int32_t line_number, std::string_view text) {
    ctx.KeptLines.push_back({line_number, 0, ctx.Texts.Add(text), true});
  }
  void Code(int32_t line_number, std::string_view mnemonic, std::string_view operands = "") {
    ctx.Instructions.push_back(
        MakeInstruction(ctx.Texts, line_number, {}, mnemonic, operands, {}, {}));
  }
  std::string Write() {
    LineWriter out;
    WriteProgramLines(ctx, out);
    return out.text();
  }
};

const std::string kMnemonic(16, ' ');

TEST(WriteProgramLines, EmptyTablesGiveOneEmptyLine) {
  Tables t;
  EXPECT_EQ(t.Write(), "\r\n");
}

TEST(WriteProgramLines, CollapsesRunsOfEmptyLines) {
  Tables t;
  // Empty lines at the top vanish behind the first line, three in a row become one, and
  // the closing empty line is not doubled.
  t.Keep(1, 0, "");
  t.Keep(2, 0, "");
  t.Keep(3, 0, "CON");
  t.Keep(4, 0, "");
  t.Keep(5, 0, "");
  t.Keep(6, 0, "");
  t.Keep(7, 4, "x := 1");
  t.Keep(8, 0, "");
  EXPECT_EQ(t.Write(), CrLf({"", "CON", "", "    x := 1", ""}));
}

TEST(WriteProgramLines, EndsWithEmptyLineAfterText) {
  Tables t;
  t.Keep(1, 0, "PUB Main");
  EXPECT_EQ(t.Write(), CrLf({"", "PUB Main", ""}));
}

TEST(WriteProgramLines, MergesByKernelLineKeptLineFirst) {
  Tables t;
  t.Code(0, "nop", "first");  // a line-0 entry comes before every kernel line
  t.Code(2, "mov", "second");
  t.Code(2, "mov", "third");
  t.Code(5, "mov", "fifth");
  t.Keep(1, 0, "DAT");
  t.Keep(2, 0, "' two");
  t.Keep(4, 0, "' four");
  t.Keep(6, 0, "' six");
  const std::string ops(5, ' ');
  EXPECT_EQ(t.Write(), CrLf({"", kMnemonic + "nop" + ops + "first", "DAT", "' two",
                             kMnemonic + "mov" + ops + "second", kMnemonic + "mov" + ops + "third",
                             "' four", kMnemonic + "mov" + ops + "fifth", "' six", ""}));
}

// A label waiting before a section keyword is written first; carried over it, it would name
// a place in the next section. Only the lines that the reader took for keywords count: a
// "DAT" in column 1 of a block comment is comment text.
TEST(WriteProgramLines, WaitingLabelStaysBeforeSectionKeyword) {
  Tables t;
  t.KeepKeyword(1, "DAT");
  t.Code(2, "LAB", "code_end");
  t.Keep(3, 0, "' the Spin code follows");
  t.Keep(4, 0, "DAT in a comment");
  t.KeepKeyword(5, "PUB Main");
  t.Code(6, "nop");
  EXPECT_EQ(t.Write(), CrLf({"", "DAT", "' the Spin code follows", "DAT in a comment", "code_end",
                             "PUB Main", kMnemonic + "nop", ""}));
}

TEST(WriteProgramLines, SectionKeywordsFlushTheLabel) {
  for (std::string keyword : {"CON", "VAR", "PUB", "PRI", "DAT"}) {
    SCOPED_TRACE(keyword);
    Tables t;
    t.Code(1, "LAB", "x");
    t.KeepKeyword(2, keyword);
    t.Code(3, "nop");
    EXPECT_EQ(t.Write(), CrLf({"", "x", keyword, kMnemonic + "nop", ""}));
  }
}

// A bare end-of-code label, or the "}}" that closes a comment block, is the last line.
TEST(WriteProgramLines, LabelWaitingAtTheEndIsWritten) {
  Tables t;
  t.Keep(1, 0, "DAT");
  t.Code(2, "nop");
  t.Code(3, "LAB", "}}");
  t.Keep(4, 0, "");
  EXPECT_EQ(t.Write(), CrLf({"", "DAT", kMnemonic + "nop", "", "}}", ""}));
}

TEST(WriteOutputProgram, WritesTheProgramFile) {
  Tables t;
  t.ctx.SourceName = "My Prog";
  t.Keep(1, 0, "PUB Main");
  Error err;
  ASSERT_TRUE(WriteOutputProgram(t.ctx, &err)) << err.text;
  EXPECT_EQ(t.dir.Read("My Prog.Spin"), CrLf({"", "PUB Main", ""}));
  EXPECT_EQ(t.dir.Files(), std::vector<std::string>{"My Prog.Spin"});
}

TEST(WriteOutputProgram, ReportsFileThatCannotBeCreated) {
  test::TempDir dir;
  Console console{Console::Capture{}};
  Host host(dir.path() / "missing", console);
  RunContext ctx(host);
  ctx.SourceName = "prog";
  Error err;
  EXPECT_FALSE(WriteOutputProgram(ctx, &err));
  EXPECT_EQ(err.text, "Cannot write prog.Spin");
  EXPECT_EQ(err.file, "prog.Spin");
  EXPECT_TRUE(dir.Files().empty());
}

}  // namespace
}  // namespace veltrix
