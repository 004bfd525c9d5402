// opcode_table.cpp - INSERT OPCTABLE: the jump table the virtual machine dispatches through.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "base/numbers.h"
#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"
#include "veltrix/messages.h"

namespace veltrix {
namespace {
// The last number of the jump table.
int32_t LastDispatched(const RunContext& ctx) { return std::min(ctx.MaxOpcode, kLastOpcode); }

// The group of a routine's name in RoutineCheckState, by its first letter in any letter case.
size_t NameGroup(std::string_view name) {
  return static_cast<unsigned char>(UpperAsciiChar(name[0])) & 31u;
}
uint64_t LengthBit(size_t length) { return uint64_t{1} << std::min<size_t>(length, 63); }
}  // namespace

// One jmp per number from $C0 to MaxOpcode, so the entry for opcode n lies n - $C0 longs
// after OpcTable; an unnamed number jumps to Crash.
void WriteOpcodeTable(const RunContext& ctx, ProgramWriter& out) {
  std::string label = "OpcTable";
  for (int32_t n = kFirstDispatch; n <= LastDispatched(ctx); ++n) {
    const std::string& name = ctx.OpcodeNames[n];
    std::string line = PadToColumn(kMnemonicColumn, label) + "jmp";
    label.clear();
    line = PadToColumn(kOperandColumn, line) + "#" + (name.empty() ? "Crash" : name);
    line = PadToColumn(kCommentColumn, line) + "' $";
    line += HexByte(static_cast<uint32_t>(n));
    if (name.empty()) line += " - Missing Opcode";
    out.WriteLine(line, kFromBlock);
  }
}

void StartRoutineCheck(RunContext& ctx) {
  ctx.Routines = {};
  for (int32_t n = kFirstDispatch; n <= LastDispatched(ctx); ++n) {
    const std::string& name = ctx.OpcodeNames[static_cast<size_t>(n)];
    if (!name.empty()) ctx.Routines.NameLengths[NameGroup(name)] |= LengthBit(name.size());
  }
}

void NoteRoutine(RunContext& ctx, const Instruction& ins, std::string_view operands) {
  // The opcode entries stand before the template's first line and name no routine.
  if (ins.line_number == 0) return;
  if (ins.kind == EntryKind::kInsert) {
    if (operands == "OPCTABLE") ctx.Routines.TableInserted = true;
    return;
  }
  if (ins.kind != EntryKind::kLabel || operands.empty() ||
      (ctx.Routines.NameLengths[NameGroup(operands)] & LengthBit(operands.size())) == 0) {
    return;
  }
  for (int32_t n = kFirstDispatch; n <= LastDispatched(ctx); ++n) {
    if (EqualsIgnoringAsciiCase(ctx.OpcodeNames[static_cast<size_t>(n)], operands)) {
      ctx.Routines.Labelled[static_cast<size_t>(n)] = true;
    }
  }
}

void ReportMissingRoutines(const RunContext& ctx) {
  if (!ctx.Routines.TableInserted) return;
  for (int32_t n = kFirstDispatch; n <= LastDispatched(ctx); ++n) {
    const std::string& name = ctx.OpcodeNames[static_cast<size_t>(n)];
    if (name.empty() || ctx.Routines.Labelled[static_cast<size_t>(n)]) continue;
    ReportAtListing(
        ctx, Severity::kWarning, ctx.OpcodeLines[n],
        "No routine " + name + " for opcode $" + std::string(HexByte(static_cast<uint32_t>(n))));
  }
}

}  // namespace veltrix
