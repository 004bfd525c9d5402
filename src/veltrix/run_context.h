// run_context.h - everything one run reads and writes; main() makes one, a test makes many.

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "host/atomic_file.h"
#include "host/files.h"
#include "host/line_writer.h"
#include "veltrix/hide_stack.h"
#include "veltrix/line_map.h"
#include "veltrix/option_text.h"
#include "veltrix/text_store.h"

namespace veltrix {

// Opcode numbers are one byte, so the opcode tables have one entry per byte value; the virtual
// machine dispatches the numbers from $C0 up to the last through its jump table.
inline constexpr size_t kOpcodeCount = 256;
inline constexpr int32_t kLastOpcode = static_cast<int32_t>(kOpcodeCount) - 1;
inline constexpr int32_t kFirstDispatch = 0xC0;

// A labelled data line of the source listing: a variable of the C program.
struct CodeLine {
  TextRef label;        // without its ":"
  int32_t address = 0;  // from the hexadecimal address in column 1
  int32_t size = 0;     // 1 for BYTE, 2 for WORD, 4 for LONG
};

// The byte fields that an image line keeps as numbers: an instruction or a data item of the
// bytecode has at most five bytes, and a sixth field would run into the source text.
inline constexpr size_t kImageLineBytes = 5;

// A code line of the source listing as the bytecode image writes it. A line that continues
// the bytes before it, laid out as the assembler lays it out, keeps its bytes as numbers and
// its source text in ListingImage::Texts: the address (which is then the program counter) in
// upper-case hexadecimal of at least four digits without further leading zeros, spaces up
// to column 9, at most five byte fields of two upper-case hexadecimal digits one space
// apart, spaces up to column 25 and the source text from there; the spaces that the source
// text begins with are kept as their number, as the kernel's line store keeps indents. Every
// other code line keeps the whole line (without its trailing spaces) in Texts and is taken
// apart again when it is written. See Note [kept listing].
struct ImageLine {
  uint32_t text = 0;                             // where its text begins in ListingImage::Texts
  int32_t listing_line = 0;                      // its line in the listing file, counted from 1
  std::array<uint8_t, kImageLineBytes> bytes{};  // the first byte_count are the line's bytes
  uint8_t byte_count : 3 = 0;                    // 0 when whole_line
  uint8_t whole_line : 1 = 0;                    // the text is the whole line
  uint8_t source_indent = 0;  // the spaces before the source text that Texts holds
};

// Note [kept listing]
// The listing is read once. The bytecode image and version blocks, written long after, take
// what they need from what that reading kept, so a later change of the file cannot affect
// the run. The image holds a line per code line of the listing, a million for the largest
// listings, so its lines are small: their texts stand one after another in Texts, in the
// order of the lines, and each ends where the next one's begins. A line kept laid out is
// written from its numbers and text in one pass; only a whole line is taken apart again.
struct ListingImage {
  std::vector<ImageLine> Lines;  // one per code line, in the order of the listing
  TextStore Texts;               // the texts of Lines, at most 4 GiB
  bool VersionFound = false;     // a version line was read
  std::string Version;           // the version field of the first version line
  // By opcode number, the listing line of the first instruction line whose first byte is
  // that opcode; 0 for an opcode that no instruction line uses.
  std::array<int32_t, kOpcodeCount> FirstUseLines{};
  // The line that ended the image while code lines followed it before the end line (0 for
  // none), and its text: those code lines are not in the image.
  int32_t StoppedAtLine = 0;
  std::string StoppedLine;

  // The text of Lines[index].
  std::string_view LineText(size_t index) const {
    const size_t end = index + 1 < Lines.size() ? Lines[index + 1].text : Texts.size();
    const uint32_t begin = Lines[index].text;
    return Texts.Get({begin, static_cast<uint32_t>(end - begin)});
  }
};

// A kernel template line copied through to the output program.
struct KeptLine {
  int32_t line_number = 0;  // kernel line that produced it
  int32_t indent = 0;       // leading spaces of that line
  TextRef text;             // the line without leading spaces and trailing blanks
  bool section = false;     // a section keyword line: a waiting label is written before it
};

// What an Instructions entry is, told by its mnemonic in any letter case once, when the entry
// is made: the writer and the checks after the reading look at this, not at the text.
enum class EntryKind : uint8_t { kAssembly, kLabel, kOpcode, kInsert, kDefine, kRemove, kFinish };

inline EntryKind EntryKindOf(std::string_view mnemonic) {
  const auto is = [mnemonic](std::string_view upper) { return EqualsUpperAscii(mnemonic, upper); };
  switch (mnemonic.size()) {
    case 3:
      if (is("LAB")) return EntryKind::kLabel;
      if (is("OPC")) return EntryKind::kOpcode;
      break;
    case 6:
      if (is("INSERT")) return EntryKind::kInsert;
      if (is("DEFINE")) return EntryKind::kDefine;
      if (is("REMOVE")) return EntryKind::kRemove;
      if (is("FINISH")) return EntryKind::kFinish;
      break;
    default:
      break;
  }
  return EntryKind::kAssembly;
}

// One assembly line split into fields, or a label ("LAB"), an opcode ("OPC") or a
// generator mnemonic (INSERT, DEFINE, REMOVE, FINISH) entry. Its texts stand one after
// another in the text store: the condition, the mnemonic, the operands, then the rest of the
// line, which is the effects or, when it begins with "'", the comment. So an entry takes 28
// bytes, where a reference per field took 48: a template of a million lines makes over half a
// million entries.
struct Instruction {
  int32_t line_number = 0;  // kernel line that produced it; 0 for the opcode entries
  uint32_t texts = 0;       // where its texts begin
  uint32_t condition_size = 0;
  uint32_t mnemonic_size = 0;
  uint32_t operands_size = 0;
  uint32_t rest_size = 0;
  bool rest_is_comment = false;
  bool lone_label = false;                // a LAB entry for a label that stands alone on its line
  EntryKind kind = EntryKind::kAssembly;  // from the mnemonic

  TextRef condition() const { return {texts, condition_size}; }  // upper-cased, "IF_..." or ""
  TextRef mnemonic() const { return {texts + condition_size, mnemonic_size}; }  // as written
  // After the rewrites; the label of a LAB entry.
  TextRef operands() const { return {texts + condition_size + mnemonic_size, operands_size}; }
  TextRef effects() const { return rest_is_comment ? TextRef{} : Rest(); }
  TextRef comment() const { return rest_is_comment ? Rest() : TextRef{}; }

 private:
  TextRef Rest() const {
    return {texts + condition_size + mnemonic_size + operands_size, rest_size};
  }
};
static_assert(sizeof(Instruction) == 28, "an entry takes 28 bytes");

// Adds the texts of an entry to texts and returns the entry: condition in upper case,
// mnemonic and operands as given, and effects or comment (one of them is empty). Past the
// store's limit the entry keeps no text.
inline Instruction MakeInstruction(TextStore& texts, int32_t line_number,
                                   std::string_view condition, std::string_view mnemonic,
                                   std::string_view operands, std::string_view effects,
                                   std::string_view comment) {
  const std::string_view rest = comment.empty() ? effects : comment;
  Instruction ins;
  ins.line_number = line_number;
  ins.rest_is_comment = !comment.empty();
  ins.kind = EntryKindOf(mnemonic);
  const std::string_view others[] = {mnemonic, operands, rest};
  const TextRef run = texts.AddRun(condition, others);
  // Where the run holds nothing the sizes stay 0; an empty run may begin anywhere.
  if (run.len == 0) return ins;
  ins.texts = run.pos;
  ins.condition_size = static_cast<uint32_t>(condition.size());
  ins.mnemonic_size = static_cast<uint32_t>(mnemonic.size());
  ins.operands_size = static_cast<uint32_t>(operands.size());
  ins.rest_size = static_cast<uint32_t>(rest.size());
  return ins;
}

// The working state of the kernel template reader: the block comments open at the end of the
// last line read. See Note [block comments].
struct TemplateReaderState {
  int64_t BraceDepth = 0;     // levels of { } comments
  bool InDocComment = false;  // a {{ }} comment
};

// The files that messages name, as found in the run's directory, and where the template's
// kernel lines stand in its file.
struct MessagePlaces {
  std::string Listing;     // the source listing
  std::string Template;    // the kernel template
  int64_t MarkerLine = 0;  // the file line of the template's marker, counted from 1
};

// The label state of the instruction parser.
struct ParserLabelState {
  std::string CurrentLabel;
  std::string LabelContext;  // " in " + CurrentLabel, empty before the first global label
  int32_t JumpCountdown = 0;
  int32_t JumpLabelCount = 0;
  std::string JumpLabel;
};

// The working state of the output program writer.
struct ProgramWriterState {
  std::string PendingLabel;      // label waiting for its instruction
  int32_t PendingLabelLine = 0;  // the kernel line of that label
};

// The check that every routine of the jump table has its label (see StartRoutineCheck):
// by opcode number from $C0, whether a label of the template names that opcode's routine;
// the names' lengths by the group of their first letter, so most labels are ruled out at a
// glance; whether the template inserts the table. Marked as the template's entries are made.
struct RoutineCheckState {
  std::array<bool, kOpcodeCount> Labelled{};
  std::array<uint64_t, 32> NameLengths{};  // bit n for a length n, 63 for 63 and more
  bool TableInserted = false;
};

struct RunContext {
  explicit RunContext(Host& run_host) : host(run_host) {}

  Host& host;  // files and console

  // Command line and options.
  std::string SourceName;  // program name as given, no extension
  OptionText Options;      // "/"-prefixed entries; HasOption looks in here

  // Processing log, open only with LOG.
  LineWriter* LogFile = nullptr;
  int32_t LogIndent = 0;

  // Tables of the source listing.
  std::array<std::string, kOpcodeCount> OpcodeNames;  // by opcode number, "" when unnamed
  // By opcode number, the listing line (counted from 1) of the opcode line whose name
  // OpcodeNames holds; 0 when unnamed.
  std::array<int32_t, kOpcodeCount> OpcodeLines{};
  int32_t MaxOpcode = 0;
  // Opcode numbers that a bytecode image used while the listing gave them no name. Marking
  // them as used hides that, so they are kept here for every later opcode report.
  std::array<bool, kOpcodeCount> UsedUnnamed{};
  std::vector<CodeLine> CodeLines;  // CodeLineCount is CodeLines.size()
  // What the bytecode image and version take from the listing's one reading.
  ListingImage Listing;
  // The listing held its end line; one without it was cut short.
  bool ListingEndSeen = false;

  // Kernel template reading.
  int32_t LineNumber = 0;
  veltrix::HideStack HideStack;
  std::vector<KeptLine> KeptLines;        // KeptCount is KeptLines.size()
  std::vector<Instruction> Instructions;  // InstructionCount is Instructions.size()
  TextStore Texts;                        // the texts of KeptLines, Instructions, CodeLines
  bool KernelUtf16Le = false;  // the template was a UTF-16LE file: the program is one too
  TemplateReaderState Reader;
  MessagePlaces Places;
  RoutineCheckState Routines;

  // Instruction parsing.
  ParserLabelState Parser;

  // Output program writing.
  ProgramWriterState Writer;
  // Where the program file goes once it is written, when the driver puts it in place together
  // with the run's other files (a file that could not be written goes there too); without it
  // the program writer puts the program in place itself.
  std::unique_ptr<AtomicFile>* FinishedProgram = nullptr;
  // Where each program line comes from, when the run writes a line map (see Note [line map]):
  // the map and its file numbers of the template and the listing. Template lines stand at
  // Places.MarkerLine + LineNumber in their file.
  LineMap* Map = nullptr;
  int32_t MapKernel = 0;
  int32_t MapListing = 0;
  // Q3RCC was started on SourceName + ".c", so the run read that file.
  mutable bool CompilerRan = false;

  std::string_view Text(TextRef ref) const { return Texts.Get(ref); }
};

}  // namespace veltrix
