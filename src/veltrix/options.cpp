// options.cpp - the option test.

#include "veltrix/options.h"

namespace veltrix {

bool HasOption(const RunContext& ctx, std::string_view name) { return ctx.Options.Has(name); }

}  // namespace veltrix
