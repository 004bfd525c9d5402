// map_messages.cpp - a compiler's messages about the program, turned to the lines they came from.

#include "veltrix/driver/map_messages.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>

#include "base/ascii.h"

namespace veltrix {
namespace {

// The longest number of a position; a longer run of digits is none.
constexpr size_t kMaxDigits = 18;
// The most bytes that reading a position right after the program's name looks at: "(" or ":",
// a line, ":" and a column of one digit more than kMaxDigits each, and the closing byte.
constexpr size_t kPositionBytes = 2 * (kMaxDigits + 1) + 3;
// What stands before a text that begins a line.
constexpr int kLineStart = -1;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A byte that may stand inside a file name next to the program's name: before the name it
// makes the match part of another name. A directory separator does not.
bool IsNameByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '-' ||
         c == '.' || u >= 0x80;
}

// Reads the digits of a number at text[*at]; none when there is none or it is too long to be
// a line. It looks at no more than kMaxDigits + 1 digits.
std::optional<int64_t> TakeNumber(std::string_view text, size_t* at) {
  size_t end = *at;
  while (end < text.size() && end - *at <= kMaxDigits && IsDigit(text[end])) ++end;
  if (end == *at || end - *at > kMaxDigits) return std::nullopt;
  int64_t value = 0;
  for (size_t i = *at; i < end; ++i) value = value * 10 + (text[i] - '0');
  *at = end;
  return value;
}

// A position right after the program's name: "(L)", "(L:C)", ":L:" or ":L:C:".
struct Position {
  size_t end = 0;  // just after it
  int64_t line = 0;
  std::optional<int64_t> column;
  bool parenthesised = false;
};

// The position at text[at]; it looks at no more than kPositionBytes bytes.
std::optional<Position> ReadPosition(std::string_view text, size_t at) {
  if (at >= text.size() || (text[at] != '(' && text[at] != ':')) return std::nullopt;
  Position pos;
  pos.parenthesised = text[at] == '(';
  const char close = pos.parenthesised ? ')' : ':';
  size_t i = at + 1;
  std::optional<int64_t> line = TakeNumber(text, &i);
  if (!line || i >= text.size()) return std::nullopt;
  pos.line = *line;
  if (text[i] == close) {
    pos.end = i + 1;
    // ":L:C:" is a column only with its closing ":"; else ":L:" stands alone.
    if (!pos.parenthesised) {
      size_t j = i + 1;
      std::optional<int64_t> column = TakeNumber(text, &j);
      if (column && j < text.size() && text[j] == ':') {
        pos.column = column;
        pos.end = j + 1;
      }
    }
    return pos;
  }
  if (!pos.parenthesised || text[i] != ':') return std::nullopt;
  ++i;
  std::optional<int64_t> column = TakeNumber(text, &i);
  if (!column || i >= text.size() || text[i] != ')') return std::nullopt;
  pos.column = column;
  pos.end = i + 1;
  return pos;
}

void AppendPosition(const Position& pos, const MappedLine& mapped, std::string* out) {
  *out += mapped.file;
  *out += pos.parenthesised ? '(' : ':';
  *out += std::to_string(mapped.line);
  if (pos.column) {
    *out += ':';
    *out += std::to_string(mapped.keeps_columns ? *pos.column : 1);
  }
  *out += pos.parenthesised ? ')' : ':';
}

// The first place of program in text from from on, without regard to ASCII letter case (the
// name a compiler prints may be that of a lower-case copy, hello.spin for hello.Spin).
size_t FindName(std::string_view text, std::string_view program, size_t from) {
  if (from > text.size()) return text.npos;
  auto same = [](char a, char b) { return UpperAsciiChar(a) == UpperAsciiChar(b); };
  auto it = std::search(text.begin() + from, text.end(), program.begin(), program.end(), same);
  return it == text.end() ? text.npos : static_cast<size_t>(it - text.begin());
}

// Maps text, which follows the byte before (kLineStart at the start of a line), onto out and
// returns how many of its bytes are done. With last the text runs to the end of its line and
// all of it is done. Otherwise a match whose position may run on into bytes still to come is
// left, with what follows it, for the next call, which gets the rest of the text first.
size_t MapText(const LineMap& map, std::string_view program, std::string_view text, int before,
               bool last, std::string* out) {
  size_t copied = 0;  // text up to here is in out
  size_t at = program.empty() ? text.npos : FindName(text, program, 0);
  // A match is decided when its position cannot run on into bytes still to come.
  while (at != text.npos && (last || at + program.size() + kPositionBytes <= text.size())) {
    const size_t after = at + program.size();
    const bool starts_name = at == 0
                                 ? before == kLineStart || !IsNameByte(static_cast<char>(before))
                                 : !IsNameByte(text[at - 1]);
    std::optional<Position> pos;
    if (starts_name) pos = ReadPosition(text, after);
    std::optional<MappedLine> mapped;
    if (pos) mapped = map.Find(pos->line);
    if (mapped) {
      out->append(text.substr(copied, at - copied));
      AppendPosition(*pos, *mapped, out);
      copied = pos->end;
      at = FindName(text, program, copied);
    } else {
      at = FindName(text, program, at + 1);
    }
  }
  size_t done = text.size();
  if (!last) {
    // A match may begin in the last bytes, short of the whole name; one that was found and
    // not decided begins at at. What the last match took is done.
    done = text.size() + 1 > program.size() ? text.size() + 1 - program.size() : 0;
    if (at != text.npos) done = std::min(done, at);
    done = std::max(done, copied);
  }
  out->append(text.substr(copied, done - copied));
  return done;
}

}  // namespace

std::string MapMessageLine(const LineMap& map, std::string_view program, std::string_view line) {
  std::string out;
  out.reserve(line.size() + 16);
  MapText(map, program, line, kLineStart, true, &out);
  return out;
}

bool MapMessages(const LineMap& map, std::string_view program, std::FILE* in, Console& console,
                 Error* err, size_t held) {
  std::string line;         // the part of the line being read that is not handed on yet
  int before = kLineStart;  // the byte before it
  std::string mapped;
  // Bytes are taken as they come, so a line goes on as soon as its end has arrived.
  for (;;) {
    const int c = std::getc(in);
    if (c != EOF) line += static_cast<char>(c);
    const bool last = c == EOF || c == '\n';
    if (!last && line.size() < held) continue;
    if (line.empty()) break;
    mapped.clear();
    const size_t done = MapText(map, program, line, before, last, &mapped);
    if (!mapped.empty() && !console.Pass(mapped)) return false;
    if (last) {
      before = kLineStart;
    } else if (done > 0) {
      before = static_cast<unsigned char>(line[done - 1]);
    }
    line.erase(0, done);
    if (c == EOF) break;
  }
  if (std::ferror(in)) {
    err->text = "cannot read standard input";
    return false;
  }
  return true;
}

bool ReadLineMap(Host& host, std::string_view map_file, LineMap* map, std::string* program,
                 Error* err) {
  err->file = std::string(map_file);
  // A map in another folder is looked up there as an input is here.
  const std::filesystem::path path = host.PathOf(map_file);
  const Host folder(path.parent_path(), host.console());
  const std::u8string leaf = path.filename().u8string();
  FileHandle file;
  std::string text;
  if (host.has_files() && folder.OpenForReading(std::string(leaf.begin(), leaf.end()), &file) ==
                              Host::OpenResult::kOpened) {
    char buffer[1 << 16];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
  }
  if (file == nullptr || std::ferror(file.get())) {
    err->text = "Cannot open " + std::string(map_file);
    return false;
  }
  if (!map->Parse(text, program)) {
    err->text = "Not a line map: " + std::string(map_file);
    return false;
  }
  return true;
}

int RunMapMessages(Host& host, std::string_view map_file, std::FILE* in) {
  Console& console = host.console();
  // Running out of memory ends the mode as it ends a build.
  try {
    LineMap map;
    std::string program;
    Error err;
    if (!ReadLineMap(host, map_file, &map, &program, &err)) {
      // On the screen as the other errors of the flags are, with the program's name.
      if (console.format() == MessageFormat::kPlain) {
        console.Screen("veltrix: " + err.text);
      } else {
        console.Report(Severity::kError, err.file, 0, err.text);
      }
      return 1;
    }
    console.Flush();
    if (MapMessages(map, program, in, console, &err)) return 0;
    if (!err.text.empty()) {
      if (console.format() == MessageFormat::kPlain) {
        console.Screen("veltrix: " + err.text);
      } else {
        console.Report(Severity::kError, {}, 0, err.text);
      }
    }
    return 1;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  console.Report(Severity::kError, {}, 0, "Out of memory", PlainChannel::kScreen);
  return 1;
}

}  // namespace veltrix
