// template_reader_test.cpp - the kernel template reader: line classes, section modes, and the
// build that reads the template.

#include "veltrix/kernel/template_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "veltrix/kernel/build.h"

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

// Spin keywords are case-blind: "pub" after a DAT section is Spin code, and so is an OBJ
// block; a keyword may be followed by a tab or a comment.
TEST(ClassifyLine, SectionKeywordsCountInColumnOneInAnyCase) {
  struct Case {
    std::string line;
    bool switches;
  };
  const Case cases[] = {
      {"DAT", true},
      {"DAT ' code", true},
      {"dat", true},
      {"Dat\tx", true},
      {"DAT' the machine", true},
      {"DAT{ code }", true},
      {"  DAT", false},
      {"\tDAT", false},
      {"DATA", false},
      {"DA", false},
      {"DAT:", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line '" + c.line + "'");
    Reader r;
    r.Read({c.line});
    EXPECT_EQ(r.ctx.HideStack.Mode(), c.switches ? Level::kPasm : Level::kSpin);
    ASSERT_EQ(r.ctx.KeptLines.size(), 1u);  // a keyword line is Spin text as well
    EXPECT_EQ(r.ctx.KeptLines[0].section, c.switches);
  }
  for (std::string word : {"CON", "VAR", "OBJ", "PUB", "PRI", "pub", "Obj"}) {
    SCOPED_TRACE(word);
    Reader r;
    r.Read({"DAT", word + "\tx"});
    EXPECT_EQ(r.ctx.HideStack.Mode(), Level::kSpin);
    EXPECT_TRUE(r.ctx.KeptLines[1].section);
  }
}

// Tabs count as spaces for the reader: trailing blanks, indented comments and directives, a
// directive's words; Spin and comment lines keep their inner tabs.
TEST(ClassifyLine, TabsCountAsSpaces) {
  Reader r;
  r.Read({"DAT", "\t' <<IF X>>", "\tmov a,b", "'\t<<END>>", "\t\t'call\t#add_loop", " \t ",
          "\t\tnop\t\t", "' <<INSERT\tTVPIN>>", "'<<END>>", "PUB\tMain", "\trepeat\t \t"});
  EXPECT_EQ(KeptOf(r.ctx), (std::vector<Kept>{{1, 0, "DAT"},
                                              {5, 0, "\t\t'call\t#add_loop"},
                                              {6, 0, ""},
                                              {10, 0, "PUB\tMain"},
                                              {11, 0, "\trepeat"}}));
  ASSERT_EQ(r.ctx.Instructions.size(), 2u);
  EXPECT_EQ(r.ctx.Text(r.ctx.Instructions[0].mnemonic()), "nop");
  EXPECT_EQ(r.ctx.Text(r.ctx.Instructions[1].mnemonic()), "INSERT");
  EXPECT_EQ(r.ctx.Text(r.ctx.Instructions[1].operands()), "TVPIN");
  EXPECT_EQ(r.ctx.HideStack.Text(), "SPIN");
}

// Block comments were parsed as assembly: text inside them was re-emitted in columns,
// warned about and switched sections.
TEST(ClassifyLine, BlockCommentsAreSpinText) {
  Reader r;
  r.Read({
      "DAT",
      "{ commented out",
      "        jmp x",
      "PUB Hidden",
      "}",
      "{{",
      "  code { not nested",
      "}}  mov a,b",                // begins inside the comment: kept as written
      "        mov x,#1 ' {",       // in a ' comment: opens nothing
      "s       byte \"{\",0",       // in a string: opens nothing
      "        nop { a } { b",      // parsed; leaves one level open
      "DAT",                        // inside: no keyword
      "nested { } still } closed",  // the line began inside
      "{x}",                        // begins with "{": never a label
      "lbl     nop",
  });
  EXPECT_EQ(KeptOf(r.ctx), (std::vector<Kept>{{1, 0, "DAT"},
                                              {2, 0, "{ commented out"},
                                              {3, 8, "jmp x"},
                                              {4, 0, "PUB Hidden"},
                                              {5, 0, "}"},
                                              {6, 0, "{{"},
                                              {7, 2, "code { not nested"},
                                              {8, 0, "}}  mov a,b"},
                                              {12, 0, "DAT"},
                                              {13, 0, "nested { } still } closed"},
                                              {14, 0, "{x}"}}));
  for (const KeptLine& k : r.ctx.KeptLines) EXPECT_EQ(k.section, k.line_number == 1);
  std::vector<int32_t> parsed;
  for (const Instruction& ins : r.ctx.Instructions) parsed.push_back(ins.line_number);
  EXPECT_EQ(parsed, (std::vector<int32_t>{9, 10, 10, 11, 15, 15}));
  EXPECT_EQ(r.ctx.HideStack.Mode(), Level::kPasm);
  EXPECT_EQ(r.console.out(), "");

  // Hidden lines open and close comments too; a directive acts wherever it stands.
  Reader h;
  h.Read({"' <<IF NOPE>>", "{", "' <<END>>", "DAT", "' <<IF NOPE>>", "}", "'<<END>>", "DAT"});
  EXPECT_EQ(KeptOf(h.ctx), (std::vector<Kept>{{4, 0, "DAT"}, {8, 0, "DAT"}}));
  EXPECT_FALSE(h.ctx.KeptLines[0].section);
  EXPECT_TRUE(h.ctx.KeptLines[1].section);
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

// An END too many is a nesting error and closes nothing: the section goes on, its Spin lines
// kept and its assembly parsed.
TEST(ClassifyLine, StrayEndKeepsTheSection) {
  Reader r;
  r.Read({"' <<END>>", "  x := 1", "DAT", "' <<END>>", "        mov     x,#1", "PUB Main",
          "  y := 2"});
  EXPECT_EQ(
      KeptOf(r.ctx),
      (std::vector<Kept>{{2, 2, "x := 1"}, {3, 0, "DAT"}, {6, 0, "PUB Main"}, {7, 2, "y := 2"}}));
  ASSERT_EQ(r.ctx.Instructions.size(), 1u);
  EXPECT_EQ(r.ctx.Text(r.ctx.Instructions[0].mnemonic()), "mov");
  EXPECT_EQ(r.ctx.HideStack.Text(), "SPIN");
  EXPECT_EQ(r.console.out(), CrLf({"Nesting Error in line 1", "Nesting Error in line 4"}));
}

// A build in a temporary directory, of the program "prog" from prog.Lst.
struct Build : ContextFixture {
  Build() {
    ctx.SourceName = "prog";
    dir.Write("prog.Lst", test::EndOnlyListing());
  }
  bool Run(std::string_view kernel_file = "Kernel.Spin") {
    return BuildProgram(ctx, kernel_file, &err);
  }
  Error err;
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
  ASSERT_TRUE(b.Run()) << b.err.text;
  EXPECT_EQ(KeptOf(b.ctx), (std::vector<Kept>{{1, 0, "PUB Main"}, {2, 2, "run"}}));
  EXPECT_EQ(b.ctx.HideStack.Text(), "SPIN");
  EXPECT_EQ(b.dir.Read("prog.Spin"), CrLf({"", "PUB Main", "  run", ""}));
  // The output program is complete and no temporary file is left.
  EXPECT_EQ(b.dir.Files(), (std::vector<std::string>{"Kernel.Spin", "prog.Lst", "prog.Spin"}));
}

// Only the mark FF FE makes a template UTF-16LE; every other file is its bytes, and the two
// bytes looked at first still belong to its first line.
TEST(BuildProgram, ReadsUtf16LeOnlyAfterItsMark) {
  struct Case {
    std::string what;
    std::string kernel;
    bool utf16;
    std::string first_kept;
  };
  const std::string body = "' <<KERNEL FOR LCC>>\r\n' \xC2\xB0\r\n";
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("' <<KERNEL FOR LCC>>\r\n' ")) utf16 += std::string{c, '\0'};
  utf16 += std::string("\xB0\0\xE9", 3);  // the degree sign, then a last odd byte
  const Case cases[] = {
      {"UTF-16LE", utf16, true, "' \xC2\xB0\xC3\xA9"},
      {"UTF-8", body, false, "' \xC2\xB0"},
      {"big-endian mark", "\xFE\xFF" + body, false, "' \xC2\xB0"},
      {"one byte of the mark", "\xFF\r\n" + body, false, "' \xC2\xB0"},
      {"marker in the first two bytes", "<<KERNEL FOR LCC>>\r\nPUB x\r\n", false, "PUB x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build b;
    b.dir.Write("Kernel.Spin", c.kernel);
    ASSERT_TRUE(b.Run()) << b.err.text;
    EXPECT_EQ(b.ctx.KernelUtf16Le, c.utf16);
    ASSERT_FALSE(b.ctx.KeptLines.empty());
    EXPECT_EQ(b.ctx.Text(b.ctx.KeptLines[0].text), c.first_kept);
    EXPECT_EQ(b.dir.Read("prog.Spin").starts_with("\xFF\xFE"), c.utf16);
  }
}

TEST(BuildProgram, FileWithoutMarkerIsNoKernel) {
  Build b;
  b.dir.Write("Kernel.Spin", CrLf({"' <<KERNEL FOR LC>>", "PUB Main", "DAT", "x long 0"}));
  EXPECT_FALSE(b.Run());
  EXPECT_EQ(b.err.text, "File Kernel.Spin is not a Kernel file");
  EXPECT_EQ(b.err.file, "Kernel.Spin");
  EXPECT_TRUE(b.ctx.KeptLines.empty());
  EXPECT_FALSE(b.dir.Exists("prog.Spin"));
}

TEST(BuildProgram, InputsThatCannotBeOpened) {
  {
    Build b;
    EXPECT_FALSE(b.Run("Kernel_007.Spin"));
    EXPECT_EQ(b.err.text, "Cannot open Kernel_007.Spin");
    EXPECT_EQ(b.err.file, "Kernel_007.Spin");
  }
  {
    // Found by the lookup, but not readable.
    Build b;
    test::UnopenableFile kernel(b.dir, "Kernel.Spin");
    EXPECT_FALSE(b.Run());
    EXPECT_EQ(b.err.text, "Cannot open Kernel.Spin");
    EXPECT_FALSE(b.dir.Exists("prog.Spin"));
  }
  {
    ContextFixture f;
    f.ctx.SourceName = "prog";
    f.dir.Write("Kernel.Spin", CrLf({"' <<KERNEL FOR LCC>>"}));
    Error err;
    EXPECT_FALSE(BuildProgram(f.ctx, "Kernel.Spin", &err));
    EXPECT_EQ(err.text, "Cannot open prog.Lst");
    EXPECT_EQ(err.file, "prog.Lst");
  }
}

// Opcode 0 never takes part, and the registrations carry line number 0.
TEST(BuildProgram, RegistersNamedOpcodesFromOneUp) {
  Build b;
  b.dir.Write("prog.Lst",
              CrLf({OpcodeLine("00", "ZERO"), OpcodeLine("C3", "ADD"), OpcodeLine("C1", "LDA")}));
  b.dir.Write("Kernel.Spin", CrLf({"' <<KERNEL FOR LCC>>"}));
  ASSERT_TRUE(b.Run()) << b.err.text;
  std::vector<std::string> registered;
  for (const Instruction& ins : b.ctx.Instructions) {
    EXPECT_EQ(ins.line_number, 0);
    registered.push_back(std::string(b.ctx.Text(ins.mnemonic())) + " " +
                         std::string(b.ctx.Text(ins.operands())));
  }
  EXPECT_EQ(registered, (std::vector<std::string>{"OPC LDA", "OPC ADD"}));
  EXPECT_EQ(b.dir.Read("prog.Spin"), CrLf({""}));
}

// The opcode entries are made before the template is read: their console lines come first,
// and a relative jump that an opcode entry starts places its label in the template.
TEST(BuildProgram, OpcodeEntriesComeBeforeTheTemplate) {
  Build b;
  b.dir.Write("prog.Lst", CrLf({OpcodeLine("C1", "#$+1"), OpcodeLine("C2", "1ABC")}));
  b.dir.Write("Kernel.Spin", CrLf({"' <<KERNEL FOR LCC>>", "DAT", "start   jmp     start",
                                   "        mov     a,#1"}));
  ASSERT_TRUE(b.Run()) << b.err.text;
  const std::string out = b.console.out();
  const size_t opcode = out.find("Suspicious OPC 1ABC");
  const size_t jump = out.find("JMP via register without # in start");
  ASSERT_NE(opcode, std::string::npos) << out;
  ASSERT_NE(jump, std::string::npos) << out;
  EXPECT_LT(opcode, jump);
  EXPECT_NE(b.dir.Read("prog.Spin").find("_1"), std::string::npos);
}

// A listing without its end line is reported as soon as it is read, before the lines of the
// opcode entries and the template; the levels left open are reported when the whole template
// has been read.
TEST(BuildProgram, ReportsMissingEndAndOpenLevelsInOrder) {
  const std::string opcodes = CrLf({OpcodeLine("C1", "LDA"), OpcodeLine("C2", "1ABC")});
  const std::string ended = opcodes + CrLf({test::ListingEnd()});
  const std::string kernel = CrLf(
      {"' <<KERNEL FOR LCC>>", "DAT", "start   jmp     start", "' <<IF NOTHING>>", "        nop"});
  const std::string opcode_line = "Suspicious OPC 1ABC";
  const std::string template_line = "JMP via register without # in start";
  const std::string open_line = "Nesting Error: no END for line 3";
  struct Case {
    std::string what;
    const std::string* listing;
    std::string console;
  };
  const Case cases[] = {
      {"listing without its end line", &opcodes,
       CrLf({"Missing END in prog.Lst", opcode_line, template_line, open_line})},
      {"listing with its end line", &ended, CrLf({opcode_line, template_line, open_line})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build b;
    b.dir.Write("prog.Lst", *c.listing);
    b.dir.Write("Kernel.Spin", kernel);
    EXPECT_TRUE(b.Run()) << b.err.text;
    EXPECT_EQ(b.console.out(), c.console);
  }
}

}  // namespace
}  // namespace veltrix
