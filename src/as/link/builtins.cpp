// builtins.cpp - the units the assembler makes itself.

#include "as/link/builtins.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "as/opcodes.h"

namespace veltrix::as {
namespace {

// An empty unit of the assembler's own.
Unit MachineUnit() {
  Unit unit;
  unit.file = std::string(kBuiltinFile);
  return unit;
}

// Defines name at the end of the segment's statements.
void AddLabel(Unit& unit, Segment segment, const std::string& name, bool exported,
              bool is_function) {
  std::vector<Statement>& list = unit.segments[static_cast<int>(segment)];
  Definition& d = unit.definitions[name];
  d.segment = segment;
  d.statement = list.size();
  d.exported = exported;
  d.is_function = is_function;
  Statement& st = list.emplace_back();
  st.kind = Statement::Kind::kLabel;
  st.label = name;
  if (exported) unit.exports.push_back(name);
}

// Appends an instruction of the given bytes to the unit's code.
Statement& AddCode(Unit& unit, std::string mnemonic, std::string operand,
                   std::initializer_list<uint8_t> bytes) {
  Statement& st = unit.segments[static_cast<int>(Segment::kCode)].emplace_back();
  st.kind = Statement::Kind::kCode;
  st.mnemonic = std::move(mnemonic);
  st.operand = std::move(operand);
  st.bytes = bytes;
  return st;
}

// Appends an opcode whose word operand is the image address of symbol.
Statement& AddCall(Unit& unit, std::string mnemonic, uint8_t opcode, const std::string& symbol) {
  Statement& st = AddCode(unit, std::move(mnemonic), symbol, {opcode, 0, 0});
  st.fixups.push_back({Fixup::Kind::kWord, 1, symbol, 0});
  unit.references.try_emplace(symbol);
  return st;
}

// Note [long jumps]
// int __setjmp(int *buf) keeps in buf what its RETI4 would restore: buf[0] the caller's fp
// (__setjmp's ap), buf[1] the caller's ap and buf[2] the return pc (the two longs at fp),
// buf[3] __setjmp's fp, and buf[4] the long above those two, the top of the caller's pending
// expression stack (such as the address that the value of setjmp is assigned to); it returns
// 0. void __longjmp(int *buf, int v) writes buf[1], buf[2] and buf[4] back at buf[3] (later
// calls may have used those longs), makes fp buf[3] and ap buf[0] with SYS.FRAME, and returns
// v through that frame: the caller of __setjmp goes on as if __setjmp had returned v. Both run
// in a frame of 0 bytes, so ADDRL.S k is fp + 4k.
void AddJumpCode(Unit& unit, bool is_setjmp) {
  auto op = [&unit](int byte) {
    const auto b = static_cast<uint8_t>(byte);
    if (b >= kLit1) {
      AddCode(unit, std::string(OpcodeNameOf(b)), "", {b});
    } else if (b >= kAddrArgShort) {
      AddCode(unit, "ADDRF.S", std::to_string(b - kAddrArgShort), {b});
    } else if (b >= kAddrLocalShort) {
      AddCode(unit, "ADDRL.S", std::to_string(b - kAddrLocalShort), {b});
    } else {
      AddCode(unit, "LIT.S", std::to_string(b), {b});
    }
  };
  const int arg0 = kAddrArgShort;
  const int arg1 = kAddrArgShort + 1;
  auto buf_long = [&](int k) {  // pushes the address of buf[k]
    op(arg0);
    op(kIndir4);
    if (k > 0) {
      op(kLitShort + 4 * k);
      op(kAdd);
    }
  };
  if (is_setjmp) {
    buf_long(0);
    op(arg0);
    op(kAsgn4);
    buf_long(1);
    op(kAddrLocalShort);
    op(kIndir4);
    op(kAsgn4);
    buf_long(2);
    op(kAddrLocalShort + 1);
    op(kIndir4);
    op(kAsgn4);
    buf_long(3);
    op(kAddrLocalShort);
    op(kAsgn4);
    buf_long(4);
    op(kAddrLocalShort + 2);
    op(kIndir4);
    op(kAsgn4);
    op(kLitShort);
  } else {
    buf_long(3);
    op(kIndir4);
    buf_long(1);
    op(kIndir4);
    op(kAsgn4);
    buf_long(3);
    op(kIndir4);
    op(kLitShort + 4);
    op(kAdd);
    buf_long(2);
    op(kIndir4);
    op(kAsgn4);
    buf_long(3);
    op(kIndir4);
    op(kLitShort + 8);
    op(kAdd);
    buf_long(4);
    op(kIndir4);
    op(kAsgn4);
    op(arg1);
    op(kIndir4);
    buf_long(3);
    op(kIndir4);
    buf_long(0);
    op(kIndir4);
    op(kSysFrame);
  }
  AddCode(unit, "RETI4", "", {kReturn, 0, 0});
}

}  // namespace

Unit StartupUnit(const StartupNeeds& needs) {
  Unit unit = MachineUnit();
  if (needs.relocates) AddCall(unit, "SYS.RELOC", kSysReloc, std::string(kRelocationSymbol));
  if (needs.reads_input) AddCode(unit, "SYS.RX", "", {kSysRx});
  AddCall(unit, "CALLD", kCallDirect, needs.exit_main ? "__exit_main" : "main");
  AddCode(unit, "SYS.HALT", "", {kSysHalt});
  return unit;
}

bool IsBuiltin(std::string_view name) {
  return name == "__putc" || name == "__halt" || name == "__heap_start" || name == "__heap_end" ||
         name == "__cnt" || name == "__input_ring" || name == "__setjmp" || name == "__longjmp";
}

Unit BuiltinUnit(std::string_view name) {
  Unit unit = MachineUnit();
  AddLabel(unit, Segment::kCode, std::string(name), true, true);
  AddCode(unit, "proc", "0 0", {kEnter, 0, 0});
  if (name == "__setjmp" || name == "__longjmp") {
    AddJumpCode(unit, name == "__setjmp");
  } else if (name == "__putc" || name == "__halt") {
    AddCode(unit, "ADDRFP4", "0", {kAddrArgShort});
    AddCode(unit, "INDIRI4", "", {kIndir4});
    if (name == "__putc") {
      AddCode(unit, "SYS.PUTC", "", {kSysPutc});
      AddCode(unit, "endproc", "0 0", {kReturnVoid, 0, 0});
    } else {
      AddCode(unit, "SYS.HALT", "", {kSysHalt});
    }
  } else {
    // The receive ring lies at the heap's end (see Note [start-up code]).
    const uint8_t opcode = name == "__heap_start"                           ? kSysHeap
                           : name == "__heap_end" || name == "__input_ring" ? kSysHeapEnd
                                                                            : kSysCnt;
    AddCode(unit, std::string(OpcodeNameOf(opcode)), "", {opcode});
    AddCode(unit, "RETI4", "", {kReturn, 0, 0});
  }
  return unit;
}

Unit RelocationTableUnit(size_t count) {
  Unit unit = MachineUnit();
  std::vector<Statement>& list = unit.segments[static_cast<int>(Segment::kBss)];
  Statement& align = list.emplace_back();
  align.kind = Statement::Kind::kAlign;
  align.align = 2;
  AddLabel(unit, Segment::kBss, std::string(kRelocationSymbol), true, false);
  for (size_t i = 0; i <= count; ++i) {
    Statement& st = list.emplace_back();
    st.kind = Statement::Kind::kData;
    st.item_size = 2;
    st.mnemonic = "WORD";
    st.operand = i == 0 ? std::to_string(count) : "";
    const size_t value = i == 0 ? count : 0;  // the entries come from the layout
    st.bytes = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF)};
  }
  return unit;
}

}  // namespace veltrix::as
