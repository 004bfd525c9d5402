// emitter.cpp - writes one Instructions entry into the output program: an instruction in
// columns with its waiting label, or the generated block that an INSERT asks for.

#include "veltrix/emit/emitter.h"

#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"
#include "veltrix/messages.h"

namespace veltrix {
namespace {

// A condition of fewer than kShortCondition characters starts at position 9, a longer one
// at position 3.
constexpr size_t kShortCondition = 6;
constexpr size_t kShortConditionIndent = 8;
constexpr size_t kLongConditionIndent = 2;

// Writes the block that operand names, or says that there is none by that name (about the
// INSERT's kernel line).
void WriteBlock(RunContext& ctx, ProgramWriter& out, std::string_view operand,
                int32_t line_number) {
  // A block reads the run (reads), or changes it (changes); LMMCODE writes nothing.
  struct Entry {
    std::string_view operand;
    void (*reads)(const RunContext&, ProgramWriter&) = nullptr;
    void (*changes)(RunContext&, ProgramWriter&) = nullptr;
  };
  static constexpr Entry kBlocks[] = {
      {.operand = "HEADER", .reads = WriteHeaderBox},
      {.operand = "COGDEBUG", .reads = WriteDebuggerObject},
      {.operand = "BYTECODEVERSION", .reads = WriteBytecodeVersion},
      {.operand = "SOURCEFILE", .reads = WriteSourceFileName},
      {.operand = "OPCVALUES", .reads = WriteOpcodeValues},
      {.operand = "OPCTABLE", .reads = WriteOpcodeTable},
      {.operand = "OPCNAMES", .reads = WriteOpcodeNames},
      {.operand = "VARNAMES", .reads = WriteVariableNames},
      {.operand = "CLKMODE", .changes = WriteClockSettings},
      {.operand = "TVPIN", .reads = WriteTvPin},
      {.operand = "LCCCODE", .changes = WriteBytecodeImage},
      {.operand = "LMMCODE"},
      {.operand = "METHODS", .reads = WriteMethodWrappers},
  };
  for (const Entry& entry : kBlocks) {
    if (entry.operand != operand) continue;
    if (entry.reads != nullptr) entry.reads(ctx, out);
    if (entry.changes != nullptr) entry.changes(ctx, out);
    return;
  }
  ReportAtTemplate(ctx, Severity::kWarning, line_number,
                   "Does not handle INSERT " + std::string(operand));
}

// Writes the label alone, from its own template line, when it stands before an entry that
// takes no label.
void WriteLabelLine(ProgramWriter& out, std::string_view label, int32_t line_number) {
  if (!label.empty()) out.WriteLine(label, FromTemplate(line_number));
}

// Note [labels stay on their line]
// A label shares the line of its instruction, and a label alone on its kernel line stays
// alone where it stands: a Spin label takes the size and alignment of what its line declares,
// so moving it would change a variable's type or name the wrong long. Its columns are in
// doc/internals.md.

// A label that stood alone on its kernel line: alone again, its comment from column 49.
// A label that waits for its instruction goes on waiting.
void WriteLoneLabel(const RunContext& ctx, ProgramWriter& out, const Instruction& ins) {
  out.Write(ctx.Text(ins.operands()));
  const std::string_view comment = ctx.Text(ins.comment());
  if (!comment.empty()) {
    PadToColumn(kCommentColumn, out);
    out.Write(comment);
  }
  out.EndLine(FromTemplate(ins.line_number));
}
// The texts of an instruction line, in the order they stand on it.
struct InstructionFields {
  std::string_view label, condition, mnemonic, operands, effects, comment;

  // The most characters the line can take: its texts and the spaces between them.
  size_t MostLength() const {
    return label.size() + condition.size() + mnemonic.size() + operands.size() + effects.size() +
           comment.size() + static_cast<size_t>(kCommentColumn) + kShortConditionIndent;
  }
};

// Lays out the instruction line from begin, by the column rule; returns its end. The room
// up to the comment column is cleared to spaces at once, so a field that starts at its
// column needs no spaces of its own; past a column, the rule adds at most one.
char* LayOutInstruction(const InstructionFields& f, char* begin) {
  constexpr auto kClearedColumns = static_cast<size_t>(kCommentColumn);
  std::memset(begin, ' ', kClearedColumns);
  char* at = begin;
  const auto put = [&at](std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  };
  const auto pad = [&at, begin](int column) {
    const auto length = static_cast<size_t>(at - begin);
    const auto width = static_cast<size_t>(column);
    if (length < width) {
      at = begin + width;
    } else if (at[-1] != ' ') {  // every column is past the line's start
      *at++ = ' ';
    }
  };
  if (!f.label.empty()) put(f.label);
  if (!f.condition.empty()) {
    const size_t indent =
        f.condition.size() < kShortCondition ? kShortConditionIndent : kLongConditionIndent;
    if (f.label.size() + 1 <= indent) {
      at = begin + indent;
    } else {
      *at++ = ' ';
    }
    put(f.condition);
  }
  pad(kMnemonicColumn);
  put(f.mnemonic);
  const std::string_view fields[] = {f.operands, f.effects, f.comment};
  const int columns[] = {kOperandColumn, kEffectsColumn, kCommentColumn};
  for (size_t i = 0; i < std::size(fields); ++i) {
    if (fields[i].empty()) continue;
    pad(columns[i]);
    put(fields[i]);
  }
  return at;
}

// An instruction in its columns, behind the label that waited for it, laid out in place in
// the writer's buffer (in a string of its own when it is longer than the buffer).
void WriteInstructionLine(const RunContext& ctx, ProgramWriter& out, const Instruction& ins,
                          std::string_view label) {
  InstructionFields f{.label = label,
                      .condition = ctx.Text(ins.condition()),
                      .mnemonic = ctx.Text(ins.mnemonic()),
                      .operands = ctx.Text(ins.operands()),
                      .effects = ctx.Text(ins.effects()),
                      .comment = ctx.Text(ins.comment())};
  // A long condition without a label stands on a line of its own, so the mnemonic keeps its
  // column. See Note [labels stay on their line] for a line that holds a label.
  const LineSource from = FromTemplate(ins.line_number);
  if (label.empty() && f.condition.size() >= kShortCondition &&
      kLongConditionIndent + f.condition.size() >= static_cast<size_t>(kMnemonicColumn)) {
    out.WriteSpaces(kLongConditionIndent);
    out.Write(f.condition);
    out.EndLine(from);
    f.condition = {};
  }
  const size_t most = f.MostLength();
  if (most <= LineWriter::kBufferSize) {
    out.Commit(LayOutInstruction(f, out.Reserve(most)));
  } else {
    std::string line(most, ' ');
    const char* end = LayOutInstruction(f, line.data());
    out.Write(std::string_view(line.data(), static_cast<size_t>(end - line.data())));
  }
  out.EndLine(from);
}

}  // namespace

void EmitInstruction(RunContext& ctx, ProgramWriter& out, size_t index) {
  const Instruction& ins = ctx.Instructions[index];
  // An entry past the text store's limit kept no text and writes nothing.
  if (ins.mnemonic_size == 0) return;
  std::string& pending = ctx.Writer.PendingLabel;
  switch (ins.kind) {
    case EntryKind::kOpcode:
    case EntryKind::kRemove:
    case EntryKind::kDefine:
      return;
    case EntryKind::kInsert:
      // The block is framed by empty lines (see Note [blank line rule]); a waiting label stays
      // waiting for the first instruction after it. The block and the empty line before it
      // come from the INSERT line, and so does the one after it.
      out.StartBlock(ins.line_number);
      out.EndBlankLine(kFromBlock);
      WriteBlock(ctx, out, ctx.Text(ins.operands()), ins.line_number);
      out.EndBlankLine(FromTemplate(ins.line_number));
      return;
    // Every other entry takes the waiting label: it goes before the instruction, or on a line
    // of its own; a lone label stays where it stands.
    case EntryKind::kLabel:
      if (ins.lone_label) {
        WriteLoneLabel(ctx, out, ins);
        return;
      }
      WriteLabelLine(out, pending, ctx.Writer.PendingLabelLine);
      pending.assign(ctx.Text(ins.operands()));
      ctx.Writer.PendingLabelLine = ins.line_number;
      return;
    case EntryKind::kFinish:
      WriteLabelLine(out, pending, ctx.Writer.PendingLabelLine);
      pending.clear();
      return;
    case EntryKind::kAssembly:
      WriteInstructionLine(ctx, out, ins, pending);
      pending.clear();
      return;
  }
}

}  // namespace veltrix
