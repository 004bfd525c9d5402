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

}  // namespace

Unit StartupUnit(bool relocates) {
  Unit unit = MachineUnit();
  if (relocates) AddCall(unit, "SYS.RELOC", kSysReloc, std::string(kRelocationSymbol));
  AddCall(unit, "CALLD", kCallDirect, "main");
  AddCode(unit, "SYS.HALT", "", {kSysHalt});
  return unit;
}

bool IsBuiltin(std::string_view name) {
  return name == "__putc" || name == "__halt" || name == "__heap_start" || name == "__heap_end" ||
         name == "__cnt";
}

Unit BuiltinUnit(std::string_view name) {
  Unit unit = MachineUnit();
  AddLabel(unit, Segment::kCode, std::string(name), true, true);
  AddCode(unit, "proc", "0 0", {kEnter, 0, 0});
  if (name == "__putc" || name == "__halt") {
    AddCode(unit, "ADDRFP4", "0", {kAddrArgShort});
    AddCode(unit, "INDIRI4", "", {kIndir4});
    if (name == "__putc") {
      AddCode(unit, "SYS.PUTC", "", {kSysPutc});
      AddCode(unit, "endproc", "0 0", {kReturnVoid, 0, 0});
    } else {
      AddCode(unit, "SYS.HALT", "", {kSysHalt});
    }
  } else {
    const uint8_t opcode = name == "__heap_start" ? kSysHeap
                           : name == "__heap_end" ? kSysHeapEnd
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
