// build_test.cpp - the kernel template reader: line classes, section modes and the build.

#include "kernel/build.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {
using test::ContextFixture;
using test::CrLf;

struct Kept {
  int32_t line_number;
  int32_t indent;
  std::string text;
  bool operator==(const Kept&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Kept& k) {
  return os << "{" << k.line_number << ", " << k.indent << ", \"" << k.text << "\"}";
}

std::vector<Kept> KeptOf(const RunContext& ctx) {
  std::vector<Kept> kept;
  for (const KeptLine& k : ctx.KeptLines) {
    kept.push_back({k.line_number, k.indent, std::string(ctx.Text(k.text))});
  }
  return kept;
}

// Classifies lines as the reader does after the marker, numbering them from 1.
struct Reader : ContextFixture {
  Reader() { ctx.HideStack.Push(Level::kSpin); }
  void Read(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      ++ctx.LineNumber;
      ClassifyLine(ctx, line);
    }
  }
};

TEST(ClassifyLine, KeepsSpinLinesWithTheirIndent) {
  Reader r;
  r.Read({"CON", "  x = 1   ", "", "     ", "\tTabbed", "' note <<IF A>> here", "'<<IF A>>",
          "  stays hidden", "'   <<END>>", "PUB Main | a", "    a := 1"});
  EXPECT_EQ(KeptOf(r.ctx), (std::vector<Kept>{{1, 0, "CON"},
                                              {2, 2, "x = 1"},
                                              {3, 0, ""},
                                              {4, 0, ""},
                                              {5, 0, "\tTabbed"},
                                              {6, 0, "' note <<IF A>> here"},
                                              {10, 0, "PUB Main | a"},
                                              {11, 4, "a := 1"}}));
}

TEST(ClassifyLine, SectionKeywordsCountInColumnOneInUpperCase) {
  struct Case {
    std::string line;
    bool switches;
  };
  const Case cases[] = {
      {"DAT", true},   {"DAT ' code", true}, {"  DAT", false}, {"dat", false},
      {"DATA", false}, {"DAT\tx", false},    {"\tDAT", false}, {"DA", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line '" + c.line + "'");
    Reader r;
    r.Read({c.line});
    EXPECT_EQ(r.ctx.HideStack.Mode(), c.switches ? Level::kPasm : Level::kSpin);
    ASSERT_EQ(r.ctx.KeptLines.size(), 1u);  // a keyword line is Spin text as well
  }
  for (std::string word : {"CON", "VAR", "PUB", "PRI"}) {
    SCOPED_TRACE(word);
    Reader r;
    r.Read({"DAT", word + " x"});
    EXPECT_EQ(r.ctx.HideStack.Mode(), Level::kSpin);
  }
}

TEST(ClassifyLine, DatSectionKeepsOnlyCommentsAndEmptyLines) {
  Reader r;
  r.Read({"DAT", "' the machine", "entry   mov x,#1", "", "        jmp #entry", "PUB Run", "  go"});
  EXPECT_EQ(
      KeptOf(r.ctx),
      (std::vector<Kept>{
          {1, 0, "DAT"}, {2, 0, "' the machine"}, {4, 0, ""}, {6, 0, "PUB Run"}, {7, 2, "go"}}));
}

TEST(ClassifyLine, HiddenKeywordStillSwitchesTheMode) {
  Reader r;
  r.Read({"' <<IF A>>", "DAT", "' <<END>>", "  code"});
  EXPECT_TRUE(r.ctx.KeptLines.empty());
  EXPECT_EQ(r.ctx.HideStack.Mode(), Level::kPasm);
}

// After an END too many the stack is empty: code is dropped in every section, while
// comments, empty lines and keyword lines still reach the store, and keywords set no mode.
TEST(ClassifyLine, EmptyStackDropsCodeLines) {
  Reader r;
  r.Read({"' <<END>>", "  x := 1", "' note", "", "DAT", "  mov x,#1", "PUB Main", "  y := 2"});
  EXPECT_EQ(KeptOf(r.ctx),
            (std::vector<Kept>{{3, 0, "' note"}, {4, 0, ""}, {5, 0, "DAT"}, {7, 0, "PUB Main"}}));
  EXPECT_TRUE(r.ctx.HideStack.empty());
}

// A level opened on the empty stack lies at the bottom and is no mode: code is dropped until
// a keyword overwrites it with one.
TEST(ClassifyLine, BottomLevelThatIsNoModeDropsCodeUntilKeyword) {
  Reader r;
  r.Read({"' <<END>>", "' <<SELECT>>", "  x := 1", "PUB Main", "  y := 2"});
  EXPECT_EQ(KeptOf(r.ctx), (std::vector<Kept>{{4, 0, "PUB Main"}, {5, 2, "y := 2"}}));
  EXPECT_EQ(r.ctx.HideStack.Text(), "SPIN");
}

// A build in a temporary directory, of the program "prog" from prog.Lst.
struct Build : ContextFixture {
  Build() {
    ctx.SourceName = "prog";
    dir.Write("prog.Lst", "");
  }
  bool Run(std::string_view kernel_file = "Kernel.Spin") {
    return BuildProgram(ctx, kernel_file, &err);
  }
  std::string err;
};

// An opcode line of the listing: the number in columns 9 and 10, the name from column 41.
std::string OpcodeLine(std::string_view number, std::string_view name) {
  std::string line(40, ' ');
  line.replace(8, 2, number);
  line.replace(31, 5, " OPC ");
  return line.append(name);
}

TEST(BuildProgram, KernelStartsAfterMarkerInAnyCase) {
  Build b;
  b.dir.Write("Kernel.Spin",
              CrLf({"' lines before the marker count for nothing", "PUB Early", "' <<IF NOTHING>>",
                    "CON ' <<Kernel For LCC>> here", "PUB Main", "  run"}));
  ASSERT_TRUE(b.Run()) << b.err;
  EXPECT_EQ(KeptOf(b.ctx), (std::vector<Kept>{{1, 0, "PUB Main"}, {2, 2, "run"}}));
  EXPECT_EQ(b.ctx.HideStack.Text(), "SPIN");
  EXPECT_EQ(b.dir.Read("prog.Spin"), CrLf({"", "PUB Main", "  run", ""}));
  // The output program is complete and no temporary file is left.
  EXPECT_EQ(b.dir.Files(), (std::vector<std::string>{"Kernel.Spin", "prog.Lst", "prog.Spin"}));
}

TEST(BuildProgram, FileWithoutMarkerIsNoKernel) {
  Build b;
  b.dir.Write("Kernel.Spin", CrLf({"' <<KERNEL FOR LC>>", "PUB Main", "DAT", "x long 0"}));
  EXPECT_FALSE(b.Run());
  EXPECT_EQ(b.err, "File Kernel.Spin is not a Kernel file");
  EXPECT_TRUE(b.ctx.KeptLines.empty());
  EXPECT_FALSE(b.dir.Exists("prog.Spin"));
}

TEST(BuildProgram, InputsThatCannotBeOpened) {
  {
    Build b;
    EXPECT_FALSE(b.Run("Kernel_007.Spin"));
    EXPECT_EQ(b.err, "Cannot open Kernel_007.Spin");
  }
  {
    // Found by the lookup, but not readable.
    Build b;
    test::UnopenableFile kernel(b.dir, "Kernel.Spin");
    EXPECT_FALSE(b.Run());
    EXPECT_EQ(b.err, "Cannot open Kernel.Spin");
    EXPECT_FALSE(b.dir.Exists("prog.Spin"));
  }
  {
    ContextFixture f;
    f.ctx.SourceName = "prog";
    f.dir.Write("Kernel.Spin", CrLf({"' <<KERNEL FOR LCC>>"}));
    std::string err;
    EXPECT_FALSE(BuildProgram(f.ctx, "Kernel.Spin", &err));
    EXPECT_EQ(err, "Cannot open prog.Lst");
  }
}

// Opcode 0 never takes part, and the registrations carry line number 0.
TEST(BuildProgram, RegistersNamedOpcodesFromOneUp) {
  Build b;
  b.dir.Write("prog.Lst",
              CrLf({OpcodeLine("00", "ZERO"), OpcodeLine("C3", "ADD"), OpcodeLine("C1", "LDA")}));
  b.dir.Write("Kernel.Spin", CrLf({"' <<KERNEL FOR LCC>>"}));
  ASSERT_TRUE(b.Run()) << b.err;
  std::vector<std::string> registered;
  for (const Instruction& ins : b.ctx.Instructions) {
    EXPECT_EQ(ins.line_number, 0);
    registered.push_back(std::string(b.ctx.Text(ins.mnemonic)) + " " +
                         std::string(b.ctx.Text(ins.operands)));
  }
  EXPECT_EQ(registered, (std::vector<std::string>{"OPC LDA", "OPC ADD"}));
  EXPECT_EQ(b.dir.Read("prog.Spin"), CrLf({""}));
}

}  // namespace
}  // namespace veltrix
