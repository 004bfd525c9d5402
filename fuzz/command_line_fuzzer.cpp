// command_line_fuzzer.cpp - fuzzes the command-line parser, the removal of ignored options,
// the option test and the help screen.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "fuzz_dir.h"
#include "fuzz_input.h"
#include "host/console.h"
#include "host/files.h"
#include "veltrix/driver/command_line.h"
#include "veltrix/driver/kernel_choice.h"
#include "veltrix/driver/run.h"
#include "veltrix/options.h"
#include "veltrix/run_context.h"

namespace {

bool HasLowerAscii(std::string_view text) {
  for (char c : text) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  veltrix::Console console{veltrix::Console::Capture{}};
  // The kernel choice looks for files: an empty directory keeps that cheap.
  veltrix::Host host(veltrix::fuzz::ScratchDir(), console);
  veltrix::RunContext ctx(host);
  veltrix::ParseCommandLine(ctx, text);

  // The source name is never empty; the options are empty or "/" entries, upper case and
  // without spaces, and no longer than the command line.
  FUZZ_CHECK(!ctx.SourceName.empty());
  const std::string& options = ctx.Options;
  FUZZ_CHECK(options.empty() || options[0] == '/');
  FUZZ_CHECK(options.find(' ') == std::string::npos);
  FUZZ_CHECK(!HasLowerAscii(options));
  FUZZ_CHECK(options.size() <= size);
  FUZZ_CHECK(ctx.SourceName.size() <= std::max<size_t>(size, 8));

  for (std::string_view name : {"NORAM", "KERNEL.SPIN", "ALIGN"}) {
    std::string before = ctx.Options;
    veltrix::RemoveOption(ctx, name);
    FUZZ_CHECK(!veltrix::HasOption(ctx, name));
    const std::string& after = ctx.Options;
    FUZZ_CHECK(after.size() <= before.size());
    FUZZ_CHECK(after.empty() || after[0] == '/');
  }
  std::string kernel_name;
  veltrix::Error err;
  if (veltrix::ChooseKernel(ctx, &kernel_name, &err)) {
    FUZZ_CHECK(!kernel_name.empty());
  } else {
    FUZZ_CHECK(!err.text.empty());
  }
  if (veltrix::HasOption(ctx, "?")) veltrix::PrintHelp(ctx);
  FUZZ_CHECK(veltrix::NumberText(static_cast<int32_t>(size)) == std::to_string(size));
  FUZZ_CHECK(veltrix::fuzz::EndsWithCrLf(console.out()));
  return 0;
}
