// bytecode_version.cpp - INSERT BYTECODEVERSION: the bytecode version that the listing names.

#include <string_view>

#include "generate/generators.h"
#include "host/line_reader.h"
#include "listing/listing_line.h"

namespace veltrix {
namespace {
constexpr std::string_view kVersionKind = " VER ";
}  // namespace

// The first version line anywhere in the listing counts, also one behind the end line. A
// listing that can no longer be opened or read is the run's error (GeneratorError).
void WriteBytecodeVersion(RunContext& ctx, LineWriter& out) {
  const std::string name = ctx.SourceName + ".Lst";
  FileHandle file;
  if (ctx.host.OpenForReading(name, &file) != Host::OpenResult::kOpened) {
    ctx.GeneratorError = "Cannot open " + name;
    return;
  }
  LineReader reader(file.get());
  std::string_view line;
  while (reader.Next(&line)) {
    if (KindField(line) != kVersionKind) continue;
    out.Write("  return String( \"");
    out.Write(FirstByteField(line));
    out.WriteLine("\" )");
    return;
  }
  if (reader.failed()) ctx.GeneratorError = "Cannot open " + name;
}

}  // namespace veltrix
