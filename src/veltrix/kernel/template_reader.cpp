// template_reader.cpp - reads the kernel template line by line into the line store, the
// instruction parser and the directive processor.

#include "veltrix/kernel/template_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "host/large_pages.h"
#include "host/line_reader.h"
#include "host/utf16.h"
#include "veltrix/emit/instruction_parser.h"
#include "veltrix/generate/generators.h"
#include "veltrix/kernel/directives.h"
#include "veltrix/messages.h"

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
// The reader follows the template's "{ }" and "{{ }}" comments as Spin reads them, on every
// line after the marker, so that a line inside one is copied as Spin text and never taken
// for an assembly line, a label or a section keyword; directive lines stay directives. The
// rules for strings, nesting and "'" comments are in doc/internals.md.

// Carries the block comment state of ctx over line.
void FollowComments(RunContext& ctx, std::string_view line) {
  const size_t n = line.size();
  size_t i = 0;
  // Most lines open no comment: one quick search tells.
  if (ctx.Reader.BraceDepth == 0 && !ctx.Reader.InDocComment &&
      line.find('{') == std::string_view::npos) {
    return;
  }
  while (i < n) {
    if (ctx.Reader.InDocComment) {
      size_t close = line.find("}}", i);
      if (close == std::string_view::npos) return;
      ctx.Reader.InDocComment = false;
      i = close + 2;
      continue;
    }
    if (ctx.Reader.BraceDepth > 0) {
      size_t brace = line.find_first_of("{}", i);
      if (brace == std::string_view::npos) return;
      ctx.Reader.BraceDepth += line[brace] == '{' ? 1 : -1;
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
        ctx.Reader.InDocComment = true;
        i += 2;
      } else {
        ctx.Reader.BraceDepth = 1;
        ++i;
      }
    } else {
      ++i;
    }
  }
}

// Makes room in the tables for what a kernel template of file_bytes bytes adds, so that they
// seldom grow and copy themselves while it is read; the room takes memory only as it fills.
// Its texts take about as many bytes as the file, an assembly line, with its mnemonic in
// column 17, takes some kBytesPerInstruction bytes or more for its entry, and a kept line
// some kBytesPerKeptLine. The texts and the entries, the two large ones, ask for large pages
// (see AdviseLargePages); the kept lines are fewer, and a large page that they fill only in
// part would cost more memory than their page faults cost time.
void ReserveTables(RunContext& ctx, uint64_t file_bytes) {
  const size_t bytes = static_cast<size_t>(std::min<uint64_t>(file_bytes, SIZE_MAX));
  ctx.Texts.Reserve(bytes);
  ctx.Instructions.reserve(ctx.Instructions.size() + bytes / kBytesPerInstruction);
  ctx.KeptLines.reserve(ctx.KeptLines.size() + bytes / kBytesPerKeptLine);
  AdviseLargePages(ctx.Instructions.data(), ctx.Instructions.capacity() * sizeof(Instruction));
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

// Appends line, which has no trailing blanks, to KeptLines unless the current level is
// hidden; section marks a section keyword line.
void KeepLine(RunContext& ctx, std::string_view line, bool section = false) {
  if (ctx.HideStack.Hidden()) return;
  size_t indent = 0;
  while (indent < line.size() && line[indent] == ' ') ++indent;
  KeptLine kept;
  kept.line_number = ctx.LineNumber;
  kept.indent = static_cast<int32_t>(indent);
  kept.text = ctx.Texts.Add(line.substr(indent));
  kept.section = section;
  ctx.KeptLines.push_back(kept);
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

void ClassifyLine(RunContext& ctx, std::string_view line) {
  line = TrimTrailingBlanks(line);
  // See Note [block comments].
  const bool in_comment = ctx.Reader.BraceDepth > 0 || ctx.Reader.InDocComment;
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

void StartTemplate(RunContext& ctx) {
  ctx.KeptLines.clear();
  ctx.Instructions.clear();
  ctx.HideStack.Clear();
  ctx.Reader = {};
  ctx.LineNumber = 0;
  StartRoutineCheck(ctx);
}

bool ReadKernelTemplate(RunContext& ctx, std::string_view kernel_file, Error* err) {
  const auto fail = [&](std::string text) {
    *err = {std::move(text), std::string(kernel_file)};
    return false;
  };
  FileHandle file;
  if (ctx.host.OpenForReading(kernel_file, &file) != Host::OpenResult::kOpened) {
    return fail("Cannot open " + std::string(kernel_file));
  }
  ReadWithoutStreamBuffer(file.get());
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
  // Messages name the file as found and count its own lines, the marker's among them.
  ctx.Places.Template = NameShownInMessages(ctx, std::string(kernel_file));
  ctx.Places.MarkerLine = 0;
  while (!marker && reader->Next(&line)) {
    ++ctx.Places.MarkerLine;
    marker = HoldsMarker(line);
  }
  if (marker) {
    ctx.HideStack.Push(Level::kSpin);
    while (reader->Next(&line)) {
      ++ctx.LineNumber;
      ClassifyLine(ctx, line);
    }
  }
  if (reader->failed()) failed = true;
  if (marker && !failed) ReportOpenLevels(ctx);
  if (failed) return fail("Cannot open " + std::string(kernel_file));
  if (!marker) return fail("File " + std::string(kernel_file) + " is not a Kernel file");
  return true;
}

}  // namespace veltrix
