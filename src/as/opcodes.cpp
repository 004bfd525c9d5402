// opcodes.cpp - the names of the C machine's opcodes.

#include "as/opcodes.h"

namespace veltrix::as {
namespace {
// Maps opcode numbers to the names the listing gives them, in one constant table that both
// functions read. The first four rows stand for the compact ranges. From LIT1 on, the rows must
// follow the order of enum Opcode without gaps, because OpcodeNameOf finds a row by its position
// and never compares the number field.
constexpr OpcodeName kNames[] = {
    {kLitShort, "LIT.S"},
    {kAddrLocalShort, "ADDRL.S"},
    {kAddrArgShort, "ADDRF.S"},
    {kArgShort, "ARG.S"},
    {kLit1, "LIT1"},
    {kLit2, "LIT2"},
    {kLit4, "LIT4"},
    {kAddrLocal, "ADDRLP4"},
    {kAddrArg, "ADDRFP4"},
    {kAddrGlobal, "ADDRGP4"},
    {kArg, "ARGI4"},
    {kIndir4, "INDIRI4"},
    {kIndir2, "INDIRU2"},
    {kIndir1, "INDIRU1"},
    {kAsgn4, "ASGNI4"},
    {kAsgn2, "ASGNI2"},
    {kAsgn1, "ASGNI1"},
    {kAsgnBlock, "ASGNB"},
    {kAdd, "ADDI4"},
    {kSub, "SUBI4"},
    {kMul, "MULI4"},
    {kDivSigned, "DIVI4"},
    {kDivUnsigned, "DIVU4"},
    {kModSigned, "MODI4"},
    {kModUnsigned, "MODU4"},
    {kShiftLeft, "LSHI4"},
    {kShiftRightSigned, "RSHI4"},
    {kShiftRightUnsigned, "RSHU4"},
    {kBitAnd, "BANDI4"},
    {kBitOr, "BORI4"},
    {kBitXor, "BXORI4"},
    {kBitNot, "BCOMI4"},
    {kNegate, "NEGI4"},
    {kJumpEq, "EQI4"},
    {kJumpNe, "NEI4"},
    {kJumpLtSigned, "LTI4"},
    {kJumpLeSigned, "LEI4"},
    {kJumpGtSigned, "GTI4"},
    {kJumpGeSigned, "GEI4"},
    {kJumpLtUnsigned, "LTU4"},
    {kJumpLeUnsigned, "LEU4"},
    {kJumpGtUnsigned, "GTU4"},
    {kJumpGeUnsigned, "GEU4"},
    {kJump, "JUMPV"},
    {kJumpIndirect, "JUMPI"},
    {kCallDirect, "CALLD"},
    {kCallIndirect, "CALLI"},
    {kReturn, "RETI4"},
    {kReturnVoid, "RETV"},
    {kEnter, "ENTER"},
    {kPop, "POP"},
    {kSignExtend1, "SEXT1"},
    {kSignExtend2, "SEXT2"},
    {kZeroExtend1, "ZEXT1"},
    {kZeroExtend2, "ZEXT2"},
    {kSysReloc, "SYS.RELOC"},
    {kSysHalt, "SYS.HALT"},
    {kSysPutc, "SYS.PUTC"},
    {kSysHeap, "SYS.HEAP"},
    {kSysHeapEnd, "SYS.HEAPEND"},
    {kSysCnt, "SYS.CNT"},
    {kFloat, "FLT"},
    {kSysRx, "SYS.RX"},
    {kSysFrame, "SYS.FRAME"},
};
// Four compact rows plus $C0 to $FB make 4 + 60 = 64. This catches an opcode added without a name,
// but only the count is checked: two swapped rows would still compile.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == 4 + (kLastOpcode - kLit1 + 1));
}  // namespace

std::span<const OpcodeName> OpcodeNames() { return kNames; }

// number must lie from kLit1 to kLastOpcode. For ENTER, $ED - $C0 = 45, so the row is 4 + 45 = 49.
std::string_view OpcodeNameOf(uint8_t number) { return kNames[4 + (number - kLit1)].name; }

}  // namespace veltrix::as
