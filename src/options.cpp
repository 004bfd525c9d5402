// options.cpp - the option test.

#include "options.h"

namespace veltrix {

bool HasOption(const RunContext& ctx, std::string_view name) {
  const std::string_view options = ctx.Options;
  if (name.empty()) return options.find('/') != std::string_view::npos;
  // Every directive asks, and the options are few and short: one pass looks for a "/" that
  // the name's first character follows, and only there compares the rest.
  for (size_t i = 0; i + name.size() < options.size(); ++i) {
    if (options[i] == '/' && options[i + 1] == name[0] && options.substr(i + 1).starts_with(name)) {
      return true;
    }
  }
  return false;
}

}  // namespace veltrix
