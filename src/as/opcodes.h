// opcodes.h - the opcode numbers of the C machine and their names in the listing.

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace veltrix::as {

// Note [compact opcodes]
// Below $C0 the kernel decodes an opcode itself: the low bits of the number are the operand.
// LIT.S pushes 0 to 63, ADDRL.S pushes fp + 4 * k, ADDRF.S pushes ap + 4 * k, ARG.S stores at
// fp + 4 * k. From $C0 up every number goes through the kernel's jump table to the routine
// labelled with its name.
constexpr uint8_t kLitShort = 0x00;
constexpr int kLitShortCount = 64;
constexpr uint8_t kAddrLocalShort = 0x40;
constexpr int kAddrLocalShortCount = 64;
constexpr uint8_t kAddrArgShort = 0x80;
constexpr int kAddrArgShortCount = 32;
constexpr uint8_t kArgShort = 0xA0;
constexpr int kArgShortCount = 32;

enum Opcode : uint8_t {
  kLit1 = 0xC0,
  kLit2,
  kLit4,
  kAddrLocal,
  kAddrArg,
  kAddrGlobal,
  kArg,
  kIndir4,
  kIndir2,
  kIndir1,
  kAsgn4,
  kAsgn2,
  kAsgn1,
  kAsgnBlock,
  kAdd,
  kSub,
  kMul,
  kDivSigned,
  kDivUnsigned,
  kModSigned,
  kModUnsigned,
  kShiftLeft,
  kShiftRightSigned,
  kShiftRightUnsigned,
  kBitAnd,
  kBitOr,
  kBitXor,
  kBitNot,
  kNegate,
  kJumpEq,
  kJumpNe,
  kJumpLtSigned,
  kJumpLeSigned,
  kJumpGtSigned,
  kJumpGeSigned,
  kJumpLtUnsigned,
  kJumpLeUnsigned,
  kJumpGtUnsigned,
  kJumpGeUnsigned,
  kJump,
  kJumpIndirect,
  kCallDirect,
  kCallIndirect,
  kReturn,
  kReturnVoid,
  kEnter,
  kPop,
  kSignExtend1,
  kSignExtend2,
  kZeroExtend1,
  kZeroExtend2,
  kSysReloc,
  kSysHalt,
  kSysPutc,
  kSysHeap,
  kSysHeapEnd,
  kSysCnt,
  kFloat,  // b: an operation of the float cog on the top one or two values
  kSysRx,
  kSysFrame,
};
constexpr uint8_t kLastOpcode = kSysFrame;

// Note [float operations]
// The operand byte of FLT is the operation number of the float cog (machine/FLOAT.md). FLT pops
// two values and pushes the result; an operation of one value (NEG, the conversions) gets a
// LIT.S 0 above its operand. A compare is $10 + the outcomes that make it true and gives 0 or 1,
// so a float compare-and-jump is FLT, LIT.S 0 and NEI4.
enum FloatOperation : uint8_t {
  kFloatAdd = 1,
  kFloatSub = 2,
  kFloatMul = 3,
  kFloatDiv = 4,
  kFloatNeg = 5,
  kFloatFromInt = 6,
  kFloatToInt = 7,
  kFloatEq = 0x12,
  kFloatNe = 0x1D,
  kFloatLt = 0x11,
  kFloatLe = 0x13,
  kFloatGt = 0x14,
  kFloatGe = 0x16,
};

// One OPC line of the listing: a number and the name the kernel's routine is labelled with
// (its first "." becomes "_").
struct OpcodeName {
  uint8_t number;
  std::string_view name;
};
// Every opcode the listing names: the first number of each compact range, then $C0 up to
// kLastOpcode.
std::span<const OpcodeName> OpcodeNames();
// The name of an opcode from $C0 up, as OpcodeNames gives it.
std::string_view OpcodeNameOf(uint8_t number);

// The bytecode version the listing's VER line gives.
constexpr uint8_t kBytecodeVersion = 0x02;

}  // namespace veltrix::as
