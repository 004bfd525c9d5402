// debugger_object.cpp - INSERT COGDEBUG: the object line of the kernel debugger.

#include <optional>
#include <string>
#include <string_view>

#include "host/files.h"
#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"
#include "veltrix/newest_version.h"

namespace veltrix {
namespace {
constexpr std::string_view kDebuggerBase = "Korvel_CogDebug";
constexpr std::string_view kDebuggerExtension = ".Spin";
}  // namespace

// The debugger object line, when a debugger object file is there: the newest numbered
// version of it, else the plain one. The object is named as its file is on disk, without the
// extension: the Spin compiler may look the name up in exact case.
void WriteDebuggerObject(const RunContext& ctx, ProgramWriter& out) {
  std::string name = FindNewestVersion(ctx.host, kDebuggerBase);
  if (name.empty()) return;
  const std::optional<std::string> file = ctx.host.FindFile(name + std::string(kDebuggerExtension));
  if (file && file->size() > kDebuggerExtension.size()) {
    name = file->substr(0, file->size() - kDebuggerExtension.size());
  }
  // The object name in front of ":", which stands in column 17.
  out.Write("  debug");
  PadToColumn(kMnemonicColumn, out);
  out.Write(": \"");
  out.Write(name);
  out.WriteLine("\"", kFromBlock);
}

}  // namespace veltrix
