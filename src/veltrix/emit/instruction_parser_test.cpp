// instruction_parser_test.cpp - splitting assembly lines, the operand checks and the rewrites.

#include "veltrix/emit/instruction_parser.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {

using test::CrLf;
using test::TextContext;

// An entry as "condition|mnemonic|operands|effects|comment".
std::string Fields(const RunContext& ctx, const Instruction& ins) {
  return std::string(ctx.Text(ins.condition())) + "|" + std::string(ctx.Text(ins.mnemonic())) +
         "|" + std::string(ctx.Text(ins.operands())) + "|" + std::string(ctx.Text(ins.effects())) +
         "|" + std::string(ctx.Text(ins.comment()));
}

std::vector<std::string> AllFields(const RunContext& ctx) {
  std::vector<std::string> all;
  for (const Instruction& ins : ctx.Instructions) all.push_back(Fields(ctx, ins));
  return all;
}

// Entries as "mnemonic operands", the way the relative-jump cases read best.
std::vector<std::string> MnemonicsAndOperands(const RunContext& ctx) {
  std::vector<std::string> all;
  for (const Instruction& ins : ctx.Instructions) {
    std::string entry(ctx.Text(ins.mnemonic()));
    if (!ins.operands().empty()) entry += " " + std::string(ctx.Text(ins.operands()));
    all.push_back(entry);
  }
  return all;
}

void ParseAll(RunContext& ctx, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) ParseInstructionLine(ctx, line);
}

TEST(ParseInstructionLine, SplitsIntoFields) {
  struct Case {
    std::string line;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"  nop", {"|nop|||"}},
      {" if_nz ret", {"IF_NZ|ret|||"}},
      {" IF_C", {"|IF_C|||"}},  // a condition word alone is the mnemonic
      {" If_C_And_Z   mov   x,y", {"IF_C_AND_Z|mov|x,y||"}},
      {" if_c if_z nop", {"IF_C|if_z|nop||"}},  // only the first word can be a condition
      {" if_always mov x,#1", {"|mov|x,#1||"}},
      {" mov x, y", {"|mov|x,|y|"}},
      {" add x,#1 wz ' count", {"|add|x,#1|wz ' count|"}},
      {" add x,#1   ' count", {"|add|x,#1||' count"}},
      {" ret ' back", {"|ret|'|back|"}},
      {" OPC ADD_I", {"|OPC|ADD_I||"}},
      {" INSERT HEADER", {"|INSERT|HEADER||"}},
      // The spaces of a double-quoted string belong to the operand field.
      {" byte \"Disk IO Error\",0", {"|byte|\"Disk IO Error\",0||"}},
      {" byte \"a b\",0,\"c  d\" wz", {"|byte|\"a b\",0,\"c  d\"|wz|"}},
      {" byte \"a b\",0 ' text", {"|byte|\"a b\",0||' text"}},
      {" byte \"a b\", \"c d\"", {"|byte|\"a b\",|\"c d\"|"}},
      // An unclosed quote shields nothing.
      {" byte \"no close here", {"|byte|\"no|close here|"}},
      {" byte \"a b\",\"open c", {"|byte|\"a b\",\"open|c|"}},
      // Quotes outside the operand field split as usual.
      {" byte x \"a b\"", {"|byte|x|\"a b\"|"}},
      {" \"a b\" c", {"|\"a|b\"|c|"}},
      // Label lines: a LAB entry, then the rest of the line as an instruction.
      {"loop", {"|LAB|loop||"}},
      {"loop djnz n,#loop", {"|LAB|loop||", "|djnz|n,#loop||"}},
      {"lbl   if_c  mov a,b ' c", {"|LAB|lbl||", "IF_C|mov|a,b||' c"}},
      {":inner jmp #:inner", {"|LAB|:inner||", "|jmp|#:inner||"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line '" + c.line + "'");
    TextContext f;
    f.ctx.LineNumber = 42;
    ParseInstructionLine(f.ctx, c.line);
    EXPECT_EQ(AllFields(f.ctx), c.want);
    for (const Instruction& ins : f.ctx.Instructions) EXPECT_EQ(ins.line_number, 42);
  }
}

// Tab-indented code read as one label word ran the next line onto its own.
TEST(ParseInstructionLine, TabsSeparateFieldsOutsideStringsAndComments) {
  struct Case {
    std::string line;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"\t\tcall\t#spi8", {"|call|#spi8||"}},  // a leading tab: no label
      {"\tmov x,\ty", {"|mov|x,|y|"}},
      {"loop\tif_nz\tdjnz\tn,#loop\twz", {"|LAB|loop||", "IF_NZ|djnz|n,#loop|wz|"}},
      {" add\tx,#1\t\twz\t' n\to", {"|add|x,#1|wz ' n\to|"}},
      // A closed string and a comment keep their tabs.
      {"\tbyte\t\"a\tb\",0\t' tab\there", {"|byte|\"a\tb\",0||' tab\there"}},
      {"msg\tbyte\t\"x\ty\"\t,0", {"|LAB|msg||", "|byte|\"x\ty\"|,0|"}},
      // After a quote that is never closed, tabs separate as spaces do there.
      {"\tbyte\t\"open\tc", {"|byte|\"open|c|"}},
      // A label ends at the first blank, and the rest of its line is spaced out in turn.
      {"x'c\tmov\ta,b", {"|LAB|x'c||", "|mov|a,b||"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line '" + c.line + "'");
    TextContext f;
    ParseInstructionLine(f.ctx, c.line);
    EXPECT_EQ(AllFields(f.ctx), c.want);
  }
}

// A label alone on its line, or with a comment only, is one LAB entry marked as alone, with
// the comment as written; it still sets the label context.
TEST(ParseInstructionLine, LabelAloneOnItsLineIsMarked) {
  struct Case {
    std::string line;
    std::string want;  // fields of the only entry
  };
  const Case cases[] = {
      {"entry", "|LAB|entry||"},
      {"entry ' the entry", "|LAB|entry||' the entry"},
      {"entry\t\t' tab\tkept", "|LAB|entry||' tab\tkept"},
      {"x'c", "|LAB|x'c||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line '" + c.line + "'");
    TextContext f;
    ParseInstructionLine(f.ctx, c.line);
    ASSERT_EQ(AllFields(f.ctx), std::vector<std::string>{c.want});
    EXPECT_TRUE(f.ctx.Instructions[0].lone_label);
    EXPECT_EQ(f.ctx.Parser.CurrentLabel, std::string(f.ctx.Text(f.ctx.Instructions[0].operands())));
  }
  TextContext f;
  ParseAll(f.ctx, {"loop djnz n,#loop", "lbl {c}"});
  for (const Instruction& ins : f.ctx.Instructions) EXPECT_FALSE(ins.lone_label);
}

TEST(ParseInstructionLine, GlobalLabelsSetTheContextAndLocalLabelsDoNot) {
  TextContext f;
  ParseInstructionLine(f.ctx, "main mov x,#1");
  EXPECT_EQ(f.ctx.Parser.CurrentLabel, "main");
  EXPECT_EQ(f.ctx.Parser.LabelContext, " in main");
  f.ctx.Parser.JumpLabelCount = 3;
  ParseAll(f.ctx, {":inner jmp #:inner", ":x"});
  EXPECT_EQ(f.ctx.Parser.CurrentLabel, "main");
  EXPECT_EQ(f.ctx.Parser.LabelContext, " in main");
  EXPECT_EQ(f.ctx.Parser.JumpLabelCount, 3);
  ParseInstructionLine(f.ctx, "next");
  EXPECT_EQ(f.ctx.Parser.CurrentLabel, "next");
  EXPECT_EQ(f.ctx.Parser.LabelContext, " in next");
  EXPECT_EQ(f.ctx.Parser.JumpLabelCount, 0);
}

TEST(ParseInstructionLine, ChecksOperandsAndRewritesMarkers) {
  struct Case {
    std::string line;
    std::string want_operands;
    std::vector<std::string> want_warnings;  // without the label context
  };
  const Case cases[] = {
      {" jmp next", "next", {"JMP via register without #"}},
      {" JMP *next", "next", {}},
      {" jmp #next", "#next", {}},
      {" call", "", {"CALL via register without #"}},
      {" jmp *5", "5", {}},  // the checks still see "*5"
      {" djnz n,loop", "n,loop", {"DJNZ with register without #"}},
      {" JmpRet a,b", "a,b", {"JMPRET with register without #"}},
      {" jmpr a,b", "a,b", {}},     // no group: neither JMP nor JMPRET
      {" jmpretx a,b", "a,b", {}},  // longer than every group member
      {" jm next", "next", {}},
      {" djnz n,*loop", "n,loop", {}},
      {" tjnz a,*b,*c", "a,b,*c", {}},  // only the first ",*"
      {" djnz n,#loop", "n,#loop", {}},
      {" tjz x,*5", "x,5", {"Suspicious TJZ x,5"}},  // the literal test sees the star gone
      {" mov x,#k_limit", "x,#k_limit", {"Use of constant using #k_"}},
      {" mov x,5", "x,5", {"Suspicious MOV x,5"}},
      {" mov 5,x", "5,x", {"Suspicious MOV 5,x"}},
      {" mov x,%101", "x,%101", {"Suspicious MOV x,%101"}},
      {" mov x,\"A\"", "x,\"A\"", {"Suspicious MOV x,\"A\""}},
      {" mov 0-0", "0-0", {"Suspicious MOV 0-0"}},
      {" mov 0-0,5", "0-0,5", {"Suspicious MOV 0-0,5"}},
      {" mov x,#5", "x,#5", {}},
      {" mov 0-0,x", "0-0,x", {}},
      {" mov x,$1F7", "x,$1F7", {}},
      {" add x,5,$1F7", "x,5,$1F7", {}},  // ",$1F7" anywhere clears the comma test
      {" long 5", "5", {}},
      {" Res 4", "4", {}},
      {" fit $1F0", "$1F0", {}},
      {" jmp 5,#k_a",
       "5,#k_a",
       {"JMP via register without #", "Use of constant using #k_", "Suspicious JMP 5,#k_a"}},
      {" if_always jmp next", "next", {}},
      {" if_always jmp *x", "*x", {}},
  };
  for (const Case& c : cases) {
    for (bool under_label : {false, true}) {
      SCOPED_TRACE("line '" + c.line + (under_label ? "' under main" : "' before any label"));
      TextContext f;
      if (under_label) ParseInstructionLine(f.ctx, "main");
      ParseInstructionLine(f.ctx, c.line);
      std::vector<std::string> want = c.want_warnings;
      if (under_label) {
        for (std::string& w : want) w += " in main";
      }
      EXPECT_EQ(f.console.out(), CrLf(want));
      ASSERT_FALSE(f.ctx.Instructions.empty());
      EXPECT_EQ(f.ctx.Text(f.ctx.Instructions.back().operands()), c.want_operands);
    }
  }
}

TEST(ParseInstructionLine, LabEntryWarnsWithThePreviousContext) {
  TextContext f;
  ParseAll(f.ctx, {"1st", "main", "5x mov y,7"});
  EXPECT_EQ(f.console.out(),
            CrLf({"Suspicious LAB 1st", "Suspicious LAB 5x in main", "Suspicious MOV y,7 in 5x"}));
}

TEST(ParseInstructionLine, RelativeJumpPlacesItsLabelByCountdown) {
  struct Case {
    std::string what;
    std::vector<std::string> lines;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"in front of the third plain line after #$+2",
       {"main", " jmp #$+2", " nop", " nop", " nop", " nop"},
       {"LAB main", "jmp #main_1", "nop", "nop", "LAB main_1", "nop", "nop"}},
      {"a labelled line counts twice",
       {"main", " jmp #$+1", "next add x,y", " nop"},
       {"LAB main", "jmp #main_1", "LAB next", "LAB main_1", "add x,y", "nop"}},
      {"in front of the LAB entry of a label line",
       {"main", " jmp #$+0", "loop nop"},
       {"LAB main", "jmp #main_1", "LAB main_1", "LAB loop", "nop"}},
      {"directive lines count",
       {"main", " jmp #$+1", " DEFINE X", " INSERT OPCTABLE"},
       {"LAB main", "jmp #main_1", "DEFINE X", "LAB main_1", "INSERT OPCTABLE"}},
      {"a second jump replaces the first",
       {"main", " jmp #$+3", " jmp #$+0", " nop", " nop", " nop", " nop"},
       {"LAB main", "jmp #main_1", "jmp #main_2", "LAB main_2", "nop", "nop", "nop", "nop"}},
      {"IF_ALWAYS is not rewritten but counts",
       {"main", " jmp #$+1", " if_always jmp #$+1", " nop"},
       {"LAB main", "jmp #main_1", "jmp #$+1", "LAB main_1", "nop"}},
      {"local labels keep the count, global labels restart it",
       {"main", " jmp #$+0", " nop", ":loc jmp #$+0", " nop", " nop", "next jmp #$+0", " nop"},
       {"LAB main", "jmp #main_1", "LAB main_1", "nop", "LAB :loc", "jmp #main_2", "LAB main_2",
        "nop", "nop", "LAB next", "jmp #next_1", "LAB next_1", "nop"}},
      {"a label alone counts once, also with its comment",
       {"main", " jmp #$+1", "there ' here", " nop", " jmp #$+1", "away", " nop"},
       {"LAB main", "jmp #main_1", "LAB there", "LAB main_1", "nop", "jmp #there_1", "LAB away",
        "LAB there_1", "nop"}},
      {"before any global label", {" jmp #$+0", " nop"}, {"jmp #_1", "LAB _1", "nop"}},
      {"any mnemonic", {"a", " mov #$+0,x", " nop"}, {"LAB a", "mov #a_1", "LAB a_1", "nop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextContext f;
    ParseAll(f.ctx, c.lines);
    EXPECT_EQ(MnemonicsAndOperands(f.ctx), c.want);
    EXPECT_EQ(f.console.out(), "");
  }
}

TEST(ParseInstructionLine, RelativeJumpCountdownReadsTheNumber) {
  struct Case {
    std::string operands;
    int32_t want_countdown;
  };
  const Case cases[] = {
      {"#$+2", 3},
      {"#$+", 1},
      {"#$+0", 1},
      {"#$+x", 1},
      {"#$+-1", 1},  // a sign is no digit
      {"#$+12,abc", 13},
      {"#$+1.5", 3},  // fractions round to the nearest count, halves up
      {"#$+1.49", 2},
      {"#$+1.9", 3},
      {"#$+.5", 2},
      {"#$+4294967297", 2},  // wraps to 1
      {"#$+2147483647", std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operands);
    TextContext f;
    ParseInstructionLine(f.ctx, " jmp " + c.operands);
    EXPECT_EQ(f.ctx.Parser.JumpCountdown, c.want_countdown);
    EXPECT_EQ(f.ctx.Parser.JumpLabel, "_1");
    EXPECT_EQ(f.ctx.Text(f.ctx.Instructions.back().operands()), "#_1");
  }
  // A countdown that wrapped below 1 never places its label.
  TextContext f;
  ParseAll(f.ctx, {" jmp #$+2147483647", " nop", " nop"});
  EXPECT_EQ(MnemonicsAndOperands(f.ctx), (std::vector<std::string>{"jmp #_1", "nop", "nop"}));
}

TEST(ParseInstructionLine, HiddenLinesLeaveNoTrace) {
  TextContext f;
  f.ctx.HideStack.Push(Level::kPasm);
  ParseAll(f.ctx, {"main", " jmp #$+1"});
  const size_t before = f.ctx.Instructions.size();

  f.ctx.HideStack.Push(Level::kHide);
  ParseAll(f.ctx, {"other", "lbl jmp next", " nop", " mov x,5", " jmp #$+0", " INSERT X"});
  EXPECT_EQ(f.ctx.Instructions.size(), before);
  EXPECT_EQ(f.console.out(), "");
  EXPECT_EQ(f.ctx.Parser.CurrentLabel, "main");
  EXPECT_EQ(f.ctx.Parser.JumpCountdown, 2);
  EXPECT_EQ(f.ctx.Parser.JumpLabel, "main_1");
  EXPECT_EQ(f.ctx.Parser.JumpLabelCount, 1);

  // Visible again: the countdown goes on from where the hidden lines left it.
  f.ctx.HideStack.Pop();
  ParseAll(f.ctx, {" nop", " nop"});
  EXPECT_EQ(MnemonicsAndOperands(f.ctx),
            (std::vector<std::string>{"LAB main", "jmp #main_1", "nop", "LAB main_1", "nop"}));
}

}  // namespace
}  // namespace veltrix
