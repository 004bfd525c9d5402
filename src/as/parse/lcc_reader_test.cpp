// lcc_reader_test.cpp - LCC's directives read into statements, and the errors of bad input.

#include "as/parse/lcc_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "as_support.h"

namespace veltrix::as {
namespace {

using test::ReadAsText;

// Runs short LCC texts through the reader and checks the statements, bytes, fixups and symbol
// tables that come out, then the errors of malformed texts. The tests of good input get their unit
// from Read, pick a segment's statement list and compare it by position, so a statement added to
// or dropped from a text shifts the indexes used below it. Read expects success but does not stop
// on failure: it reports the error text and still returns the unit as far as it was filled.
Unit Read(const std::string& text, bool debug = false) {
  Unit unit;
  Error err;
  EXPECT_TRUE(ReadAsText({"t.asm", text}, false, debug, &unit, &err)) << err.text;
  return unit;
}

// The reference points into u, so the unit has to be kept in a variable while the list is in use.
const std::vector<Statement>& Code(const Unit& u) {
  return u.segments[static_cast<int>(Segment::kCode)];
}

// Labels appear as "name:" to tell them from operators. An align statement would give an empty
// string, and a C line gives its line number.
std::vector<std::string> Mnemonics(const std::vector<Statement>& list) {
  std::vector<std::string> names;
  for (const Statement& st : list) {
    names.push_back(st.kind == Statement::Kind::kLabel ? st.label + ":" : st.mnemonic);
  }
  return names;
}

TEST(ReadUnit, ProcMakesTheFrameAndEndprocReturns) {
  const Unit u =
      Read("export f\ncode\nproc f 10 8\nADDRLP4 0\nCNSTI4 7\nASGNI4\nLABELV $1\nendproc f 10 8\n");
  const std::vector<Statement>& code = Code(u);
  EXPECT_EQ(Mnemonics(code), (std::vector<std::string>{"f:", "proc", "ADDRLP4", "CNSTI4", "ASGNI4",
                                                       "$1:", "endproc"}));
  // 10 + 8 bytes rounded up to 20; the locals begin behind the 8 bytes of arguments.
  EXPECT_EQ(code[1].bytes, (std::vector<uint8_t>{0xED, 20, 0}));
  // Offset 0 of the locals is fp + 8, and ADDRL.S counts in longs: $40 + 8 / 4 = $42.
  EXPECT_EQ(code[2].bytes, (std::vector<uint8_t>{0x42}));
  // RETV carries the same frame size as ENTER, low byte first.
  EXPECT_EQ(code[6].bytes, (std::vector<uint8_t>{0xEC, 20, 0}));
  // The exported flag is set after the last line is read, so "export f" may stand before the proc
  // that defines f.
  EXPECT_TRUE(u.definitions.at("f").exported);
  EXPECT_TRUE(u.definitions.at("f").is_function);
  EXPECT_FALSE(u.definitions.at("$1").exported);
}

// The address statement is kept and takes over the name and opcode of the jump or call, whose own
// statement is removed. That is why ADDRGP4 g and CALLI4 leave a single entry. Label $3 is needed
// after the first JUMPV, or the rest would be left out as unreachable.
TEST(ReadUnit, AnAddressBeforeJumpOrCallBecomesTheDirectForm) {
  const Unit u = Read(
      "code\nproc f 0 4\nCNSTI4 1\nARGI4\nADDRGP4 g\nCALLI4\npop\nADDRGP4 $2\nJUMPV\n"
      "LABELV $3\nADDRLP4 0\nINDIRP4\nCALLV\npop\nADDRGP4 t\nINDIRP4\nJUMPV\nLABELV $2\n"
      "endproc f 0 4\n");
  const std::vector<Statement>& code = Code(u);
  EXPECT_EQ(Mnemonics(code),
            (std::vector<std::string>{"f:", "proc", "CNSTI4", "ARGI4", "CALLI4", "pop", "JUMPV",
                                      "$3:", "ADDRLP4", "INDIRP4", "CALLV", "pop", "ADDRGP4",
                                      "INDIRP4", "JUMPV", "$2:", "endproc"}));
  // CALLD with its two address bytes still zero; the fixup left from ADDRGP4 names the target.
  EXPECT_EQ(code[4].bytes, (std::vector<uint8_t>{0xE9, 0, 0}));
  EXPECT_EQ(code[4].operand, "g");
  EXPECT_EQ(code[6].bytes, (std::vector<uint8_t>{0xE7, 0, 0}));
  // The statement before this CALLV is INDIRP4, not ADDRGP4, so nothing is fused and the call
  // stays one byte without an operand.
  EXPECT_EQ(code[10].bytes, (std::vector<uint8_t>{0xEA}));  // through a pointer
  EXPECT_EQ(code[14].bytes, (std::vector<uint8_t>{0xE8}));  // through a switch table
  // References are gathered once the whole file is read, so the jump to $2 ahead of its label does
  // not count as one.
  EXPECT_EQ(u.references.count("g"), 1u);
  EXPECT_EQ(u.references.count("t"), 1u);
  EXPECT_EQ(u.references.count("$2"), 0u);  // defined in the unit
}

// EQI4 may fall through, so the code after it stays; only returns and unconditional jumps start a
// dead stretch. Any label ends it, even $2, whose only jumps were themselves left out. A proc line
// defines a label too, so g starts out reachable.
TEST(ReadUnit, LeavesOutWhatFollowsAReturnOrJumpUpToTheNextLabel) {
  const Unit u = Read(
      "code\nproc f 0 0\nADDRFP4 0\nINDIRI4\nCNSTI4 0\nEQI4 $3\nCNSTI4 1\nRETI4\n"
      "ADDRGP4 $2\nJUMPV\nLABELV $3\nCNSTI4 2\nRETI4\nADDRGP4 $2\nJUMPV\nLABELV $2\n"
      "endproc f 0 0\nproc g 0 0\nCNSTI4 3\nRETI4\nendproc g 0 0\n");
  EXPECT_EQ(Mnemonics(Code(u)),
            (std::vector<std::string>{"f:", "proc", "ADDRFP4", "INDIRI4", "CNSTI4", "EQI4",
                                      "CNSTI4", "RETI4", "$3:", "CNSTI4", "RETI4", "$2:", "endproc",
                                      "g:", "proc", "CNSTI4", "RETI4", "endproc"}));
  // f's exit label may be reached by a jump: its endproc returns; g's may not.
  EXPECT_EQ(Code(u)[12].bytes.size(), 3u);
  // No label stands between RETI4 and endproc in g. The statement stays in the list but makes no
  // bytes.
  EXPECT_TRUE(Code(u)[17].bytes.empty());
  EXPECT_TRUE(u.references.empty());
}

// Single bytes may join up to 16 in a statement, while words and longs are held to one listing
// line: two words fit, a third word or a second long starts a new statement. An align or label in
// between also breaks the run, as the last statement is then no longer data.
TEST(ReadUnit, DataItemsJoinWhileTheyFitALine) {
  const Unit u = Read(
      "data\nalign 4\nLABELV a\nbyte 4 1\nbyte 4 -2\nalign 1\nLABELV s\nbyte 1 104\nbyte 1 105\n"
      "byte 1 0\nbyte 1 1\nbyte 1 2\nbyte 1 3\nalign 2\nLABELV w\nbyte 2 65535\nbyte 2 -1\n"
      "byte 2 7\nalign 4\nLABELV p\naddress a+4\nbss\nalign 4\nLABELV z\nskip 12\nalign 2\n"
      "LABELV h\nskip 2\nalign 1\nLABELV c\nskip 3\n");
  const std::vector<Statement>& data = u.segments[static_cast<int>(Segment::kData)];
  std::vector<std::string> lines;
  for (const Statement& st : data) {
    if (st.kind == Statement::Kind::kData) {
      lines.push_back(st.mnemonic + " " + st.operand + " /" + std::to_string(st.bytes.size()));
    }
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"LONG 1 /4", "LONG -2 /4", "BYTE 104,105,0,1,2,3 /6",
                                             "WORD 65535,-1 /4", "WORD 7 /2", "LONG a+4 /4"}));
  // -2 is $FFFFFFFE, stored low byte first. Indexes 0 to 2 are the align, the label a and LONG 1.
  EXPECT_EQ(data[3].bytes, (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
  // The bytes of an address are zeros for now; the symbol and the +4 live in the fixup.
  const Statement& address = data.back();
  ASSERT_EQ(address.fixups.size(), 1u);
  EXPECT_EQ(address.fixups[0].kind, Fixup::Kind::kAddress);
  EXPECT_EQ(address.fixups[0].symbol, "a");
  EXPECT_EQ(address.fixups[0].addend, 4);
  // The operand counts items and the number after "/" counts bytes: 12 bytes at align 4 are three
  // longs, "0[3]". A single item is written "0" without a count.
  std::vector<std::string> bss;
  for (const Statement& st : u.segments[static_cast<int>(Segment::kBss)]) {
    if (st.kind == Statement::Kind::kData) {
      bss.push_back(st.mnemonic + " " + st.operand + " /" + std::to_string(st.bytes.size()));
    }
  }
  // skip takes the item size of the alignment before it.
  EXPECT_EQ(bss, (std::vector<std::string>{"LONG 0[3] /12", "WORD 0 /2", "BYTE 0[3] /3"}));
}

TEST(ReadUnit, KeepsTheCLinesOnlyWithDebug) {
  const std::string text =
      "code\nproc main 0 0\nfile \"m.c\"\nline 3\n;3:int main(void) { return 7; }\n"
      "CNSTI4 7\nRETI4\nendproc main 0 0\n";
  const Unit plain = Read(text);
  const Unit debug = Read(text, true);
  // The ";3:" line is the one extra statement; the file and line directives only set the place of
  // what follows.
  EXPECT_EQ(Mnemonics(Code(plain)).size() + 1, Mnemonics(Code(debug)).size());
  // Index 2 comes right after the label and proc. In the plain unit the same index holds CNSTI4.
  const Statement& comment = Code(debug)[2];
  EXPECT_EQ(comment.kind, Statement::Kind::kComment);
  EXPECT_EQ(comment.mnemonic, "3");
  EXPECT_EQ(comment.operand, "int main(void) { return 7; }");
  // Either way the statements know their C line.
  const Statement& cnst = Code(plain)[2];
  EXPECT_EQ(cnst.place.line, 6);
  EXPECT_EQ(cnst.place.c_line, 3);
  EXPECT_EQ(plain.c_files[static_cast<size_t>(cnst.place.c_file)], "m.c");
}

// Reading stops at the first error, so each text has its fault in the last statement read. An
// unclosed proc shows up only at the end of the file and is reported at the last line.
TEST(ReadUnit, ReportsMalformedInputAtItsLine) {
  // file and line are where the error must point, and want is only the beginning of its text.
  struct Case {
    std::string text;
    std::string file;
    int32_t line;
    std::string want;
  };
  // Limits of byte items cover signed and unsigned values together: size 1 takes -128 to 255 and
  // size 2 takes -32768 to 65535, so 256 and -32769 are the first values outside.
  const Case cases[] = {
      {"code\nproc f 0 0\nfrobnicate\n", "t.asm", 3, "unknown operator 'frobnicate'"},
      {"code\nproc f 0 0\nADDI4 1\n", "t.asm", 3, "'ADDI4' takes no operand"},
      {"code\nproc f 0 0\nCNSTI4 1 2\n", "t.asm", 3, "'CNSTI4' takes at most one operand"},
      {"code\nADDI4\n", "t.asm", 2, "'ADDI4' outside a proc"},
      {"data\nADDI4\n", "t.asm", 2, "operator 'ADDI4' outside the code segment"},
      {"code\nproc f 0\n", "t.asm", 2, "'proc' takes a name and two sizes"},
      {"code\nproc f 0 0\nproc g 0 0\n", "t.asm", 3, "'proc' inside another proc"},
      {"code\nendproc f 0 0\n", "t.asm", 2, "'endproc' without 'proc'"},
      {"code\nproc f 0 0\n", "t.asm", 2, "the file ends inside a proc"},
      {"data\nbyte 3 1\n", "t.asm", 2, "'byte' takes a size of 1, 2 or 4, not '3'"},
      {"data\nbyte 1 256\n", "t.asm", 2, "'byte 1' cannot hold '256'"},
      {"data\nbyte 2 -32769\n", "t.asm", 2, "'byte 2' cannot hold '-32769'"},
      {"data\nskip x\n", "t.asm", 2, "'skip' takes a byte count, not 'x'"},
      {"data\nalign 3\n", "t.asm", 2, "'align' takes 1, 2, 4 or 8"},
      {"data\naddress 12\n", "t.asm", 2, "'address' takes a symbol, not '12'"},
      {"data\nLABELV\n", "t.asm", 2, "'LABELV' takes 1 operand"},
      {"data\nexport\n", "t.asm", 2, "'export' takes 1 operand"},
      {"data\nLABELV a\nLABELV a\n", "t.asm", 3, "symbol 'a' is defined twice (first at line 2)"},
      // An operator without an opcode is reported at the C line that LCC named.
      {"code\nproc f 0 0\nfile \"f.c\"\nline 12\nCNSTF8 0\n", "f.c", 12,
       "operator CNSTF8 has no opcode in this machine: float and double are 4 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh unit for each case matters because ReadUnit adds to the unit it is given: f, defined
    // in several texts, would otherwise count as defined twice.
    Unit unit;
    Error err;
    EXPECT_FALSE(ReadAsText({"t.asm", c.text}, false, false, &unit, &err));
    EXPECT_EQ(err.file, c.file);
    EXPECT_EQ(err.line, c.line);
    EXPECT_TRUE(err.text.starts_with(c.want)) << err.text;
  }
}

}  // namespace
}  // namespace veltrix::as
