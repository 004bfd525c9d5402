// map_messages.cpp - a compiler's messages about the program, turned to the lines they came from.

#include "veltrix/driver/map_messages.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace veltrix {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A byte that may stand inside a file name next to the program's name: before the name it
// makes the match part of another name. A directory separator does not.
bool IsNameByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '-' ||
         c == '.' || u >= 0x80;
}

// Reads the digits of a number at text[*at]; none when there is none or it is too long to be
// a line.
std::optional<int64_t> TakeNumber(std::string_view text, size_t* at) {
  constexpr size_t kMaxDigits = 18;
  size_t end = *at;
  while (end < text.size() && IsDigit(text[end])) ++end;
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

}  // namespace

std::string MapMessageLine(const LineMap& map, std::string_view program, std::string_view line) {
  std::string out;
  out.reserve(line.size() + 16);
  size_t copied = 0;  // line up to here is in out
  size_t at = program.empty() ? line.npos : line.find(program);
  while (at != line.npos) {
    const size_t after = at + program.size();
    std::optional<Position> pos;
    if (at == 0 || !IsNameByte(line[at - 1])) pos = ReadPosition(line, after);
    std::optional<MappedLine> mapped;
    if (pos) mapped = map.Find(pos->line);
    if (mapped) {
      out.append(line.substr(copied, at - copied));
      AppendPosition(*pos, *mapped, &out);
      copied = pos->end;
      at = line.find(program, copied);
    } else {
      at = line.find(program, at + 1);
    }
  }
  out.append(line.substr(copied));
  return out;
}

bool MapMessages(const LineMap& map, std::string_view program, std::FILE* in, std::FILE* out) {
  std::string line;
  bool ok = true;
  // Bytes are taken as they come, so a line goes on as soon as its end has arrived.
  for (;;) {
    const int c = std::getc(in);
    if (c == EOF || c == '\n') {
      if (c == EOF && line.empty()) break;
      bool cr = !line.empty() && line.back() == '\r';
      if (cr) line.pop_back();
      std::string mapped = MapMessageLine(map, program, line);
      if (cr) mapped += '\r';
      if (c == '\n') mapped += '\n';
      if (std::fwrite(mapped.data(), 1, mapped.size(), out) != mapped.size() ||
          std::fflush(out) != 0) {
        ok = false;
      }
      line.clear();
      if (c == EOF) break;
      continue;
    }
    line += static_cast<char>(c);
  }
  return ok;
}

int RunMapMessages(Host& host, std::string_view map_file, std::FILE* in, std::FILE* out) {
  Console& console = host.console();
  const std::filesystem::path path = host.PathOf(map_file);
  std::error_code ec;
  std::ifstream file;
  if (!std::filesystem::is_directory(path, ec)) file.open(path, std::ios::binary);
  std::stringstream text;
  if (file.is_open()) text << file.rdbuf();
  if (!file.is_open() || file.bad()) {
    console.Screen("Cannot open " + std::string(map_file));
    return 1;
  }
  LineMap map;
  std::string program;
  if (!map.Parse(text.str(), &program)) {
    console.Screen("Not a line map: " + std::string(map_file));
    return 1;
  }
  console.Flush();
  return MapMessages(map, program, in, out) ? 0 : 1;
}

}  // namespace veltrix
