// instruction_parser.cpp - splits assembly lines into Instructions entries, with checks.

#include "veltrix/emit/instruction_parser.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "base/numbers.h"
#include "veltrix/generate/generators.h"
#include "veltrix/messages.h"
#include "veltrix/options.h"

namespace veltrix {
namespace {
// An operand field that begins with this jumps a number of instructions forward.
constexpr std::string_view kRelativeJump = "#$+";
constexpr std::string_view kDigits = "0123456789";

// The groups of mnemonics that the checks treat alike.
enum class MnemonicGroup { kOther, kJump, kRegisterJump, kDataOrPlacement };

// One instruction line split into its fields, before the checks and rewrites.
struct Fields {
  std::string_view condition;  // as written
  std::string_view mnemonic;
  std::string_view operands;
  std::string_view effects;
  std::string_view comment;
  bool lone_label = false;
};

// Fields are short, so the scans here go character by character: quicker than a library
// search, which is made for long texts.

// True when text holds part, which is not empty.
bool Contains(std::string_view text, std::string_view part) {
  for (size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (text[i] == part[0] && text.substr(i, part.size()) == part) return true;
  }
  return false;
}

// The length of the word at the start of text: up to its first space, or all of text.
size_t WordLength(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] != ' ') ++i;
  return i;
}

// The group of a mnemonic in any letter case. Mnemonics differ in length from line to line,
// so the length is looked at once and picks the few members that have it.
MnemonicGroup GroupOf(std::string_view mnemonic) {
  const auto is = [mnemonic](std::string_view upper) { return EqualsUpperAscii(mnemonic, upper); };
  switch (mnemonic.size()) {
    case 3:
      if (is("JMP")) return MnemonicGroup::kJump;
      if (is("TJZ")) return MnemonicGroup::kRegisterJump;
      if (is("ORG") || is("RES") || is("FIT")) return MnemonicGroup::kDataOrPlacement;
      break;
    case 4:
      if (is("CALL")) return MnemonicGroup::kJump;
      if (is("TJNZ") || is("DJNZ")) return MnemonicGroup::kRegisterJump;
      if (is("BYTE") || is("WORD") || is("LONG")) return MnemonicGroup::kDataOrPlacement;
      break;
    case 6:
      if (is("JMPRET")) return MnemonicGroup::kRegisterJump;
      break;
    default:
      break;
  }
  return MnemonicGroup::kOther;
}

// True for a character that starts a literal value where a register is expected.
bool IsLiteralChar(char c) { return c == '%' || c == '$' || c == '"' || (c >= '0' && c <= '9'); }

// True when word begins with "IF_" in either case.
bool IsConditionWord(std::string_view word) {
  return word.size() >= 3 && (word[0] == 'I' || word[0] == 'i') &&
         (word[1] == 'F' || word[1] == 'f') && word[2] == '_';
}

// Where the operand field at the start of text ends: at its first space, except that the
// spaces of a double-quoted string belong to the field (byte "Disk IO Error",0 is one
// field). A quote that is never closed shields nothing. npos when the field runs to the end.
size_t OperandFieldEnd(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') return i;
    if (text[i] == '"') {
      size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) return text.find(' ', i);
      i = close + 1;
      continue;
    }
    ++i;
  }
  return std::string_view::npos;
}

// Note [tabs in assembly lines]
// Before an assembly line is split, each tab outside a double-quoted string and before the
// "'" that starts a comment becomes a space, so that tabs separate fields (and a line that
// begins with a tab has no label) as spaces do. Inside a string and in a comment a tab stays
// as written. Only a string closed on the line shields its tabs, just as only a closed
// string holds spaces within its field.

// line with its tabs spaced out. See Note [tabs in assembly lines].
std::string SpaceOutTabs(std::string_view line) {
  std::string spaced(line);
  size_t i = 0;
  while (i < spaced.size()) {
    const char c = spaced[i];
    if (c == '\'') break;
    if (c == '"') {
      // After a quote that is never closed no quote follows, so the line is read once.
      size_t close = spaced.find('"', i + 1);
      if (close != std::string::npos) {
        i = close + 1;
        continue;
      }
    } else if (c == '\t') {
      spaced[i] = ' ';
    }
    ++i;
  }
  return spaced;
}

// Splits an instruction line into condition, mnemonic, operand field and the rest. The space
// separates fields; tabs are spaced out before (see Note [tabs in assembly lines]).
Fields SplitInstruction(std::string_view text) {
  Fields f;
  text = TrimLeadingSpaces(text);
  size_t length = WordLength(text);
  if (length == text.size()) {
    f.mnemonic = text;
    return f;
  }
  std::string_view word = text.substr(0, length);
  if (IsConditionWord(word)) {
    f.condition = word;
    text = TrimLeadingSpaces(text.substr(length + 1));
    length = WordLength(text);
    if (length == text.size()) {
      f.mnemonic = text;
      return f;
    }
    word = text.substr(0, length);
  }
  f.mnemonic = word;
  text = TrimLeadingSpaces(text.substr(length + 1));
  size_t end = OperandFieldEnd(text);
  if (end == std::string_view::npos) {
    f.operands = text;
    return f;
  }
  f.operands = text.substr(0, end);
  std::string_view rest = TrimLeadingSpaces(text.substr(end + 1));
  if (!rest.empty() && rest[0] == '\'') {
    f.comment = rest;
  } else {
    f.effects = rest;
  }
  return f;
}

// The fields of the LAB entry for label: what " LAB " + label splits into, since a label
// holds no space.
Fields LabelFields(std::string_view label) {
  Fields f;
  f.mnemonic = "LAB";
  f.operands = label;
  return f;
}

// What follows the commas of an operand field, found in one pass, as every assembly line is
// checked for it.
struct AfterCommas {
  bool constant = false;  // ",#k_": a constant where its value belongs
  bool literal = false;   // a literal value where a register belongs
  bool cleared = false;   // ",0-0" or ",$1F7": left to the programmer
};
AfterCommas CheckAfterCommas(std::string_view operands) {
  AfterCommas found;
  for (size_t i = 0; i < operands.size(); ++i) {
    if (operands[i] != ',') continue;
    std::string_view rest = operands.substr(i + 1);
    if (rest.starts_with("#k_")) found.constant = true;
    if (rest.starts_with("0-0") || rest.starts_with("$1F7")) {
      found.cleared = true;
    } else if (!rest.empty() && IsLiteralChar(rest[0])) {
      found.literal = true;
    }
  }
  return found;
}

// True when operands put a literal where a register belongs: at the start, or right after a
// comma. The forms "0-0" and "$1F7" are left to the programmer: at the start they clear only
// themselves, after any comma they clear the whole field.
bool LooksLiteral(std::string_view operands, const AfterCommas& after) {
  bool at_start = !operands.empty() && IsLiteralChar(operands[0]) &&
                  !operands.starts_with("0-0,") && !operands.starts_with("$1F7,");
  return at_start || (after.literal && !after.cleared);
}

// The countdown for a relative jump whose operand field is "#$+" + text: the number that
// text begins with, plus one, so the generated label goes in front of the (number + 1)-th
// instruction-path call after the jump. Plain numbers count exactly and wrap to 32 bits. A
// fraction rounds the count to the nearest whole call, a half upwards: "1.5" counts 3 calls,
// "1.4" counts 2.
int32_t RelativeJumpCountdown(std::string_view text) {
  uint32_t count = static_cast<uint32_t>(DecimalValue(text)) + 1u;
  size_t point = text.find_first_not_of(kDigits);
  if (point != std::string_view::npos && text[point] == '.' && point + 1 < text.size() &&
      text[point + 1] >= '5' && text[point + 1] <= '9') {
    ++count;
  }
  return static_cast<int32_t>(count);
}

void Warn(RunContext& ctx, const std::string& text) {
  ReportAtTemplate(ctx, Severity::kWarning, ctx.LineNumber, text + ctx.Parser.LabelContext);
}

// The instruction path of one call: places a waiting generated label, then appends the entry
// for f after its checks and rewrites.
void AddInstruction(RunContext& ctx, const Fields& f) {
  // See Note [relative jumps].
  if (ctx.Parser.JumpCountdown > 0 && --ctx.Parser.JumpCountdown == 0) {
    const std::string label = ctx.Parser.JumpLabel;
    AddInstruction(ctx, LabelFields(label));
  }

  // The entry is made last, once its operands are known; its texts go in one run.
  const auto add = [&](std::string_view condition, std::string_view operands) {
    Instruction ins = MakeInstruction(ctx.Texts, ctx.LineNumber, condition, f.mnemonic, operands,
                                      f.effects, f.comment);
    ins.lone_label = f.lone_label;
    NoteRoutine(ctx, ins, operands);
    ctx.Instructions.push_back(ins);
  };
  if (EqualsUpperAscii(f.condition, "IF_ALWAYS")) {
    // Always true: written without a condition, and never checked or rewritten.
    add({}, f.operands);
    return;
  }

  const std::string_view m = f.mnemonic;
  std::string_view o = f.operands;  // the operand field as the checks see it
  std::string_view stored = f.operands;
  std::string unstarred;
  const MnemonicGroup group = GroupOf(m);
  if (group == MnemonicGroup::kJump) {
    // "*" marks a jump through a register on purpose; it is dropped from the output.
    if (o.starts_with('*')) {
      stored = o.substr(1);
    } else if (!o.starts_with('#')) {
      Warn(ctx, UpperAscii(m) + " via register without #");
    }
  } else if (group == MnemonicGroup::kRegisterJump && !Contains(o, ",#")) {
    // ",*" marks a register target on purpose; its "*" goes for the checks and the output.
    size_t star = o.find(",*");
    if (star != std::string_view::npos) {
      unstarred.assign(o).erase(star + 1, 1);
      o = stored = unstarred;
    } else {
      Warn(ctx, UpperAscii(m) + " with register without #");
    }
  }
  const AfterCommas after = CheckAfterCommas(o);
  if (after.constant) Warn(ctx, "Use of constant using #k_");
  if (group != MnemonicGroup::kDataOrPlacement && LooksLiteral(o, after)) {
    Warn(ctx, "Suspicious " + UpperAscii(m) + " " + std::string(o));
  }

  if (o.starts_with(kRelativeJump)) {
    ctx.Parser.JumpCountdown = RelativeJumpCountdown(o.substr(kRelativeJump.size()));
    ctx.Parser.JumpLabelCount =
        static_cast<int32_t>(static_cast<uint32_t>(ctx.Parser.JumpLabelCount) + 1u);
    ctx.Parser.JumpLabel = ctx.Parser.CurrentLabel + "_" + NumberText(ctx.Parser.JumpLabelCount);
    add(f.condition, "#" + ctx.Parser.JumpLabel);
  } else {
    add(f.condition, stored);
  }
}
}  // namespace

// Note [relative jumps]
// "#$+" + number becomes "#" + a generated label (CurrentLabel + "_" + a count per global
// label), whose LAB entry goes in front of the entry made by the (number + 1)-th
// instruction-path call after the jump; only the last jump waits. Which calls count is in
// doc/internals.md.

void ParseInstructionLine(RunContext& ctx, std::string_view line) {
  if (ctx.HideStack.Hidden()) return;
  // An empty line holds nothing to parse; the kernel reader never hands one over.
  if (line.empty()) return;
  std::string spaced;
  if (line.find('\t') != std::string_view::npos) {
    spaced = SpaceOutTabs(line);
    line = spaced;
  }
  if (line[0] == ' ') {
    AddInstruction(ctx, SplitInstruction(line));
    return;
  }
  // A label line: the label ends at the first blank. A tab can be left there only behind a
  // "'" or in a string, and the rest of the line has its tabs spaced out in turn.
  const size_t blank = line.find_first_of(" \t");
  const std::string_view label = line.substr(0, blank);
  const std::string_view rest =
      blank == std::string_view::npos ? std::string_view() : TrimLeadingBlanks(line.substr(blank));
  // See Note [labels stay on their line]: a label with nothing after it but a comment is a
  // line of its own.
  Fields fields = LabelFields(label);
  fields.lone_label = rest.empty() || rest[0] == '\'';
  if (fields.lone_label) fields.comment = rest;
  // The LAB entry comes first, so its own warnings still name the label before it.
  AddInstruction(ctx, fields);
  if (label[0] != ':') {
    // A label beginning with ":" is local and leaves the context alone.
    ctx.Parser.CurrentLabel.assign(label);
    ctx.Parser.LabelContext.assign(" in ").append(label);
    ctx.Parser.JumpLabelCount = 0;
  }
  if (!fields.lone_label) ParseInstructionLine(ctx, line.substr(blank));
}

}  // namespace veltrix
