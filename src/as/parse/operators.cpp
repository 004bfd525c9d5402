// operators.cpp - turns each of LCC's operators into the machine's instruction.

#include "as/parse/operators.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "as/opcodes.h"

namespace veltrix::as {
namespace {

// The generic operators, each before any other that it begins with.
constexpr std::array<std::string_view, 33> kGenerics = {
    "ADDRG", "ADDRF", "ADDRL", "LABEL", "INDIR", "CNST", "ASGN", "CALL", "JUMP", "BAND", "BCOM",
    "BXOR",  "CVF",   "CVI",   "CVP",   "CVU",   "NEG",  "RET",  "ADD",  "SUB",  "LSH",  "MOD",
    "RSH",   "BOR",   "DIV",   "MUL",   "ARG",   "EQ",   "GE",   "GT",   "LE",   "LT",   "NE"};

// Appends a word or a long, low byte first.
void PutWord(Statement* st, uint32_t value) {
  st->bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  st->bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutLong(Statement* st, uint32_t value) {
  PutWord(st, value & 0xFFFF);
  PutWord(st, value >> 16);
}

// An opcode with a word operand that names a symbol: the word comes from the layout.
bool PutSymbolWord(Statement* st, uint8_t opcode, std::string_view operand, std::string* err) {
  OperandValue v;
  if (!ParseOperand(operand, &v) || v.symbol.empty()) {
    *err = "'" + st->mnemonic + "' takes a symbol, not '" + std::string(operand) + "'";
    return false;
  }
  st->bytes.push_back(opcode);
  st->fixups.push_back({Fixup::Kind::kWord, st->bytes.size(), v.symbol, v.value});
  PutWord(st, 0);
  return true;
}

// A number operand, such as LCC's frame offsets ("8", "0+4").
bool NumberOperand(const Statement& st, std::string_view operand, int64_t* value,
                   std::string* err) {
  OperandValue v;
  if (!ParseOperand(operand, &v) || !v.symbol.empty()) {
    *err = "'" + st.mnemonic + "' takes a number, not '" + std::string(operand) + "'";
    return false;
  }
  *value = v.value;
  return true;
}

// An address or store at a byte offset from fp or ap: the compact form for a multiple of 4 that
// fits it, else the opcode with a word.
bool PutFrameOffset(Statement* st, int64_t offset, uint8_t compact, int compact_count,
                    uint8_t opcode, std::string* err) {
  if (offset < 0 || offset > 0xFFFF) {
    *err = "frame offset " + std::to_string(offset) + " of '" + st->mnemonic +
           "' is beyond the machine's 0 to 65535";
    return false;
  }
  if (offset % 4 == 0 && offset / 4 < compact_count) {
    st->bytes.push_back(static_cast<uint8_t>(compact + offset / 4));
  } else {
    st->bytes.push_back(opcode);
    PutWord(st, static_cast<uint32_t>(offset));
  }
  return true;
}

// The error of an operator the machine has no opcode for, with why.
bool NoOpcode(std::string_view name, std::string_view why, std::string* err) {
  *err = "operator " + std::string(name) + " has no opcode in this machine: " + std::string(why);
  return false;
}

constexpr std::string_view kNoDouble = "float and double are 4 bytes on this machine";

// The float cog's operation of a two-operand float operator; 0 for none.
uint8_t FloatArithmetic(std::string_view generic) {
  if (generic == "ADD") return kFloatAdd;
  if (generic == "SUB") return kFloatSub;
  if (generic == "MUL") return kFloatMul;
  if (generic == "DIV") return kFloatDiv;
  return 0;
}

// The float cog's compare of a float compare; 0 for none.
uint8_t FloatCompare(std::string_view generic) {
  if (generic == "EQ") return kFloatEq;
  if (generic == "NE") return kFloatNe;
  if (generic == "LT") return kFloatLt;
  if (generic == "LE") return kFloatLe;
  if (generic == "GT") return kFloatGt;
  if (generic == "GE") return kFloatGe;
  return 0;
}

// FLT with its operation. FLT always takes two values, so an operation of one value gets a 0
// pushed above its operand, which the float cog does not read.
void PutFloat(Statement* st, uint8_t operation) {
  if (operation == kFloatNeg || operation == kFloatFromInt || operation == kFloatToInt) {
    st->bytes.push_back(kLitShort);
  }
  st->bytes.push_back(kFloat);
  st->bytes.push_back(operation);
}

// The opcode of a two-operand operator that is the same for every type, or that tells signed
// from unsigned; 0 for none.
uint8_t ArithmeticOpcode(std::string_view generic, char type) {
  const bool u = type == 'U';
  if (generic == "ADD") return kAdd;
  if (generic == "SUB") return kSub;
  if (generic == "MUL") return kMul;
  if (generic == "LSH") return kShiftLeft;
  if (generic == "BAND") return kBitAnd;
  if (generic == "BOR") return kBitOr;
  if (generic == "BXOR") return kBitXor;
  if (generic == "DIV") return u ? kDivUnsigned : kDivSigned;
  if (generic == "MOD") return u ? kModUnsigned : kModSigned;
  if (generic == "RSH") return u ? kShiftRightUnsigned : kShiftRightSigned;
  return 0;
}

// The branch opcode of a compare; 0 for none. Equality is the same for every type; P compares
// as U.
uint8_t BranchOpcode(std::string_view generic, char type) {
  const bool u = type == 'U' || type == 'P';
  if (generic == "EQ") return kJumpEq;
  if (generic == "NE") return kJumpNe;
  if (generic == "LT") return u ? kJumpLtUnsigned : kJumpLtSigned;
  if (generic == "LE") return u ? kJumpLeUnsigned : kJumpLeSigned;
  if (generic == "GT") return u ? kJumpGtUnsigned : kJumpGtSigned;
  if (generic == "GE") return u ? kJumpGeUnsigned : kJumpGeSigned;
  return 0;
}

// A conversion: an extension by the source type when it widens, nothing when it keeps or
// narrows the size (a narrow value's upper bits are never read; see the machine's README).
bool EncodeConversion(std::string_view name, const OperatorName& op, std::string_view operand,
                      Statement* st, std::string* err) {
  const char source = op.generic[2];
  int64_t from = 0;
  if (!ParseInteger(operand, &from) || (from != 1 && from != 2 && from != 4)) {
    *err = Quoted(name) + " takes the source size 1, 2 or 4, not '" + std::string(operand) + "'";
    return false;
  }
  // Float to float keeps the 4 bytes; an integer reaches a float only from 4 bytes and back.
  if (source == 'F' || op.type == 'F') {
    if (op.size != 4) return NoOpcode(name, kNoDouble, err);
    if (source == 'F' && op.type == 'F') return true;
    if (from != 4 || (op.type != 'F' && op.type != 'I') || (source != 'F' && source != 'I')) {
      return NoOpcode(name, "a float converts to and from a 4-byte int only", err);
    }
    PutFloat(st, source == 'F' ? kFloatToInt : kFloatFromInt);
    return true;
  }
  if (op.size <= from || source == 'P') return true;
  if (source == 'I') st->bytes.push_back(from == 1 ? kSignExtend1 : kSignExtend2);
  if (source == 'U') st->bytes.push_back(from == 1 ? kZeroExtend1 : kZeroExtend2);
  return true;
}

}  // namespace

bool SplitOperator(std::string_view name, OperatorName* op) {
  for (std::string_view generic : kGenerics) {
    if (!name.starts_with(generic)) continue;
    std::string_view rest = name.substr(generic.size());
    if (rest.empty() || std::string_view("FIUPVB").find(rest[0]) == std::string_view::npos) {
      return false;
    }
    op->generic = generic;
    op->type = rest[0];
    rest.remove_prefix(1);
    // Only the types V and B come without a size.
    if (rest.empty()) {
      op->size = 0;
      return op->type == 'V' || op->type == 'B';
    }
    if (rest != "1" && rest != "2" && rest != "4" && rest != "8") return false;
    op->size = rest[0] - '0';
    return true;
  }
  return false;
}

bool ParseInteger(std::string_view text, int64_t* value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 12) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = negative ? -v : v;
  return true;
}

bool ParseOperand(std::string_view text, OperandValue* out) {
  // The first term ends at the first "+" or "-" after its first character.
  size_t split = text.find_first_of("+-", 1);
  std::string_view term = text.substr(0, split);
  std::string_view rest = split == std::string_view::npos ? "" : text.substr(split);
  if (term.empty()) return false;
  int64_t number = 0;
  out->symbol.clear();
  out->value = 0;
  if (ParseInteger(term, &number)) {
    out->value = number;
  } else {
    for (char c : term) {
      const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '$' || c == '.';
      if (!ok) return false;
    }
    if (term[0] >= '0' && term[0] <= '9') return false;
    out->symbol = std::string(term);
  }
  // Any number of "+N" and "-N" follow, as LCC folds offsets into chains ("8+32+12").
  while (!rest.empty()) {
    const size_t next = rest.find_first_of("+-", 1);
    const std::string_view step = rest.substr(0, next);
    if (step.size() < 2 || step[1] == '-' || step[1] == '+' || !ParseInteger(step, &number)) {
      return false;
    }
    out->value += number;
    rest = next == std::string_view::npos ? "" : rest.substr(next);
  }
  return true;
}

void EncodeConstant(uint32_t value, Statement* st) {
  const auto v = static_cast<int32_t>(value);
  if (v >= 0 && v < kLitShortCount) {
    st->bytes.push_back(static_cast<uint8_t>(kLitShort + v));
  } else if (v >= -128 && v <= 127) {
    st->bytes.push_back(kLit1);
    st->bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  } else if (v >= -32768 && v <= 32767) {
    st->bytes.push_back(kLit2);
    PutWord(st, value & 0xFFFF);
  } else {
    st->bytes.push_back(kLit4);
    PutLong(st, value);
  }
}

bool EncodeOperator(std::string_view name, std::string_view operand, FrameState& frame,
                    Statement* st, std::string* err) {
  OperatorName op;
  st->kind = Statement::Kind::kCode;
  st->mnemonic = std::string(name);
  st->operand = std::string(operand);
  if (!SplitOperator(name, &op)) {
    *err = "unknown operator '" + std::string(name) + "'";
    return false;
  }
  const std::string_view g = op.generic;
  if (op.type == 'F' && op.size != 4) return NoOpcode(name, kNoDouble, err);
  if (!frame.in_proc && g != "CNST" && g != "ADDRG") {
    *err = Quoted(name) + " outside a proc";
    return false;
  }
  const bool takes_operand = g == "CNST" || g == "ADDRG" || g == "ADDRF" || g == "ADDRL" ||
                             g == "CVI" || g == "CVU" || g == "CVP" || g == "CVF" ||
                             BranchOpcode(g, op.type) != 0 || (g == "ASGN" && op.type == 'B');
  if (takes_operand == operand.empty()) {
    *err = takes_operand ? Quoted(name) + " needs an operand" : Quoted(name) + " takes no operand";
    return false;
  }
  int64_t n = 0;
  if (g == "CNST") {
    if (!NumberOperand(*st, operand, &n, err)) return false;
    if (n < INT32_MIN || n > UINT32_MAX) {
      *err = "constant " + std::string(operand) + " does not fit 32 bits";
      return false;
    }
    EncodeConstant(static_cast<uint32_t>(n), st);
    return true;
  }
  if (g == "ADDRG") return PutSymbolWord(st, kAddrGlobal, operand, err);
  if (g == "ADDRL") {
    if (!NumberOperand(*st, operand, &n, err)) return false;
    return PutFrameOffset(st, frame.outgoing + n, kAddrLocalShort, kAddrLocalShortCount, kAddrLocal,
                          err);
  }
  if (g == "ADDRF") {
    if (!NumberOperand(*st, operand, &n, err)) return false;
    return PutFrameOffset(st, n, kAddrArgShort, kAddrArgShortCount, kAddrArg, err);
  }
  if (g == "ARG") {
    if (op.type == 'B') return NoOpcode(name, "LCC passes structs by address here", err);
    const int64_t offset = int64_t{frame.args} * 4;
    ++frame.args;
    return PutFrameOffset(st, offset, kArgShort, kArgShortCount, kArg, err);
  }
  if (g == "ASGN" || g == "INDIR") {
    if (op.type == 'B') {
      if (g == "INDIR") return true;  // the address is the value ASGNB copies from
      if (!NumberOperand(*st, operand, &n, err)) return false;
      if (n < 1 || n > 0xFFFF) {
        *err = "ASGNB of " + std::string(operand) + " bytes";
        return false;
      }
      st->bytes.push_back(kAsgnBlock);
      PutWord(st, static_cast<uint32_t>(n));
      return true;
    }
    const bool load = g == "INDIR";
    if (op.size == 4) st->bytes.push_back(load ? kIndir4 : kAsgn4);
    if (op.size == 2) st->bytes.push_back(load ? kIndir2 : kAsgn2);
    if (op.size == 1) st->bytes.push_back(load ? kIndir1 : kAsgn1);
    if (st->bytes.empty()) return NoOpcode(name, "no such size", err);
    return true;
  }
  if (g == "CVI" || g == "CVU" || g == "CVP" || g == "CVF") {
    return EncodeConversion(name, op, operand, st, err);
  }
  if (g == "NEG" && op.type == 'F') {
    PutFloat(st, kFloatNeg);
    return true;
  }
  if (op.type == 'F' && FloatArithmetic(g) != 0) {
    PutFloat(st, FloatArithmetic(g));
    return true;
  }
  if (op.type == 'F' && FloatCompare(g) != 0) {
    if (!PutSymbolWord(st, kJumpNe, operand, err)) return false;
    const uint8_t head[] = {kFloat, FloatCompare(g), kLitShort};
    st->bytes.insert(st->bytes.begin(), head, head + 3);
    st->fixups.back().at += 3;
    return true;
  }
  if (g == "NEG" || g == "BCOM") {
    st->bytes.push_back(g == "NEG" ? kNegate : kBitNot);
    return true;
  }
  if (g == "CALL") {
    if (op.type == 'B') return NoOpcode(name, "LCC returns structs through a pointer here", err);
    st->bytes.push_back(kCallIndirect);
    frame.args = 0;
    return true;
  }
  if (g == "RET") {
    st->bytes.push_back(op.type == 'V' ? kReturnVoid : kReturn);
    PutWord(st, static_cast<uint32_t>(frame.frame));
    return true;
  }
  if (g == "JUMP") {
    st->bytes.push_back(kJumpIndirect);
    return true;
  }
  if (uint8_t opcode = ArithmeticOpcode(g, op.type); opcode != 0) {
    st->bytes.push_back(opcode);
    return true;
  }
  if (uint8_t opcode = BranchOpcode(g, op.type); opcode != 0) {
    return PutSymbolWord(st, opcode, operand, err);
  }
  *err = "unknown operator '" + std::string(name) + "'";
  return false;
}

}  // namespace veltrix::as
