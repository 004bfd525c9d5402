// opcode_tables_test.cpp - the opcode constants, the dispatch table and the name table.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "test_support.h"
#include "veltrix/generate/generators.h"

namespace veltrix {
namespace {
using test::CrLf;
using test::Sp;
using test::TextContext;

struct TablesCase {
  const char* what;
  std::map<int, std::string> names;
  int32_t max_opcode;
  std::vector<std::string> values;
  std::vector<std::string> table;
  std::vector<std::string> name_table;
};

const std::string kEndOfNames = "byte" + Sp(4) + "$00 , \"?\"" + Sp(7) + ", 0";

TEST(OpcodeTables, WriteTheRangesOfTheirOwn) {
  const TablesCase cases[] = {
      {"no names", {}, 0, {}, {}, {"OpcNames" + Sp(8) + kEndOfNames}},
      {"names below $90 only",
       {{0x10, "LOW"}, {0x8F, "HIGHLOW"}},
       0x8F,
       {},
       {},
       {"OpcNames" + Sp(8) + kEndOfNames}},
      {"names from $90 to $BF only",
       {{0x90, "PUSHI"}, {0xBF, "LASTCONST"}},
       0xBF,
       {"  VAL_PUSHI" + Sp(5) + "= $90", "  VAL_LASTCONST" + Sp(1) + "= $BF"},
       {},
       {"OpcNames" + Sp(8) + kEndOfNames}},
      {"a gap at $C1",
       {{0x8F, "NOTSHOWN"}, {0xC0, "ADD"}, {0xC2, "JUMP"}},
       0xC2,
       {"  VAL_ADD" + Sp(7) + "= $C0", "  VAL_JUMP" + Sp(6) + "= $C2"},
       {"OpcTable" + Sp(8) + "jmp" + Sp(5) + "#ADD" + Sp(20) + "' $C0",
        Sp(16) + "jmp" + Sp(5) + "#Crash" + Sp(18) + "' $C1 - Missing Opcode",
        Sp(16) + "jmp" + Sp(5) + "#JUMP" + Sp(19) + "' $C2"},
       {"OpcNames" + Sp(8) + "byte" + Sp(4) + "$C0 , \"ADD\"" + Sp(5) + ", 0",
        Sp(16) + "byte" + Sp(4) + "$C2 , \"JUMP\"" + Sp(4) + ", 0", Sp(16) + kEndOfNames}},
      // The OpcTable label stays on the first dispatch line, OpcNames goes to the first name.
      {"no name for $C0",
       {{0xC1, "POP"}},
       0xC1,
       {"  VAL_POP" + Sp(7) + "= $C1"},
       {"OpcTable" + Sp(8) + "jmp" + Sp(5) + "#Crash" + Sp(18) + "' $C0 - Missing Opcode",
        Sp(16) + "jmp" + Sp(5) + "#POP" + Sp(20) + "' $C1"},
       {"OpcNames" + Sp(8) + "byte" + Sp(4) + "$C1 , \"POP\"" + Sp(5) + ", 0",
        Sp(16) + kEndOfNames}},
      // A field that reaches its column is followed by exactly one space.
      {"long names",
       {{0xC0, "CALLINDIRX"}, {0xC1, "A_VERY_LONG_ROUTINE_NAM"}},
       0xC1,
       {"  VAL_CALLINDIRX = $C0", "  VAL_A_VERY_LONG_ROUTINE_NAM = $C1"},
       {"OpcTable" + Sp(8) + "jmp" + Sp(5) + "#CALLINDIRX" + Sp(13) + "' $C0",
        Sp(16) + "jmp" + Sp(5) + "#A_VERY_LONG_ROUTINE_NAM ' $C1"},
       {"OpcNames" + Sp(8) + "byte" + Sp(4) + "$C0 , \"CALLINDIRX\" , 0",
        Sp(16) + "byte" + Sp(4) + "$C1 , \"A_VERY_LONG_ROUTINE_NAM\" , 0", Sp(16) + kEndOfNames}},
      // MaxOpcode 255 takes the last number in; nothing beyond the table is read.
      {"up to $FF",
       {{0xFF, "LAST"}},
       0xFF,
       {"  VAL_LAST" + Sp(6) + "= $FF"},
       {},
       {"OpcNames" + Sp(8) + "byte" + Sp(4) + "$FF , \"LAST\"" + Sp(4) + ", 0",
        Sp(16) + kEndOfNames}},
  };
  for (const TablesCase& c : cases) {
    SCOPED_TRACE(c.what);
    TextContext fixture;
    for (const auto& [number, name] : c.names) fixture.ctx.OpcodeNames[number] = name;
    fixture.ctx.MaxOpcode = c.max_opcode;

    ProgramWriter values;
    WriteOpcodeValues(fixture.ctx, values);
    EXPECT_EQ(values.text(), CrLf(c.values));

    ProgramWriter names;
    WriteOpcodeNames(fixture.ctx, names);
    EXPECT_EQ(names.text(), CrLf(c.name_table));

    if (c.max_opcode == 0xFF) continue;  // 63 Crash lines: checked by line count below
    ProgramWriter table;
    WriteOpcodeTable(fixture.ctx, table);
    EXPECT_EQ(table.text(), CrLf(c.table));
  }
}

TEST(OpcodeTables, DispatchTableHasOneLinePerNumberUpToMaxOpcode) {
  TextContext fixture;
  fixture.ctx.OpcodeNames[0xFF] = "LAST";
  fixture.ctx.MaxOpcode = 0xFF;
  ProgramWriter table;
  WriteOpcodeTable(fixture.ctx, table);
  const std::string& text = table.text();
  size_t lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 64u);
  EXPECT_EQ(text.find("OpcTable"), 0u);
  EXPECT_NE(text.find("' $FE - Missing Opcode\r\n" + Sp(16) + "jmp" + Sp(5) + "#LAST"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with("' $FF\r\n"));
}

// The tables write what OpcodeNames holds when they are called: after the bytecode image a
// used opcode carries the mark.
TEST(OpcodeTables, ShowTheUsedMarkAndLeaveBlankPendingAlone) {
  TextContext fixture;
  fixture.ctx.OpcodeNames[0xC0] = "*";
  fixture.ctx.MaxOpcode = 0xC0;
  ProgramWriter out;
  WriteOpcodeValues(fixture.ctx, out);
  WriteOpcodeTable(fixture.ctx, out);
  WriteOpcodeNames(fixture.ctx, out);
  EXPECT_EQ(out.text(), CrLf({
                            "  VAL_*" + Sp(9) + "= $C0",
                            "OpcTable" + Sp(8) + "jmp" + Sp(5) + "#*" + Sp(22) + "' $C0",
                            "OpcNames" + Sp(8) + "byte" + Sp(4) + "$C0 , \"*\"" + Sp(7) + ", 0",
                            Sp(16) + kEndOfNames,
                        }));
  EXPECT_FALSE(out.BlankPending());

  // No names: the constants and the dispatch table write nothing, so an empty line before
  // them stays the last line.
  fixture.ctx.MaxOpcode = 0;
  ProgramWriter empty;
  empty.WriteLine("", kFromBlock);
  WriteOpcodeValues(fixture.ctx, empty);
  WriteOpcodeTable(fixture.ctx, empty);
  EXPECT_TRUE(empty.BlankPending());
  EXPECT_EQ(empty.text(), "\r\n");
}

}  // namespace
}  // namespace veltrix
