// emitter.cpp - writes one Instructions entry into the output program: an instruction in
// columns with its waiting label, or the generated block that an INSERT asks for.

#include "emit/emitter.h"

#include <string>
#include <string_view>

#include "ascii.h"
#include "columns.h"
#include "generate/generators.h"

namespace veltrix {
namespace {

// A condition of fewer than kShortCondition characters starts at position 9, a longer one
// at position 3.
constexpr size_t kShortCondition = 6;
constexpr size_t kShortConditionIndent = 8;
constexpr size_t kLongConditionIndent = 2;

// Writes the block that operand names, or says that there is none by that name.
void WriteBlock(RunContext& ctx, LineWriter& out, std::string_view operand) {
  using Generator = void (*)(RunContext&, LineWriter&);
  struct Entry {
    std::string_view operand;
    Generator write;
  };
  static constexpr Entry kBlocks[] = {
      {"HEADER", [](RunContext& c, LineWriter& o) { WriteHeaderBox(c, o); }},
      {"COGDEBUG", [](RunContext& c, LineWriter& o) { WriteDebuggerObject(c, o); }},
      {"BYTECODEVERSION", WriteBytecodeVersion},
      {"SOURCEFILE", WriteSourceFileName},
      {"OPCVALUES", WriteOpcodeValues},
      {"OPCTABLE", WriteOpcodeTable},
      {"OPCNAMES", WriteOpcodeNames},
      {"VARNAMES", WriteVariableNames},
      {"CLKMODE", WriteClockSettings},
      {"TVPIN", WriteTvPin},
      {"LCCCODE", WriteBytecodeImage},
      {"LMMCODE", [](RunContext&, LineWriter&) {}},
      {"METHODS", WriteMethodWrappers},
  };
  for (const Entry& entry : kBlocks) {
    if (entry.operand == operand) {
      entry.write(ctx, out);
      return;
    }
  }
  ctx.host.console().Line("Does not handle INSERT " + std::string(operand));
}

// Writes the label alone when it stands before an entry that takes no label.
void WriteLabelLine(LineWriter& out, const std::string& label) {
  if (!label.empty()) out.WriteLine(label);
}

// Note [labels stay on their line]
// A label shares the line of its instruction. Alone on a line, a Spin label takes the size of
// the data declared before it and the current unaligned address, so a byte or word variable
// would change its type and a code label after byte data would name the wrong long. A label
// that fits keeps the columns: up to 15 characters before the mnemonic, up to the blanks in
// front of a condition. A longer one pushes the fields to its right, one space after it.
// For the same reason a label that stands alone on its kernel line (with at most a comment)
// stays alone, where it stands: joined to the next line it would take that line's size and
// alignment, or share a line with its label.

// A label that stood alone on its kernel line: alone again, its comment from column 49.
// A label that waits for its instruction goes on waiting.
void WriteLoneLabel(const RunContext& ctx, LineWriter& out, const Instruction& ins) {
  out.Write(ctx.Text(ins.operands()));
  const std::string_view comment = ctx.Text(ins.comment());
  if (!comment.empty()) {
    PadToColumn(kCommentColumn, out);
    out.Write(comment);
  }
  out.EndLine();
}
void WriteInstructionLine(RunContext& ctx, LineWriter& out, const Instruction& ins,
                          const std::string& pending) {
  const std::string_view condition = ctx.Text(ins.condition());
  const std::string_view mnemonic = ctx.Text(ins.mnemonic());
  const std::string_view operands = ctx.Text(ins.operands());
  const std::string_view effects = ctx.Text(ins.effects());
  const std::string_view comment = ctx.Text(ins.comment());
  // The fields, the indent of a condition, the spaces up to the comment column, a space
  // before each field and two line ends at most.
  const size_t room = pending.size() + condition.size() + mnemonic.size() + operands.size() +
                      effects.size() + comment.size() + static_cast<size_t>(kCommentColumn) + 32;
  WriteLaidOutLines(out, room, [&](LineBuilder& b) {
    b.Write(pending);
    if (!condition.empty()) {
      size_t indent =
          condition.size() < kShortCondition ? kShortConditionIndent : kLongConditionIndent;
      b.WriteSpaces(pending.size() + 1 <= indent ? indent - pending.size() : 1);
      b.Write(condition);
    }
    // A long condition without a label stands on a line of its own, so the mnemonic keeps
    // its column. See Note [labels stay on their line] for a line that holds a label.
    if (pending.empty() && b.LineLength() >= static_cast<size_t>(kMnemonicColumn)) {
      b.EndLine();
    }
    b.PadToColumn(kMnemonicColumn);
    b.Write(mnemonic);
    if (!operands.empty()) {
      b.PadToColumn(kOperandColumn);
      b.Write(operands);
    }
    if (!effects.empty()) {
      b.PadToColumn(kEffectsColumn);
      b.Write(effects);
    }
    if (!comment.empty()) {
      b.PadToColumn(kCommentColumn);
      b.Write(comment);
    }
    b.EndLine();
  });
  // Last, as pending may be the waiting label itself.
  ctx.PendingLabel.clear();
}

}  // namespace

void EmitInstruction(RunContext& ctx, LineWriter& out, size_t index, const std::string& pending) {
  const Instruction& ins = ctx.Instructions[index];
  const std::string_view mnemonic = ctx.Text(ins.mnemonic());
  if (mnemonic.empty() || EqualsUpperAscii(mnemonic, "OPC") ||
      EqualsUpperAscii(mnemonic, "REMOVE") || EqualsUpperAscii(mnemonic, "DEFINE")) {
    return;
  }
  if (EqualsUpperAscii(mnemonic, "INSERT")) {
    // The block is framed by empty lines (see Note [blank line rule]); a waiting label stays
    // waiting for the first instruction after it.
    if (!out.BlankPending()) out.EndLine();
    WriteBlock(ctx, out, ctx.Text(ins.operands()));
    if (!out.BlankPending()) out.EndLine();
    return;
  }
  if (EqualsUpperAscii(mnemonic, "FINISH")) {
    WriteLabelLine(out, pending);
    ctx.PendingLabel.clear();
    return;
  }
  if (EqualsUpperAscii(mnemonic, "LAB")) {
    if (ins.lone_label) {
      WriteLoneLabel(ctx, out, ins);
      return;
    }
    WriteLabelLine(out, pending);
    ctx.PendingLabel.assign(ctx.Text(ins.operands()));
    return;
  }
  WriteInstructionLine(ctx, out, ins, pending);
}

}  // namespace veltrix
