// options.h - the option test.

#pragma once

#include <string_view>

#include "veltrix/run_context.h"

namespace veltrix {

// True when "/" + name occurs anywhere in ctx.Options: a plain, case-sensitive substring
// search, so a longer option that begins with name counts too (/LOGALL satisfies LOG).
bool HasOption(const RunContext& ctx, std::string_view name);

}  // namespace veltrix
