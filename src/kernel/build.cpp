// build.cpp - the build of one output program: the listing, then the kernel template line by
// line into the line store, the instruction parser and the directive processor.

#include "kernel/build.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ascii.h"
#include "emit/instruction_parser.h"
#include "emit/output_program.h"
#include "host/large_pages.h"
#include "host/line_reader.h"
#include "host/utf16.h"
#include "kernel/directives.h"
#include "listing/source_listing.h"
#include "options.h"

namespace veltrix {
namespace {

constexpr size_t kBytesPerInstruction = 24;
// The template bytes per kept line to make room for at first: a Spin line is seldom shorter.
constexpr size_t kBytesPerKeptLine = 32;

// True when line holds the kernel marker in any letter case. Compares in place, so the
// search costs no copy of the line.
bool HoldsMarker(std::string_view line) {
  const size_t n = kKernelMarker.size();
  for (size_t start = 0; start + n <= line.size(); ++start) {
    size_t k = 0;
    while (k < n && UpperAsciiChar(line[start + k]) == kKernelMarker[k]) ++k;
    if (k == n) return true;
  }
  return false;
}

// A comment line whose text after the "'" and the blanks behind it begins with "<<".
bool IsDirectiveLine(std::string_view comment) {
  return TrimLeadingBlanks(comment.substr(1)).starts_with("<<");
}

// Inside a directive a tab is a space, so the directive processor sees spaces only.
void ProcessDirectiveLine(RunContext& ctx, std::string_view line) {
  if (line.find('\t') == std::string_view::npos) {
    ProcessDirective(ctx, line);
    return;
  }
  std::string spaced(line);
  std::replace(spaced.begin(), spaced.end(), '\t', ' ');
  ProcessDirective(ctx, spaced);
}

// Note [block comments]
// The reader follows the block comments of the kernel template as Spin reads them, on every
// line after the marker, hidden ones included. Outside a double-quoted string and outside a
// "'" comment, "{{" opens a doc comment that ends at the next "}}", and "{" opens a comment
// in which each further "{" nests and each "}" closes one level. A string ends at its
// closing quote on the same line; a quote that is never closed shields nothing. A line that
// begins inside a block comment is Spin text as written, and so is a line whose text begins
// with "{": never an assembly line, a label or a section keyword. Directive lines stay
// directives wherever they stand.

// Carries the block comment state of ctx over line.
void FollowComments(RunContext& ctx, std::string_view line) {
  const size_t n = line.size();
  size_t i = 0;
  // Most lines open no comment: one quick search tells.
  if (ctx.BraceDepth == 0 && !ctx.InDocComment && line.find('{') == std::string_view::npos) {
    return;
  }
  while (i < n) {
    if (ctx.InDocComment) {
      size_t close = line.find("}}", i);
      if (close == std::string_view::npos) return;
      ctx.InDocComment = false;
      i = close + 2;
      continue;
    }
    if (ctx.BraceDepth > 0) {
      size_t brace = line.find_first_of("{}", i);
      if (brace == std::string_view::npos) return;
      ctx.BraceDepth += line[brace] == '{' ? 1 : -1;
      i = brace + 1;
      continue;
    }
    const char c = line[i];
    if (c == '\'') return;
    if (c == '"') {
      size_t close = line.find('"', i + 1);
      i = close == std::string_view::npos ? i + 1 : close + 1;
    } else if (c == '{') {
      if (i + 1 < n && line[i + 1] == '{') {
        ctx.InDocComment = true;
        i += 2;
      } else {
        ctx.BraceDepth = 1;
        ++i;
      }
    } else {
      ++i;
    }
  }
}

// Hands every named opcode from 1 up to MaxOpcode to the parser; opcode 0 never takes part.
void RegisterOpcodes(RunContext& ctx) {
  std::string line;
  for (int32_t n = 1; n <= ctx.MaxOpcode && n < static_cast<int32_t>(ctx.OpcodeNames.size()); ++n) {
    const std::string& name = ctx.OpcodeNames[static_cast<size_t>(n)];
    if (name.empty()) continue;
    line = " OPC ";
    line += name;
    ParseInstructionLine(ctx, line);
  }
}

// Makes room in the tables for what a kernel template of file_bytes bytes adds, so that they
// seldom grow and copy themselves while it is read; the room takes memory only as it fills.
// Its texts take about as many bytes as the file, an assembly line, with its mnemonic in
// column 17, takes some kBytesPerInstruction bytes or more for its entry, and a kept line
// some kBytesPerKeptLine. The large tables are backed by large pages (fewer page faults).
void ReserveTables(RunContext& ctx, uint64_t file_bytes) {
  const size_t bytes = static_cast<size_t>(std::min<uint64_t>(file_bytes, SIZE_MAX));
  ctx.Texts.Reserve(bytes);
  ctx.Instructions.reserve(ctx.Instructions.size() + bytes / kBytesPerInstruction);
  AdviseLargePages(ctx.Instructions.data(), ctx.Instructions.capacity() * sizeof(Instruction));
  ctx.KeptLines.reserve(ctx.KeptLines.size() + bytes / kBytesPerKeptLine);
  AdviseLargePages(ctx.KeptLines.data(), ctx.KeptLines.capacity() * sizeof(KeptLine));
}

// Appends the rest of file to *bytes; false when reading failed.
bool ReadToEnd(std::FILE* file, std::string* bytes) {
  constexpr size_t kBlock = LineReader::kBlockSize;
  size_t size = bytes->size();
  for (;;) {
    bytes->resize(size + kBlock);
    const size_t got = std::fread(bytes->data() + size, 1, kBlock, file);
    size += got;
    if (got < kBlock) break;
  }
  bytes->resize(size);
  return std::ferror(file) == 0;
}

}  // namespace

std::optional<Level> SectionKeyword(std::string_view line) {
  if (line.size() < 3) return std::nullopt;
  // Most lines begin with a blank or a label: their first letter alone rules them out. Only
  // "C" and "c" give 'c' with the case bit set, and so on.
  switch (line[0] | 0x20) {
    case 'c':
    case 'v':
    case 'o':
    case 'p':
    case 'd':
      break;
    default:
      return std::nullopt;
  }
  if (line.size() > 3) {
    const char after = line[3];
    if (!IsBlank(after) && after != '\'' && after != '{') return std::nullopt;
  }
  const char word[3] = {UpperAsciiChar(line[0]), UpperAsciiChar(line[1]), UpperAsciiChar(line[2])};
  const std::string_view upper(word, sizeof word);
  if (upper == "CON" || upper == "VAR" || upper == "OBJ" || upper == "PUB" || upper == "PRI") {
    return Level::kSpin;
  }
  if (upper == "DAT") return Level::kPasm;
  return std::nullopt;
}

void KeepLine(RunContext& ctx, std::string_view line, bool section) {
  if (ctx.HideStack.Hidden()) return;
  line = TrimTrailingBlanks(line);
  size_t indent = 0;
  while (indent < line.size() && line[indent] == ' ') ++indent;
  KeptLine kept;
  kept.line_number = ctx.LineNumber;
  kept.indent = static_cast<int32_t>(indent);
  kept.text = ctx.Texts.Add(line.substr(indent));
  kept.section = section;
  ctx.KeptLines.push_back(kept);
}

void ClassifyLine(RunContext& ctx, std::string_view line) {
  line = TrimTrailingBlanks(line);
  // See Note [block comments].
  const bool in_comment = ctx.BraceDepth > 0 || ctx.InDocComment;
  FollowComments(ctx, line);
  if (line.empty()) {
    KeepLine(ctx, line);
    return;
  }
  std::string_view text = TrimLeadingBlanks(line);
  // See Note [hidden levels still run directives]: a directive line is carried out even
  // inside a hidden level, and never reaches the output.
  if (text.front() == '\'' && IsDirectiveLine(text)) {
    ProcessDirectiveLine(ctx, line);
    return;
  }
  if (in_comment || text.front() == '\'' || text.front() == '{') {
    KeepLine(ctx, line);
    return;
  }
  // A keyword counts only in column 1. The mode changes even when the keyword line itself
  // is hidden, so the lines after it are still sorted by the section they are in.
  if (std::optional<Level> section = SectionKeyword(line)) {
    KeepLine(ctx, line, true);
    ctx.HideStack.SetMode(*section);
    return;
  }
  // A stack without its mode entry, as before the marker, keeps no code line.
  if (ctx.HideStack.empty()) return;
  if (ctx.HideStack.Mode() == Level::kSpin) {
    KeepLine(ctx, line);
  } else if (ctx.HideStack.Mode() == Level::kPasm) {
    // The parser drops the lines of a hidden level itself.
    ParseInstructionLine(ctx, line);
  }
}

namespace {

// Sets the template's tables and reading state to their start.
void StartTemplate(RunContext& ctx) {
  ctx.KeptLines.clear();
  ctx.Instructions.clear();
  ctx.HideStack.Clear();
  ctx.BraceDepth = 0;
  ctx.InDocComment = false;
  ctx.LineNumber = 0;
}

// Reads the kernel template into the tables, behind the entries made before. Returns the
// error that ends the build, or "" when the template was read.
std::string ReadKernelTemplate(RunContext& ctx, std::string_view kernel_file) {
  FileHandle file;
  if (ctx.host.OpenForReading(kernel_file, &file) != Host::OpenResult::kOpened) {
    return "Cannot open " + std::string(kernel_file);
  }
  ReserveTables(ctx, FileSize(file.get()));
  // A UTF-16LE template is read as its UTF-8 form, every other one as its bytes.
  char head[kUtf16LeMark.size()];
  const size_t got = std::fread(head, 1, sizeof head, file.get());
  bool failed = std::ferror(file.get()) != 0;
  ctx.KernelUtf16Le = std::string_view(head, got) == kUtf16LeMark;
  std::string utf8;
  std::optional<LineReader> reader;
  if (ctx.KernelUtf16Le) {
    std::string bytes;
    if (!ReadToEnd(file.get(), &bytes)) failed = true;
    utf8 = Utf16LeToUtf8(bytes);
    reader.emplace(std::string_view(utf8));
  } else {
    reader.emplace(file.get(), std::string_view(head, got));
  }
  std::string_view line;
  bool marker = false;
  while (!marker && reader->Next(&line)) marker = HoldsMarker(line);
  if (marker) {
    ctx.HideStack.Push(Level::kSpin);
    while (reader->Next(&line)) {
      ++ctx.LineNumber;
      ClassifyLine(ctx, line);
    }
  }
  if (reader->failed()) failed = true;
  if (marker && !failed) ReportOpenLevels(ctx);
  if (failed) return "Cannot open " + std::string(kernel_file);
  if (!marker) return "File " + std::string(kernel_file) + " is not a Kernel file";
  return {};
}

// The error of a build whose listing cannot be read.
std::string ListingError(const RunContext& ctx) { return "Cannot open " + ctx.SourceName + ".Lst"; }

// A listing read to its last line without an end line was cut short: said as soon as it is
// read, before any line of the template.
void ReportMissingEnd(RunContext& ctx) {
  if (!ctx.ListingEndSeen) ctx.host.console().Line("Missing END in " + ctx.SourceName + ".Lst");
}

// The build with the listing read first, then the template; listing_file is the listing
// when it is open already.
bool BuildInTurn(RunContext& ctx, std::string_view kernel_file, std::string* err,
                 FileHandle listing_file = nullptr) {
  const bool read =
      listing_file ? ReadSourceListing(ctx, listing_file.get()) : ReadSourceListing(ctx);
  listing_file.reset();
  if (!read) {
    *err = ListingError(ctx);
    return false;
  }
  ReportMissingEnd(ctx);
  StartTemplate(ctx);
  RegisterOpcodes(ctx);
  *err = ReadKernelTemplate(ctx, kernel_file);
  // The template's reader is gone, so the output buffer can take its memory.
  return err->empty() && WriteOutputProgram(ctx, err);
}

// Note [listing alongside the template]
// Of the listing, the template's reading needs only the opcode names, for the opcode entries
// made before its first line, and with BATCH the listing's flags among the options. So,
// without BATCH, the listing is read on a thread of its own, into tables of its own, while
// the template is read, and the tables meet when both are read. The build is the same as
// one that reads the listing first:
// - the listing is opened before the template: one that cannot be opened ends the build
//   before the template is looked at, and once it is open its name may go or change;
// - the template's console lines wait until the listing is read: they follow the lines of
//   the opcode entries, and they go unseen when the listing cannot be read;
// - the opcode entries are made then, from the parser's state at the start, and go in front
//   of the template's entries;
// - where that cannot give the same build, it is made again in turn, the listing first: an
//   opcode entry that starts a relative jump reaches into the template's entries, and where
//   the texts fill the text store its order decides which texts are kept.
// With LOG (the log shows the template's reading, also of a build whose listing cannot be
// read), for a small listing (RunContext::ListingAlongsideFrom) and where no thread can be
// started, the build goes in turn from the start. Either way the listing is read once; the
// build made again reads it a second time.

// The parser's label state, which an entry may change for the entries after it.
struct LabelState {
  std::string current_label;
  std::string label_context;
  int32_t jump_countdown = 0;
  int32_t jump_label_count = 0;
  std::string jump_label;

  static LabelState Of(const RunContext& ctx) {
    return {ctx.CurrentLabel, ctx.LabelContext, ctx.JumpCountdown, ctx.JumpLabelCount,
            ctx.JumpLabel};
  }
  void Restore(RunContext& ctx) const {
    ctx.CurrentLabel = current_label;
    ctx.LabelContext = label_context;
    ctx.JumpCountdown = jump_countdown;
    ctx.JumpLabelCount = jump_label_count;
    ctx.JumpLabel = jump_label;
  }
  bool operator==(const LabelState&) const = default;
};

// The listing read on a thread of its own. See Note [listing alongside the template].
class ListingAlongside {
 public:
  // Starts reading the open listing file; throws std::system_error when no thread can be
  // started.
  ListingAlongside(const RunContext& ctx, FileHandle file)
      : tables_(ctx.host), file_(std::move(file)) {
    tables_.SourceName = ctx.SourceName;
    tables_.Options = ctx.Options;
    thread_ = std::jthread([this] {
      try {
        read_ = ReadSourceListing(tables_, file_.get());
      } catch (...) {
        error_ = std::current_exception();
      }
    });
  }
  // Waits for the reading and moves its tables into ctx; false when the listing could not
  // be read.
  bool Finish(RunContext& ctx) {
    thread_.join();
    if (error_) std::rethrow_exception(error_);
    if (!read_) return false;
    ctx.OpcodeNames = std::move(tables_.OpcodeNames);
    ctx.MaxOpcode = tables_.MaxOpcode;
    ctx.CodeLines = std::move(tables_.CodeLines);
    for (CodeLine& line : ctx.CodeLines) line.label = ctx.Texts.Add(tables_.Text(line.label));
    ctx.Listing = std::move(tables_.Listing);
    ctx.ListingEndSeen = tables_.ListingEndSeen;
    return true;
  }

 private:
  RunContext tables_;
  FileHandle file_;
  bool read_ = false;
  std::exception_ptr error_;
  std::jthread thread_;  // the last member, so it ends before the others go
};

// Makes the opcode entries after the template was read, as the parser makes them at the
// start, and puts them and their console lines in front. False, with nothing written, when
// they leave the label state other than they found it: the template's reading began from
// the wrong state.
bool PutOpcodeEntriesFirst(RunContext& ctx, const LabelState& start) {
  const LabelState after_template = LabelState::Of(ctx);
  const int32_t line_number = ctx.LineNumber;
  veltrix::HideStack hide_stack;
  std::swap(hide_stack, ctx.HideStack);
  start.Restore(ctx);
  ctx.LineNumber = 0;
  const size_t template_entries = ctx.Instructions.size();
  ctx.host.console().Hold();
  RegisterOpcodes(ctx);
  const std::string lines = ctx.host.console().TakeHeld();
  if (!(LabelState::Of(ctx) == start)) return false;
  // The few opcode entries go in front: the template's entries move behind them in one move.
  const std::vector<Instruction> opcode_entries(
      ctx.Instructions.begin() + static_cast<std::ptrdiff_t>(template_entries),
      ctx.Instructions.end());
  ctx.Instructions.resize(template_entries);
  ctx.Instructions.insert(ctx.Instructions.begin(), opcode_entries.begin(), opcode_entries.end());
  after_template.Restore(ctx);
  ctx.LineNumber = line_number;
  std::swap(hide_stack, ctx.HideStack);
  ReportMissingEnd(ctx);
  ctx.host.console().Lines(lines);
  return true;
}

}  // namespace

bool BuildProgram(RunContext& ctx, std::string_view kernel_file, std::string* err) {
  if (HasOption(ctx, "BATCH") || ctx.LogFile != nullptr) {
    return BuildInTurn(ctx, kernel_file, err);
  }
  // The listing is opened first, as in turn: a listing that cannot be opened ends the build
  // before the template is looked at, and once it is open, its name may go.
  FileHandle listing_file;
  if (!OpenSourceListing(ctx, &listing_file)) {
    *err = ListingError(ctx);
    return false;
  }
  if (FileSize(listing_file.get()) < ctx.ListingAlongsideFrom) {
    return BuildInTurn(ctx, kernel_file, err, std::move(listing_file));
  }
  const std::string options = ctx.Options;
  const LabelState start = LabelState::Of(ctx);
  // What the template's reading changed, back as it was.
  const auto undo_template = [&] {
    ctx.Options = options;
    start.Restore(ctx);
    StartTemplate(ctx);
  };
  std::optional<ListingAlongside> listing;
  try {
    listing.emplace(ctx, std::move(listing_file));
  } catch (const std::system_error&) {
    return BuildInTurn(ctx, kernel_file, err);
  }
  StartTemplate(ctx);
  ctx.host.console().Hold();
  const std::string error = ReadKernelTemplate(ctx, kernel_file);
  const std::string template_lines = ctx.host.console().TakeHeld();
  if (!listing->Finish(ctx)) {
    // As when the template is never read.
    undo_template();
    *err = ListingError(ctx);
    return false;
  }
  if (!PutOpcodeEntriesFirst(ctx, start) || ctx.Texts.overflowed()) {
    // The same build in turn, from the start.
    undo_template();
    ctx.Texts.Clear();
    return BuildInTurn(ctx, kernel_file, err);
  }
  ctx.host.console().Lines(template_lines);
  *err = error;
  return err->empty() && WriteOutputProgram(ctx, err);
}

}  // namespace veltrix
