// option_text.cpp - the options of a run, with the index that answers their tests.

#include "veltrix/option_text.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace veltrix {
namespace {
// From this length of the options on, the index answers the option tests.
constexpr size_t kOptionIndexFrom = 4096;
}  // namespace

OptionText& OptionText::operator=(std::string text) {
  text_ = std::move(text);
  index_ = OptionIndex();
  return *this;
}

bool OptionText::Has(std::string_view name) const {
  const bool found = Find(name);
  if (found && !unused_.empty()) Forget(name);
  return found;
}

void OptionText::WatchEntries() {
  unused_.clear();
  size_t entry = text_.find('/');
  size_t place = 0;
  while (entry != std::string::npos) {
    const size_t next = text_.find('/', entry + 1);
    const std::string text =
        text_.substr(entry, next == std::string::npos ? std::string::npos : next - entry);
    // A bare "/" is no option.
    if (text.size() > 1) unused_.emplace(text, place++);
    entry = next;
  }
}

void OptionText::Forget(std::string_view name) const {
  // The entries that begin with "/" + name sort together, from "/" + name on. A name that
  // holds a "/" spans entries; its first entry is the one it names.
  std::string key = "/";
  key += name.substr(0, name.find('/'));
  // A test of no name looks at no entry.
  if (key.size() == 1) return;
  auto it = unused_.lower_bound(key);
  while (it != unused_.end() && it->first.starts_with(key)) it = unused_.erase(it);
}

std::vector<std::string> OptionText::Unused() const {
  std::vector<std::pair<size_t, std::string>> by_place;
  for (const auto& [text, place] : unused_) by_place.emplace_back(place, text);
  std::sort(by_place.begin(), by_place.end());
  std::vector<std::string> unused;
  for (auto& [place, text] : by_place) unused.push_back(std::move(text));
  return unused;
}

bool OptionText::Find(std::string_view name) const {
  const std::string_view options = text_;
  if (name.empty()) return options.find('/') != std::string_view::npos;
  // Long options are looked up in their index (see Note [option index]); short ones, which
  // is nearly every run, are scanned.
  if (options.size() >= kOptionIndexFrom) return index_.Contains(options, '/', name);
  // Every directive asks, and the options are few and short: one pass looks for a "/" that
  // the name's first character follows, and only there compares the rest.
  for (size_t i = 0; i + name.size() < options.size(); ++i) {
    if (options[i] == '/' && options[i + 1] == name[0] && options.substr(i + 1).starts_with(name)) {
      return true;
    }
  }
  return false;
}

void PrintTo(const OptionText& options, std::ostream* out) { *out << '"' << options.text() << '"'; }

}  // namespace veltrix
