// option_text.cpp - the options of a run, with the index that answers their tests.

#include "veltrix/option_text.h"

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
