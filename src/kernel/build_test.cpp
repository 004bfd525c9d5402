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
    ASSERT_TRUE(b.Run()) << b.err;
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
    registered.push_back(std::string(b.ctx.Text(ins.mnemonic())) + " " +
                         std::string(b.ctx.Text(ins.operands())));
  }
  EXPECT_EQ(registered, (std::vector<std::string>{"OPC LDA", "OPC ADD"}));
  EXPECT_EQ(b.dir.Read("prog.Spin"), CrLf({""}));
}

// What a build gives: its result, console lines, program and entries.
struct Outcome {
  bool built = false;
  std::string err;
  std::string console;
  std::string program;
  std::vector<std::string> entries;  // line number, mnemonic and operands of each entry
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << o.built << " [" << o.err << "]\n" << o.console << "--\n" << o.program << "--\n";
  for (const std::string& entry : o.entries) os << entry << "\n";
  return os;
}

Outcome BuildWith(bool alongside, const std::string* listing, const std::string* kernel) {
  Build b;
  if (listing != nullptr) {
    b.dir.Write("prog.Lst", *listing);
  } else {
    std::filesystem::remove(b.dir.path() / "prog.Lst");
  }
  if (kernel != nullptr) b.dir.Write("Kernel.Spin", *kernel);
  b.ctx.ListingAlongsideFrom = alongside ? 0 : UINT64_MAX;
  Outcome o;
  o.built = b.Run();
  o.err = b.err;
  o.console = b.console.out() + b.console.err();
  o.program = b.dir.Read("prog.Spin");
  for (const Instruction& ins : b.ctx.Instructions) {
    o.entries.push_back(std::to_string(ins.line_number) + " " +
                        std::string(b.ctx.Text(ins.mnemonic())) + " " +
                        std::string(b.ctx.Text(ins.operands())));
  }
  return o;
}

// The listing read on its own thread while the template is read gives the build that reads
// the listing first: the same console lines in the same order, the same program and entries,
// also where an opcode entry reaches into the template or an input is missing.
TEST(BuildProgram, ListingAlongsideGivesTheSameBuild) {
  const std::string code = "0000    C1 05                   LDA     5";
  const std::string listing = CrLf({OpcodeLine("C1", "LDA"), OpcodeLine("C2", "1ABC"), code});
  // The registration of "#$+1" starts a relative jump that places a label in the template.
  const std::string jumping = CrLf({OpcodeLine("C1", "#$+1"), OpcodeLine("C2", "2X"), code});
  const std::string kernel =
      CrLf({"' <<KERNEL FOR LCC>>", "DAT", "start   jmp     start", "        mov     a,#1",
            "        jmp     #$+2", "' <<INSERT LCCCODE>>", "' <<END>>", "        nop"});
  const std::string hidden_at_end =
      CrLf({"' <<KERNEL FOR LCC>>", "DAT", "x       jmp     x", "' <<IF NOTHING>>", "        nop"});
  const std::string no_kernel = CrLf({"PUB Main"});
  struct Case {
    std::string what;
    const std::string* listing;
    const std::string* kernel;
  };
  const Case cases[] = {
      {"warnings of the opcodes, then of the template", &listing, &kernel},
      {"an opcode entry that starts a relative jump", &jumping, &kernel},
      {"a template that ends hidden and in a relative jump", &jumping, &hidden_at_end},
      {"no listing", nullptr, &kernel},
      {"no template", &listing, nullptr},
      {"no kernel marker", &listing, &no_kernel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome in_turn = BuildWith(false, c.listing, c.kernel);
    EXPECT_EQ(BuildWith(true, c.listing, c.kernel), in_turn);
    if (c.listing == &listing && c.kernel == &kernel) {
      EXPECT_NE(in_turn.console.find("Suspicious OPC 1ABC"), std::string::npos);
      EXPECT_NE(in_turn.console.find("JMP via register without # in start"), std::string::npos);
    }
  }
}

// A listing without its end line is reported as soon as it is read, before the lines of the
// opcode entries and the template; the levels left open are reported when the whole template
// has been read. Both builds, in turn and with the listing alongside, say the same.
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
    for (bool alongside : {false, true}) {
      const Outcome o = BuildWith(alongside, c.listing, &kernel);
      EXPECT_TRUE(o.built) << o.err;
      EXPECT_EQ(o.console, c.console) << (alongside ? "alongside" : "in turn");
    }
  }
}

}  // namespace
}  // namespace veltrix
