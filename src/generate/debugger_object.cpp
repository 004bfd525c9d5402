// debugger_object.cpp - INSERT COGDEBUG: the object line of the kernel debugger.

#include <string>
#include <string_view>

#include "columns.h"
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
  // The object name in front of ":", which stands in column 17.
  out.Write("  debug");
  PadToColumn(kMnemonicColumn, out);
  out.Write(": \"");
  out.Write(name);
  out.WriteLine("\"");
}

}  // namespace veltrix
