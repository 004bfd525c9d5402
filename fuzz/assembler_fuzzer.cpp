// assembler_fuzzer.cpp - fuzzes veltrix-as on LCC text in memory: reading, linking and writing
// the listing. An input holds a program file and a library file, split at a separator line.
// Whatever links must give a listing that veltrix's listing reader reads back to the same
// image bytes and to every opcode of the machine.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "as/link/link.h"
#include "as/listing/listing_writer.h"
#include "as/opcodes.h"
#include "as/parse/lcc_reader.h"
#include "base/numbers.h"
#include "fuzz_input.h"
#include "host/console.h"
#include "host/files.h"
#include "host/line_reader.h"
#include "host/line_writer.h"
#include "veltrix/listing/listing_image.h"
#include "veltrix/listing/source_listing.h"
#include "veltrix/run_context.h"

namespace {

constexpr std::string_view kLibrarySeparator = "\n=====LIBRARY=====\n";

// The image bytes of the program, from its statements: up to its last byte, since an
// alignment at the end (before a label that holds nothing) places no byte, and the listing
// shows none.
std::vector<uint8_t> ProgramImage(const veltrix::as::Program& program) {
  std::vector<uint8_t> image(program.size, 0);
  size_t end = 0;
  for (const veltrix::as::Unit& u : program.units) {
    for (const auto& list : u.segments) {
      for (const veltrix::as::Statement& st : list) {
        if (st.kind == veltrix::as::Statement::Kind::kAlign || st.bytes.empty()) continue;
        for (size_t i = 0; i < st.bytes.size(); ++i) image[st.address + i] = st.bytes[i];
        end = std::max<size_t>(end, st.address + st.bytes.size());
      }
    }
  }
  image.resize(end);
  return image;
}

// The image bytes as veltrix's listing reader keeps them.
std::vector<uint8_t> ListingImage(const veltrix::ListingImage& image) {
  std::vector<uint8_t> bytes;
  int32_t pc = 0;
  for (size_t i = 0; i < image.Lines.size(); ++i) {
    veltrix::ImageLineFields fields(image, i, pc);
    if (fields.address() > pc) bytes.resize(static_cast<size_t>(fields.address()), 0);
    pc = fields.address();
    for (size_t b = 0; b < fields.byte_count(); ++b) {
      bytes.resize(static_cast<size_t>(pc) + 1);
      bytes[static_cast<size_t>(pc++)] =
          static_cast<uint8_t>(veltrix::HexValue(fields.byte_field(b)));
    }
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t cut = text.find(kLibrarySeparator);
  const std::string_view program_text = text.substr(0, cut);
  const std::string_view library_text = cut == std::string_view::npos
                                            ? std::string_view()
                                            : text.substr(cut + kLibrarySeparator.size());
  std::vector<veltrix::as::Unit> inputs(1);
  std::vector<veltrix::as::Unit> libraries(1);
  veltrix::Error err;
  veltrix::LineReader program_lines(program_text);
  if (!veltrix::as::ReadUnit("p.asm", program_lines, {true, false}, &inputs[0], &err)) {
    FUZZ_CHECK(!err.text.empty());
    return 0;
  }
  veltrix::LineReader library_lines(library_text);
  if (!veltrix::as::ReadUnit("l.asm", library_lines, {true, true}, &libraries[0], &err)) {
    FUZZ_CHECK(!err.text.empty());
    return 0;
  }
  veltrix::as::Program program;
  if (!veltrix::as::LinkProgram(std::move(inputs), std::move(libraries), &program, &err)) {
    FUZZ_CHECK(!err.text.empty());
    return 0;
  }
  FUZZ_CHECK(program.size <= veltrix::as::kImageLimit);
  veltrix::LineWriter out;
  veltrix::as::WriteListing(program, "p.Lst", out);
  veltrix::Console console{veltrix::Console::Capture{}};
  veltrix::Host host(console);
  veltrix::RunContext ctx(host);
  veltrix::LineReader listing(out.text());
  veltrix::ReadSourceListing(ctx, listing);
  FUZZ_CHECK(ctx.ListingEndSeen);
  FUZZ_CHECK(ctx.MaxOpcode == veltrix::as::kLastOpcode);
  for (const veltrix::as::OpcodeName& op : veltrix::as::OpcodeNames()) {
    FUZZ_CHECK(!ctx.OpcodeNames[op.number].empty());
  }
  FUZZ_CHECK(ListingImage(ctx.Listing) == ProgramImage(program));
  return 0;
}
