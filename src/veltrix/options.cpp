// options.cpp - the option test.

#include "veltrix/options.h"

namespace veltrix {
namespace {
// From this length of the options on, the index answers the option tests.
constexpr size_t kOptionIndexFrom = 4096;
}  // namespace

bool HasOption(const RunContext& ctx, std::string_view name) {
  const std::string_view options = ctx.Options;
  if (name.empty()) return options.find('/') != std::string_view::npos;
  // Long options are looked up in their index (see Note [option index]); short ones, which
  // is nearly every run, are scanned.
  if (options.size() >= kOptionIndexFrom) return ctx.OptionsIndex.Contains(options, '/', name);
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
