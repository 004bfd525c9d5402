// operators_test.cpp - each of LCC's operators as the machine's README encodes it.

#include "as/parse/operators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrix::as {
namespace {

// Runs tables of operator names and operands through EncodeOperator, and operand texts through
// ParseOperand, and compares the results with literal values. The expected bytes are written as
// numbers instead of the opcode constants, so a renumbered opcode shows up as a failure.
// EncodeOperator appends to the statement and may change frame.args, so the tables build a new
// Statement and FrameState for each row. The argument test keeps one frame across its calls,
// because the count carried from one statement to the next is what it checks.
struct EncodeCase {
  std::string name;
  std::string operand;
  std::vector<uint8_t> want;
};

// A frame of 20 bytes of locals and 8 of outgoing arguments: locals begin at fp + 8.
FrameState Frame() { return {true, 28, 8, 0}; }

// The local rows depend on the 8 outgoing bytes of Frame(). "0+4" becomes offset 12, and 12 / 4 =
// 3 gives 0x42 + 1 = 0x43. "6" becomes 14, no multiple of 4, so it takes the word form. "244"
// becomes 252, index 63, the last compact one, while "248" becomes 256 and needs the word 0x0100.
// The RET rows carry the frame size 28 as 0x1C. CNSTU1 200 takes two bytes because a one-byte
// literal ends at 127.
TEST(EncodeOperator, GivesTheBytesOfTheEncoding) {
  const EncodeCase cases[] = {
      // Constants: the shortest literal of the 32-bit pattern.
      {"CNSTI4", "0", {0x00}},
      {"CNSTI4", "63", {0x3F}},
      {"CNSTI4", "64", {0xC0, 0x40}},
      {"CNSTI4", "-1", {0xC0, 0xFF}},
      {"CNSTI4", "-128", {0xC0, 0x80}},
      {"CNSTI4", "128", {0xC1, 0x80, 0x00}},
      {"CNSTI4", "-32768", {0xC1, 0x00, 0x80}},
      {"CNSTI4", "32768", {0xC2, 0x00, 0x80, 0x00, 0x00}},
      {"CNSTU4", "4294967295", {0xC0, 0xFF}},  // the pattern of -1
      {"CNSTU4", "4294967047", {0xC1, 0x07, 0xFF}},
      {"CNSTI4", "-2147483648", {0xC2, 0x00, 0x00, 0x00, 0x80}},
      {"CNSTU1", "200", {0xC1, 0xC8, 0x00}},
      {"CNSTI1", "5", {0x05}},
      {"CNSTP4", "0", {0x00}},
      // Frame addresses: locals behind the outgoing arguments, compact for multiples of 4.
      {"ADDRLP4", "0", {0x42}},
      {"ADDRLP4", "0+4", {0x43}},
      {"ADDRLP4", "6", {0xC3, 0x0E, 0x00}},
      {"ADDRLP4", "244", {0x7F}},
      {"ADDRLP4", "248", {0xC3, 0x00, 0x01}},
      {"ADDRFP4", "0", {0x80}},
      {"ADDRFP4", "124", {0x9F}},
      {"ADDRFP4", "128", {0xC4, 0x80, 0x00}},
      {"ADDRFP4", "2", {0xC4, 0x02, 0x00}},
      // Loads and stores: one opcode per size for every type.
      {"INDIRI4", "", {0xC7}},
      {"INDIRU4", "", {0xC7}},
      {"INDIRP4", "", {0xC7}},
      {"INDIRI2", "", {0xC8}},
      {"INDIRU2", "", {0xC8}},
      {"INDIRI1", "", {0xC9}},
      {"INDIRU1", "", {0xC9}},
      {"INDIRB", "", {}},
      {"ASGNI4", "", {0xCA}},
      {"ASGNP4", "", {0xCA}},
      {"ASGNU2", "", {0xCB}},
      {"ASGNI1", "", {0xCC}},
      {"ASGNB", "12", {0xCD, 0x0C, 0x00}},
      // Arithmetic: signedness only where the result differs.
      {"ADDI4", "", {0xCE}},
      {"ADDU4", "", {0xCE}},
      {"ADDP4", "", {0xCE}},
      {"SUBP4", "", {0xCF}},
      {"MULU4", "", {0xD0}},
      {"DIVI4", "", {0xD1}},
      {"DIVU4", "", {0xD2}},
      {"MODI4", "", {0xD3}},
      {"MODU4", "", {0xD4}},
      {"LSHU4", "", {0xD5}},
      {"RSHI4", "", {0xD6}},
      {"RSHU4", "", {0xD7}},
      {"BANDU4", "", {0xD8}},
      {"BORI4", "", {0xD9}},
      {"BXORU4", "", {0xDA}},
      {"BCOMU4", "", {0xDB}},
      {"NEGI4", "", {0xDC}},
      // Conversions: extension by the source type when widening, else nothing.
      {"CVII4", "1", {0xEF}},
      {"CVII4", "2", {0xF0}},
      {"CVIU4", "1", {0xEF}},
      {"CVUI4", "1", {0xF1}},
      {"CVUU4", "2", {0xF2}},
      {"CVII1", "4", {}},
      {"CVUU2", "4", {}},
      {"CVIU4", "4", {}},
      {"CVPU4", "4", {}},
      {"CVUP4", "4", {}},
      // Calls and jumps through an address on the stack.
      {"CALLI4", "", {0xEA}},
      {"CALLV", "", {0xEA}},
      {"JUMPV", "", {0xE8}},
      {"RETI4", "", {0xEB, 0x1C, 0x00}},
      {"RETP4", "", {0xEB, 0x1C, 0x00}},
      {"RETV", "", {0xEC, 0x1C, 0x00}},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name + " " + c.operand);
    FrameState frame = Frame();
    Statement st;
    std::string err;
    // ASSERT leaves the whole test at the first refused row, while the EXPECTs below let the later
    // rows run.
    ASSERT_TRUE(EncodeOperator(c.name, c.operand, frame, &st, &err)) << err;
    EXPECT_EQ(st.bytes, c.want);
    // No row here names a symbol, so the bytes are final and nothing is left for the layout.
    EXPECT_TRUE(st.fixups.empty());
    EXPECT_EQ(st.mnemonic, c.name);
  }
}

TEST(EncodeOperator, BranchesAndGlobalsTakeTheirWordFromTheLayout) {
  struct Case {
    std::string name;
    uint8_t opcode;
  };
  const Case cases[] = {{"EQI4", 0xDD}, {"EQU4", 0xDD}, {"NEU4", 0xDE}, {"LTI4", 0xDF},
                        {"LEI4", 0xE0}, {"GTI4", 0xE1}, {"GEI4", 0xE2}, {"LTU4", 0xE3},
                        {"LEU4", 0xE4}, {"GTU4", 0xE5}, {"GEU4", 0xE6}, {"ADDRGP4", 0xC5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameState frame = Frame();
    Statement st;
    std::string err;
    // ParseOperand splits "$12-4" at the minus, so the sign stays with the addend: symbol "$12",
    // addend -4.
    ASSERT_TRUE(EncodeOperator(c.name, "$12-4", frame, &st, &err)) << err;
    EXPECT_EQ(st.bytes, (std::vector<uint8_t>{c.opcode, 0, 0}));
    ASSERT_EQ(st.fixups.size(), 1u);
    // The fixup points at the word, which starts right after the one opcode byte.
    EXPECT_EQ(st.fixups[0].at, 1u);
    EXPECT_EQ(st.fixups[0].symbol, "$12");
    EXPECT_EQ(st.fixups[0].addend, -4);
  }
}

// An ARG stores at frame.args * 4 and then raises the count, so the second one gets 0xA0 + 1.
// Either form of CALL sets the count back to 0, and the next ARG gives 0xA0 again.
TEST(EncodeOperator, ArgumentsAreCountedFromZeroAfterEachCall) {
  FrameState frame = Frame();
  std::vector<std::vector<uint8_t>> got;
  const char* sequence[] = {"ARGI4", "ARGP4", "CALLI4", "ARGU4", "CALLV", "ARGI4"};
  for (const char* name : sequence) {
    Statement st;
    std::string err;
    ASSERT_TRUE(EncodeOperator(name, "", frame, &st, &err)) << err;
    got.push_back(st.bytes);
  }
  const std::vector<std::vector<uint8_t>> want = {{0xA0}, {0xA1}, {0xEA}, {0xA0}, {0xEA}, {0xA0}};
  EXPECT_EQ(got, want);
  // The 33rd argument of one call no longer fits ARG.S.
  frame.args = 32;
  Statement st;
  std::string err;
  ASSERT_TRUE(EncodeOperator("ARGI4", "", frame, &st, &err));
  // The offset is 32 * 4 = 128, or 0x80, and index 32 is no longer below kArgShortCount, so the
  // opcode with a word is used.
  EXPECT_EQ(st.bytes, (std::vector<uint8_t>{0xC6, 0x80, 0x00}));
}

// Float arithmetic, conversions and compares go to the float cog through FLT and its operation
// byte; FLT takes two values, so an operation of one gets a 0 pushed first; a compare pushes 0 or
// 1, which NEI4 against 0 turns into the jump. Moves of a float are those of an int.
TEST(EncodeOperator, FloatOperatorsUseTheFloatCog) {
  struct Case {
    std::string name;
    std::string operand;
    std::vector<uint8_t> bytes;
  };
  // A compare is built back to front: the NE branch with its zero word comes first, then the three
  // bytes that leave 0 or 1 and push 0 are inserted before it. CNSTF4 takes the bit pattern as a
  // decimal integer: 1065353216 is 0x3F800000, stored low byte first.
  const Case cases[] = {
      {"ADDF4", "", {0xF9, 1}},
      {"SUBF4", "", {0xF9, 2}},
      {"MULF4", "", {0xF9, 3}},
      {"DIVF4", "", {0xF9, 4}},
      {"NEGF4", "", {0x00, 0xF9, 5}},
      {"CVIF4", "4", {0x00, 0xF9, 6}},
      {"CVFI4", "4", {0x00, 0xF9, 7}},
      {"CVFF4", "4", {}},
      {"EQF4", "L", {0xF9, 0x12, 0x00, 0xDE, 0, 0}},
      {"NEF4", "L", {0xF9, 0x1D, 0x00, 0xDE, 0, 0}},
      {"LTF4", "L", {0xF9, 0x11, 0x00, 0xDE, 0, 0}},
      {"LEF4", "L", {0xF9, 0x13, 0x00, 0xDE, 0, 0}},
      {"GTF4", "L", {0xF9, 0x14, 0x00, 0xDE, 0, 0}},
      {"GEF4", "L", {0xF9, 0x16, 0x00, 0xDE, 0, 0}},
      {"CNSTF4", "1065353216", {0xC2, 0x00, 0x00, 0x80, 0x3F}},
      {"CNSTF4", "3212836864", {0xC2, 0x00, 0x00, 0x80, 0xBF}},
      {"INDIRF4", "", {0xC7}},
      {"ASGNF4", "", {0xCA}},
      {"RETF4", "", {0xEB, 0, 0}},
      {"CALLF4", "", {0xEA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameState frame;
    // Outside a proc only CNST and ADDRG are accepted. The frame size stays 0, which is why the
    // RETF4 row ends in a zero word.
    frame.in_proc = true;
    Statement st;
    std::string err;
    ASSERT_TRUE(EncodeOperator(c.name, c.operand, frame, &st, &err)) << err;
    EXPECT_EQ(st.bytes, c.bytes);
    // Only the compare rows have the operand "L".
    if (c.name.ends_with("F4") && c.operand == "L") {
      ASSERT_EQ(st.fixups.size(), 1u);
      // The three inserted bytes move the word from index 1 to 4; a fixup left at 1 would patch
      // the float operation instead.
      EXPECT_EQ(st.fixups[0].at, 4u);
    }
  }
}

// The order of checks decides which message a row gets. CVIF8 fails on its size before its operand
// is read, and ADDI fails in SplitOperator for want of a size, so it reads like the unknown FOOI4.
// The offset in the ADDRLP4 message is 70000 + 8, since the outgoing bytes are added before the
// range check.
TEST(EncodeOperator, RefusesWhatTheMachineHasNoOpcodeFor) {
  struct Case {
    std::string name;
    std::string operand;
    // Only the start of the message, so a row can leave out the end of a long reason.
    std::string want;
  };
  const Case cases[] = {
      {"ADDF8", "", "operator ADDF8 has no opcode in this machine: float and double are 4"},
      {"CVIF8", "4", "operator CVIF8 has no opcode in this machine: float and double are 4"},
      {"CVIF4", "2", "operator CVIF4 has no opcode in this machine: a float converts to"},
      {"CVFU4", "4", "operator CVFU4 has no opcode in this machine: a float converts to"},
      {"ARGB", "", "operator ARGB has no opcode in this machine"},
      {"CALLB", "", "operator CALLB has no opcode in this machine"},
      {"FOOI4", "", "unknown operator 'FOOI4'"},
      {"ADDI", "", "unknown operator 'ADDI'"},
      {"CNSTI4", "", "'CNSTI4' needs an operand"},
      {"ADDI4", "3", "'ADDI4' takes no operand"},
      {"CNSTI4", "x", "'CNSTI4' takes a number, not 'x'"},
      {"CNSTI4", "4294967296", "constant 4294967296 does not fit 32 bits"},
      {"ADDRGP4", "12", "'ADDRGP4' takes a symbol, not '12'"},
      {"ADDRLP4", "70000", "frame offset 70008 of 'ADDRLP4' is beyond the machine's 0 to 65535"},
      {"CVII4", "3", "'CVII4' takes the source size 1, 2 or 4, not '3'"},
      {"ASGNB", "0", "ASGNB of 0 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.operand);
    FrameState frame = Frame();
    Statement st;
    std::string err;
    // The statement is not compared, because its mnemonic and operand are filled in before the
    // checks and remain after a refusal.
    EXPECT_FALSE(EncodeOperator(c.name, c.operand, frame, &st, &err));
    EXPECT_TRUE(err.starts_with(c.want)) << err;
  }
}

// The search for a sign starts at the second character, so "-3" is one number while "8-12" is 8
// and a step of -12. Each step needs a digit after its single sign, which rules out "x+" and
// "x+-1". "9abc" is neither a number nor a symbol, as a symbol may not begin with a digit.
TEST(ParseOperand, ReadsSymbolsNumbersAndOffsets) {
  struct Case {
    std::string text;
    bool ok;
    std::string symbol;
    int64_t value;
  };
  const Case cases[] = {
      {"main", true, "main", 0},
      {"arr+4", true, "arr", 4},
      {"$16-4", true, "$16", -4},
      {"0+4", true, "", 4},
      {"8", true, "", 8},
      {"-3", true, "", -3},
      {"8-12", true, "", -4},
      {"x+", false, "", 0},
      {"x+y", false, "", 0},
      {"", false, "", 0},
      {"a.b_c9", true, "a.b_c9", 0},
      {"x+-1", false, "", 0},
      {"9abc", false, "", 0},
      {"8+32+12", true, "", 52},
      {"a+8-2+1", true, "a", 7},
      {"a+8+", false, "", 0},
      {"a*2", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    OperandValue v;
    ASSERT_EQ(ParseOperand(c.text, &v), c.ok);
    // A refused text can leave v half filled: "a+8+" has set the symbol and the value 8 before its
    // last step fails.
    if (!c.ok) continue;
    EXPECT_EQ(v.symbol, c.symbol);
    EXPECT_EQ(v.value, c.value);
  }
}

}  // namespace
}  // namespace veltrix::as
