// emitter_test.cpp - instructions in columns, waiting labels, and the INSERT blocks written
// here: the header box, the debugger object, LMMCODE and unknown operands.

#include "veltrix/emit/emitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {
using test::ContextFixture;
using test::CrLf;
using test::Sp;

struct Fields {
  std::string condition, mnemonic, operands, effects, comment;
  bool lone_label = false;
};

// Emits entries one after the other, as the writer hands them over, after a first line of
// text (so an empty line may follow it).
struct Emitter : ContextFixture {
  Emitter() { out.WriteLine("' top", FromTemplate(0)); }
  void Emit(const Fields& f) {
    Instruction ins =
        MakeInstruction(ctx.Texts, 0, f.condition, f.mnemonic, f.operands, f.effects, f.comment);
    ins.lone_label = f.lone_label;
    ctx.Instructions.push_back(ins);
    EmitInstruction(ctx, out, ctx.Instructions.size() - 1);
  }
  void Label(const std::string& label) { Emit({"", "LAB", label, "", ""}); }
  void LoneLabel(const std::string& label, const std::string& comment = "") {
    Emit({"", "LAB", label, "", comment, true});
  }
  // What was written after the first line.
  std::string Written() const { return out.text().substr(std::string("' top\r\n").size()); }
  ProgramWriter out;
};

struct LineCase {
  std::string label;  // waiting label, "" for none
  Fields fields;
  std::vector<std::string> want;
};

TEST(EmitInstruction, LaysOutTheColumns) {
  const std::string label15 = "fifteen_chars_x";
  const std::string label16 = "sixteen_chars_xx";
  const LineCase cases[] = {
      {"loop", {"IF_NZ", "djnz", "n,#loop", "", ""}, {"loop    IF_NZ   djnz    n,#loop"}},
      {"", {"", "add", "x,#1", "wz", ""}, {Sp(16) + "add     x,#1" + Sp(12) + "wz"}},
      {"", {"", "nop", "", "", ""}, {Sp(16) + "nop"}},
      {"", {"", "MOV", "x,#1", "", "' count"}, {Sp(16) + "MOV     x,#1" + Sp(20) + "' count"}},
      {"",
       {"", "mov", "long_destination_x,#1", "wc", ""},
       {Sp(16) + "mov     long_destination_x,#1 wc"}},
      {"", {"", "longmnem", "x,y", "", ""}, {Sp(16) + "longmnem x,y"}},
      {"", {"IF_C_EQ_Z", "mov", "x,y", "", ""}, {"  IF_C_EQ_Z     mov     x,y"}},
      {"", {"IF_C", "ret", "", "", ""}, {Sp(8) + "IF_C    ret"}},
      // A condition that would reach the mnemonic stands on a line of its own.
      {"", {"IF_SOMETHING_LONG", "ret", "", "", ""}, {"  IF_SOMETHING_LONG", Sp(16) + "ret"}},
      // Labels that fit keep the columns.
      {label15, {"", "mov", "x,#1", "", ""}, {label15 + " mov     x,#1"}},
      {"seven_7", {"IF_C", "mov", "x,#1", "", ""}, {"seven_7 IF_C    mov     x,#1"}},
      {"x", {"IF_C_EQ_Z", "mov", "x,#1", "", ""}, {"x IF_C_EQ_Z     mov     x,#1"}},
      // Labels that do not fit stay on the line: one space, then the next field.
      {label16, {"", "mov", "x,#1", "", ""}, {label16 + " mov    x,#1"}},
      {"a_very_long_label_of_32_chars_xx",
       {"", "byte", "0", "", ""},
       {"a_very_long_label_of_32_chars_xx byte 0"}},
      {"eight_ch", {"IF_C", "mov", "x,#1", "", ""}, {"eight_ch IF_C   mov     x,#1"}},
      {"xy", {"IF_C_EQ_Z", "mov", "x,#1", "", ""}, {"xy IF_C_EQ_Z    mov     x,#1"}},
      {"x", {"IF_SOMETHING_LONG", "ret", "", "", ""}, {"x IF_SOMETHING_LONG ret"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE("label '" + c.label + "', condition '" + c.fields.condition + "', mnemonic '" +
                 c.fields.mnemonic + "'");
    Emitter e;
    if (!c.label.empty()) e.Label(c.label);
    e.Emit(c.fields);
    EXPECT_EQ(e.Written(), CrLf(c.want));
    EXPECT_TRUE(e.ctx.Writer.PendingLabel.empty());
  }
}

TEST(EmitInstruction, LabelWaitsForItsInstruction) {
  Emitter e;
  e.Label("first");
  e.Label("second");  // the first label is written alone
  e.Emit({"", "OPC", "LDA", "", ""});
  e.Emit({"", "REMOVE", "", "", ""});
  e.Emit({"", "DEFINE", "X", "", ""});
  e.Emit({"", "", "", "", ""});
  EXPECT_EQ(e.ctx.Writer.PendingLabel, "second");
  e.Emit({"", "jmp", "#first", "", ""});
  e.Label("last");
  e.Emit({"", "Finish", "", "", ""});
  e.Emit({"", "FINISH", "", "", ""});  // nothing waits: nothing written
  EXPECT_EQ(e.Written(), CrLf({"first", "second          jmp     #first", "last"}));
  EXPECT_TRUE(e.ctx.Writer.PendingLabel.empty());
}

// A label alone on its kernel line was joined to the next instruction: it took that line's
// size and alignment, and two labels landed on one line. It is written where it stands,
// with its comment from column 49, and a label waiting for its instruction goes on waiting.
TEST(EmitInstruction, LabelAloneOnItsLineIsWrittenAtOnce) {
  Emitter e;
  e.LoneLabel("startfill");
  e.Emit({"", "long", "0", "", ""});
  e.LoneLabel("C64CharMap", "' the character map");
  e.LoneLabel("a_label_that_reaches_the_comment_column_itself__", "' c");
  e.Label("NEI4_1");
  e.LoneLabel("alone");
  e.Emit({"", "nop", "", "", ""});
  EXPECT_EQ(e.Written(),
            CrLf({"startfill", Sp(16) + "long    0", "C64CharMap" + Sp(38) + "' the character map",
                  "a_label_that_reaches_the_comment_column_itself__ ' c", "alone",
                  "NEI4_1          nop"}));
  EXPECT_TRUE(e.ctx.Writer.PendingLabel.empty());
}

TEST(EmitInstruction, InsertFramesItsBlockAndKeepsTheLabel) {
  Emitter e;
  e.Label("entry");
  e.Emit({"IF_C", "insert", "LMMCODE", "wz", ""});  // only the operand counts
  e.Emit({"", "INSERT", "LMMCODE", "", ""});        // an empty block after an empty line
  e.Emit({"", "mov", "x,#1", "", ""});
  EXPECT_EQ(e.Written(), CrLf({"", "entry           mov     x,#1"}));
}

TEST(EmitInstruction, UnknownInsertOperandIsReported) {
  Emitter e;
  e.Emit({"", "INSERT", "header", "", ""});  // operands match in exact case only
  e.Emit({"", "INSERT", "LATER", "", ""});
  EXPECT_EQ(e.Written(), CrLf({""}));
  EXPECT_EQ(e.console.out(),
            CrLf({"Does not handle INSERT header", "Does not handle INSERT LATER"}));
}

TEST(EmitInstruction, HeaderBoxPutsTheNameUnderTheRightEdge) {
  const std::string edge = "' " + std::string(77, '*');
  const std::string side = "' *" + Sp(75) + "*";
  struct Case {
    size_t length;
    std::vector<std::string> name_lines;  // line 3 of the box, for a name of n letters
  };
  auto name = [](size_t n) { return std::string(n, 'n'); };
  const Case cases[] = {
      {8, {"' *     " + Sp(54) + name(8) + ".Spin   *"}},
      {62, {"' *     " + name(62) + ".Spin   *"}},
      // A name too long for its place follows the start on the same comment line.
      {63, {"' *     " + name(63) + ".Spin   *"}},
      {70, {"' *     " + name(70) + ".Spin   *"}},
      {71, {"' *     " + name(71) + ".Spin   *"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name of " + std::to_string(c.length));
    Emitter e;
    e.ctx.SourceName = name(c.length);
    e.Emit({"", "INSERT", "HEADER", "", ""});
    std::vector<std::string> want = {"", edge, side};
    want.insert(want.end(), c.name_lines.begin(), c.name_lines.end());
    want.insert(want.end(), {side, edge, ""});
    EXPECT_EQ(e.Written(), CrLf(want));
  }
}

TEST(EmitInstruction, CogDebugNamesNewestDebuggerObject) {
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {{}, {""}},
      {{"Korvel_CogDebug.Spin"}, {"", "  debug         : \"Korvel_CogDebug\"", ""}},
      {{"korvel_cogdebug_003.spin", "Korvel_CogDebug_012.Spin", "Korvel_CogDebug.Spin"},
       {"", "  debug         : \"Korvel_CogDebug_012\"", ""}},
      // The name is written as the file is named on disk, without its extension.
      {{"korvel_cogdebug_012.spin", "Korvel_CogDebug_003.Spin"},
       {"", "  debug         : \"korvel_cogdebug_012\"", ""}},
      {{"KORVEL_COGDEBUG.SPIN"}, {"", "  debug         : \"KORVEL_COGDEBUG\"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.size());
    Emitter e;
    for (const std::string& file : c.files) e.dir.Write(file, "");
    e.Emit({"", "INSERT", "COGDEBUG", "", ""});
    EXPECT_EQ(e.Written(), CrLf(c.want));
  }
}

}  // namespace
}  // namespace veltrix
