// options.cpp - the option test and the number text used in messages and generated text.

#include "options.h"

namespace veltrix {

bool HasOption(const RunContext& ctx, std::string_view name) {
  const std::string& options = ctx.Options;
  size_t from = 0;
  for (;;) {
    size_t slash = options.find('/', from);
    if (slash == std::string::npos) return false;
    if (std::string_view(options).substr(slash + 1).starts_with(name)) return true;
    from = slash + 1;
  }
}

std::string NumberText(int32_t n) { return std::to_string(n); }

}  // namespace veltrix
