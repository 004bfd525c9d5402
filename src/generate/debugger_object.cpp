// debugger_object.cpp - INSERT COGDEBUG: the object line of the kernel debugger.

#include <string>
#include <string_view>

#include "generate/generators.h"
#include "host/files.h"

namespace veltrix {
namespace {
constexpr std::string_view kDebuggerBase = "Korvel_CogDebug";
}  // namespace

// The debugger object line, when a debugger object file is there: the newest numbered
// version of it, else the plain one.
void WriteDebuggerObject(const RunContext& ctx, LineWriter& out) {
  std::string name = FindNewestVersion(ctx.host, kDebuggerBase);
  if (name.empty()) return;
  out.WriteLine("  debug         : \"" + name + "\"");
}

}  // namespace veltrix
