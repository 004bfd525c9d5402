// listing_reader_fuzzer.cpp - fuzzes the line reader and the source listing reader on a text
// in memory, and the generators that write tables from what the reader filled in.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_input.h"
#include "host/console.h"
#include "host/files.h"
#include "host/line_reader.h"
#include "host/line_writer.h"
#include "veltrix/generate/generators.h"
#include "veltrix/listing/source_listing.h"
#include "veltrix/options.h"
#include "veltrix/run_context.h"

namespace {

// Every line the reader yields lies inside the text and holds no line end.
void CheckLines(std::string_view text) {
  veltrix::LineReader reader(text);
  std::string_view line;
  size_t total = 0;
  while (reader.Next(&line)) {
    FUZZ_CHECK(line.find('\r') == std::string_view::npos &&
               line.find('\n') == std::string_view::npos);
    FUZZ_CHECK(line.data() >= text.data() &&
               line.data() + line.size() <= text.data() + text.size());
    total += line.size();
  }
  FUZZ_CHECK(total <= text.size());
  FUZZ_CHECK(!reader.failed());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckLines(text);

  veltrix::Console console{veltrix::Console::Capture{}};
  veltrix::Host host({}, console);
  veltrix::RunContext ctx(host);
  ctx.SourceName = "prog";
  // Half of the inputs are read in batch mode, which appends the listing's flags.
  if (size > 0 && (data[0] & 1) != 0) ctx.Options = "/BATCH";
  veltrix::LineReader reader(text);
  veltrix::ReadSourceListing(ctx, reader);

  FUZZ_CHECK(ctx.MaxOpcode >= 0 && ctx.MaxOpcode <= 255);
  FUZZ_CHECK(ctx.MaxOpcode == 0 || !ctx.OpcodeNames[static_cast<size_t>(ctx.MaxOpcode)].empty());
  for (int n = ctx.MaxOpcode + 1; n < 256; ++n) {
    FUZZ_CHECK(ctx.OpcodeNames[static_cast<size_t>(n)].empty());
  }
  for (const std::string& name : ctx.OpcodeNames) FUZZ_CHECK(name.find(' ') == std::string::npos);
  for (const veltrix::CodeLine& line : ctx.CodeLines) {
    FUZZ_CHECK(line.size == 1 || line.size == 2 || line.size == 4);
    FUZZ_CHECK(ctx.Text(line.label).size() <= size);
  }
  // The reader's only messages are whole warning lines (a line that ends the image before
  // code lines that follow it, a shifted byte field).
  FUZZ_CHECK(console.err().empty());
  FUZZ_CHECK(veltrix::fuzz::IsCrLfLines(console.out()));

  // The table generators read only what the reader filled in.
  veltrix::ProgramWriter out;
  veltrix::WriteOpcodeValues(ctx, out);
  veltrix::WriteOpcodeTable(ctx, out);
  veltrix::WriteOpcodeNames(ctx, out);
  veltrix::WriteVariableNames(ctx, out);
  FUZZ_CHECK(veltrix::fuzz::IsCrLfLines(out.text()));
  return 0;
}
