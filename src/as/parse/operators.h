// operators.h - LCC's operators and what the machine makes of each.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "as/unit.h"

namespace veltrix::as {

// An operator name split as LCC builds it: the generic operator, the type letter and the size,
// such as "ADDRL", 'P', 4 for ADDRLP4. size is 0 when the name has none (JUMPV, ASGNB).
struct OperatorName {
  std::string_view generic;
  char type = 0;
  int size = 0;
};
// Splits name; false when it is no operator of LCC's.
bool SplitOperator(std::string_view name, OperatorName* op);

// What the function being read tells its instructions: the frame that ENTER makes, the bytes of
// outgoing arguments in front of the locals, and the arguments stored since the last call.
struct FrameState {
  bool in_proc = false;
  int32_t frame = 0;     // locals and outgoing arguments, rounded up to 4
  int32_t outgoing = 0;  // the proc's outgoing argument bytes: locals begin after them
  int32_t args = 0;      // ARG statements since the last call
};

// The instruction of operator name with operand text (empty for none) in *st: its bytes, its
// fixups, its mnemonic and operand for the listing. False with *err when the operator has no
// opcode in the machine or its operand is not what it takes.
bool EncodeOperator(std::string_view name, std::string_view operand, FrameState& frame,
                    Statement* st, std::string* err);

// The bytes of pushing the 32-bit value: the shortest of LIT.S, LIT1, LIT2 and LIT4.
void EncodeConstant(uint32_t value, Statement* st);

// Reads an operand: a number, a symbol, and either followed by "+N" or "-N". False when text is
// none of those forms.
struct OperandValue {
  std::string symbol;  // "" for a number alone
  int64_t value = 0;   // the number, or the symbol's addend
};
bool ParseOperand(std::string_view text, OperandValue* out);
// Reads a decimal integer with an optional "-"; false for anything else.
bool ParseInteger(std::string_view text, int64_t* value);

}  // namespace veltrix::as
