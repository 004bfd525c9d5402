// line_map.cpp - where each line of the output program came from, and the map file that says it.

#include "veltrix/line_map.h"

#include <algorithm>
#include <charconv>

namespace veltrix {
namespace {

constexpr std::string_view kFileWord = "FILE ";
constexpr std::string_view kKeepColumns = "keep";
constexpr std::string_view kColumnOne = "1";

bool HoldsLineEnd(std::string_view name) { return name.find_first_of("\r\n") != name.npos; }

// The next line of text from *at, without its LF or CR LF; false at the end.
bool NextLine(std::string_view text, size_t* at, std::string_view* line) {
  if (*at >= text.size()) return false;
  size_t end = text.find('\n', *at);
  if (end == text.npos) end = text.size();
  *line = text.substr(*at, end - *at);
  if (line->ends_with('\r')) line->remove_suffix(1);
  *at = end + 1;
  return true;
}

// Reads a decimal number of at least one digit from the front of *text, and the space after it.
bool TakeNumber(std::string_view* text, int64_t* value) {
  if (text->empty() || text->front() < '0' || text->front() > '9') return false;
  const char* begin = text->data();
  auto [ptr, ec] = std::from_chars(begin, begin + text->size(), *value);
  if (ec != std::errc()) return false;
  text->remove_prefix(static_cast<size_t>(ptr - begin));
  if (text->empty() || text->front() != ' ') return false;
  text->remove_prefix(1);
  return true;
}

}  // namespace

int32_t LineMap::AddFile(std::string name) {
  files_.push_back(std::move(name));
  return static_cast<int32_t>(files_.size() - 1);
}

void LineMap::CloseOrigin(int64_t end) {
  if (open_first_ == 0 || end <= open_first_) return;
  const int64_t count = end - open_first_;
  if (!runs_.empty()) {
    LineRun& last = runs_.back();
    const bool same_kind = last.file == open_.file && last.keeps_columns == open_.keeps_columns;
    // One more line of the next line: a step of 1. More lines of the same line: a step of 0.
    if (same_kind && count == 1 && (last.step == 1 || last.count == 1) &&
        open_.line == last.line + last.count) {
      last.step = 1;
      ++last.count;
      return;
    }
    if (same_kind && (last.step == 0 || last.count == 1) && open_.line == last.line) {
      last.step = 0;
      last.count += count;
      return;
    }
  }
  runs_.push_back({open_first_, count, open_.file, open_.line, 0, open_.keeps_columns});
}

void LineMap::SetOrigin(int64_t first, LineOrigin origin) {
  CloseOrigin(first);
  open_ = origin;
  open_first_ = first;
}

void LineMap::Finish(int64_t last) {
  CloseOrigin(last + 1);
  open_first_ = 0;
}

std::string LineMap::Text(std::string_view program) const {
  if (HoldsLineEnd(program) || std::any_of(files_.begin(), files_.end(), HoldsLineEnd)) return {};
  std::string text;
  text.reserve(64 + runs_.size() * 24);
  text += kLineMapHeader;
  text += program;
  text += "\r\n";
  for (size_t i = 0; i < files_.size(); ++i) {
    text += kFileWord;
    text += std::to_string(i + 1);
    text += ' ';
    text += files_[i];
    text += "\r\n";
  }
  for (const LineRun& run : runs_) {
    const int64_t fields[] = {run.first, run.count, run.file + 1, run.line, run.step};
    for (int64_t field : fields) {
      text += std::to_string(field);
      text += ' ';
    }
    text += run.keeps_columns ? kKeepColumns : kColumnOne;
    text += "\r\n";
  }
  return text;
}

bool LineMap::Parse(std::string_view text, std::string* program) {
  files_.clear();
  runs_.clear();
  open_first_ = 0;
  size_t at = 0;
  std::string_view line;
  if (!NextLine(text, &at, &line) || !line.starts_with(kLineMapHeader)) return false;
  *program = std::string(line.substr(kLineMapHeader.size()));
  if (program->empty()) return false;
  int64_t next_first = 1;
  while (NextLine(text, &at, &line)) {
    if (line.empty()) continue;
    if (line.starts_with(kFileWord)) {
      line.remove_prefix(kFileWord.size());
      int64_t number = 0;
      if (!runs_.empty() || !TakeNumber(&line, &number) ||
          number != static_cast<int64_t>(files_.size()) + 1 || line.empty()) {
        return false;
      }
      files_.emplace_back(line);
      continue;
    }
    LineRun run;
    int64_t file = 0;
    int64_t step = 0;
    if (!TakeNumber(&line, &run.first) || !TakeNumber(&line, &run.count) ||
        !TakeNumber(&line, &file) || !TakeNumber(&line, &run.line) || !TakeNumber(&line, &step)) {
      return false;
    }
    if (run.first != next_first || run.count < 1 || file < 1 ||
        file > static_cast<int64_t>(files_.size()) || run.line < 1 || (step != 0 && step != 1)) {
      return false;
    }
    if (line == kKeepColumns) {
      run.keeps_columns = true;
    } else if (line != kColumnOne) {
      return false;
    }
    run.file = static_cast<int32_t>(file - 1);
    run.step = static_cast<int32_t>(step);
    next_first = run.first + run.count;
    runs_.push_back(run);
  }
  return true;
}

std::optional<MappedLine> LineMap::Find(int64_t line) const {
  auto after = std::upper_bound(runs_.begin(), runs_.end(), line,
                                [](int64_t l, const LineRun& run) { return l < run.first; });
  if (after == runs_.begin()) return std::nullopt;
  const LineRun& run = *(after - 1);
  if (line >= run.first + run.count) return std::nullopt;
  return MappedLine{files_[static_cast<size_t>(run.file)], run.line + run.step * (line - run.first),
                    run.keeps_columns};
}

}  // namespace veltrix
