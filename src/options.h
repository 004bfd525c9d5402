// options.h - the option test and the number text used in messages and generated text.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_context.h"

namespace veltrix {

// True when "/" + name occurs anywhere in ctx.Options: a plain, case-sensitive substring
// search, so a longer option that begins with name counts too (/LOGALL satisfies LOG).
bool HasOption(const RunContext& ctx, std::string_view name);

// Decimal digits of n, "-" in front of a negative number, never a blank.
std::string NumberText(int32_t n);

}  // namespace veltrix
