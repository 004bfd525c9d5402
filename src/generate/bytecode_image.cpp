// bytecode_image.cpp - INSERT LCCCODE: the bytecode of the listing as Spin byte data.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "columns.h"
#include "generate/generators.h"
#include "listing/listing_line.h"
#include "listing_image.h"

namespace veltrix {
namespace {
constexpr std::string_view kFirstPrefix = "LccCode ";
constexpr std::string_view kLinePrefix = "        ";
constexpr std::string_view kFirstByte = "byte    $";
constexpr std::string_view kNextByte = ", $";
constexpr std::string_view kUsedMark = "*";
constexpr size_t kByteFieldStep = 3;
constexpr int kAddressWidth = 6;
constexpr size_t kFillerChunkBytes = 256;
constexpr std::string_view kZeroByte = ", $00";

// Appends count zero bytes to the line being written, in chunks, so a gap of any size costs
// no more memory than one chunk.
void WriteZeroBytes(LineWriter& out, int64_t count) {
  static const std::string kChunk = [] {
    std::string chunk;
    for (size_t i = 0; i < kFillerChunkBytes; ++i) chunk += kZeroByte;
    return chunk;
  }();
  if (count <= 0) return;
  out.Write("byte    $00");
  --count;
  while (count > 0) {
    int64_t bytes = std::min<int64_t>(count, kFillerChunkBytes);
    out.Write(std::string_view(kChunk).substr(0, static_cast<size_t>(bytes) * kZeroByte.size()));
    count -= bytes;
  }
}

// Writes the image line of one code line: prefix, then each of its bytes, then the comment:
// the address padded to 6 characters, then the source text. The comment begins in column 49,
// on a line of its own when the bytes already reach past column 48. The listing line had no
// trailing spaces, so the comment ends in a space only where the padded address stands
// alone; that padding is left out. With used, marks the first byte as an opcode met.
void WriteImageLine(LineWriter& out, std::string_view prefix, const ImageRecord& record,
                    std::array<bool, kOpcodeCount>* used) {
  char digits[8];
  const std::string_view address = record.address_digits > 0
                                       ? AddressDigits(record.pc, record.address_digits, digits)
                                       : record.address;
  const size_t fields = record.packed ? record.bytes.size()
                                      : (record.bytes.size() + kByteFieldStep - 1) / kByteFieldStep;
  // Each byte takes 5 characters, the address and the source text once.
  const size_t room = 5 * fields + address.size() + record.source.size() + 128;
  WriteLaidOutLines(out, room, [&](LineBuilder& b) {
    b.Write(prefix);
    // Every text written here has a size known in advance, so each copy is a move or two.
    if (fields > 0) b.Write(kFirstByte);
    for (size_t i = 0; i < fields; ++i) {
      if (i > 0) b.Write(kNextByte);
      if (record.packed) {
        b.Write(
            std::string_view(&kUpperHexPairs[2 * static_cast<unsigned char>(record.bytes[i])], 2));
      } else {
        b.Write(record.bytes.substr(i * kByteFieldStep, 2));
      }
    }
    if (used != nullptr && fields > 0) (*used)[static_cast<size_t>(record.first_byte)] = true;
    const size_t comment_column = static_cast<size_t>(kCommentColumn);
    if (b.LineLength() > comment_column) b.EndLine();
    b.WriteSpaces(comment_column - b.LineLength());
    b.Write("' ");
    b.Write(address);
    if (!record.source.empty()) {
      const size_t width = static_cast<size_t>(kAddressWidth);
      b.WriteSpaces(address.size() < width ? width - address.size() : 1);
      b.Write(record.source);
    }
    b.EndLine();
  });
}

// Names, in rising order from $C0, the numbers without a name (up to MaxOpcode every one,
// above it those that an image used: the machine has no routine for them) and the named
// ones that no image used.
void ReportOpcodes(const RunContext& ctx) {
  for (int32_t n = kFirstDispatch; n <= kLastOpcode; ++n) {
    const size_t index = static_cast<size_t>(n);
    const std::string& name = ctx.OpcodeNames[index];
    const bool listed = n <= ctx.MaxOpcode;
    std::string number(HexByte(static_cast<uint32_t>(n)));
    if (ctx.UsedUnnamed[index] || (listed && name.empty())) {
      ctx.host.console().Line("Missing Opcode $" + number);
    } else if (listed && name != kUsedMark) {
      ctx.host.console().Line("Unused  Opcode $" + number + " " + name);
    }
  }
}
}  // namespace

// Writes the image kept from the listing's reading (see Note [kept listing]). Every code line
// becomes one image line; a gap before a code line becomes a filler line of zero bytes, and
// an address that goes backwards is reported on the console screen. The first byte of each
// instruction line (not a data line) is an opcode, marked as used in OpcodeNames, so tables
// written afterwards show "*".
void WriteBytecodeImage(RunContext& ctx, LineWriter& out) {
  std::string_view prefix = kFirstPrefix;
  std::array<bool, kOpcodeCount> used{};  // opcodes met so far; marked in OpcodeNames at the end
  ListingImage::Reader reader(ctx.Listing);
  ImageRecord record;
  while (reader.Next(&record)) {
    if (record.before != ImageRecord::Before::kNothing) {
      out.Write(prefix);
      prefix = kLinePrefix;
      if (record.before == ImageRecord::Before::kScreen) {
        ctx.host.console().Screen(record.screen);
      } else {
        WriteZeroBytes(out, record.zeros);
      }
      out.EndLine();
    }
    WriteImageLine(out, prefix, record, record.marks_opcode ? &used : nullptr);
    prefix = kLinePrefix;
  }
  for (size_t n = 0; n < used.size(); ++n) {
    if (!used[n]) continue;
    if (ctx.OpcodeNames[n].empty()) ctx.UsedUnnamed[n] = true;
    ctx.OpcodeNames[n] = std::string(kUsedMark);
  }
  ReportOpcodes(ctx);
}

}  // namespace veltrix
