// bytecode_image.cpp - INSERT LCCCODE: the bytecode of the listing as Spin byte data.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "columns.h"
#include "generate/generators.h"
#include "map_lines.h"
#include "messages.h"
#include "numbers.h"

namespace veltrix {
namespace {
constexpr std::string_view kFirstPrefix = "LccCode ";
constexpr std::string_view kLinePrefix = "        ";
constexpr std::string_view kFirstByte = "byte    $";
constexpr std::string_view kNextByte = ", $";
constexpr std::string_view kUsedMark = "*";
constexpr size_t kByteFieldStep = 3;
// The source text follows the comment's "' " and the address padded to 6 characters.
constexpr int kSourceColumn = kCommentColumn + 2 + 6;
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
void WriteImageLine(const RunContext& ctx, LineWriter& out, std::string_view prefix,
                    const ImageLine& line, std::array<bool, kOpcodeCount>* used) {
  const std::string_view bytes = ctx.Listing.Texts.Get(line.bytes());
  const std::string_view source = ctx.Listing.Texts.Get(line.source());
  out.Write(prefix);
  const size_t fields = (bytes.size() + kByteFieldStep - 1) / kByteFieldStep;
  for (size_t i = 0; i < fields; ++i) {
    out.Write(i == 0 ? kFirstByte : kNextByte);
    out.Write(bytes.substr(i * kByteFieldStep, 2));
  }
  if (used != nullptr && fields > 0)
    (*used)[static_cast<size_t>(HexValue(bytes.substr(0, 2)) & 0xFF)] = true;
  const auto comment_column = static_cast<size_t>(kCommentColumn);
  if (out.LineLength() > comment_column) out.EndLine();
  if (out.LineLength() < comment_column) PadToColumn(kCommentColumn, out);
  out.Write("' ");
  out.Write(ctx.Listing.Texts.Get(line.address()));
  if (!source.empty()) {
    PadToColumn(kSourceColumn, out);
    out.Write(source);
  }
  out.EndLine();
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
    if (ctx.UsedUnnamed[index]) {
      // The machine has no routine for a number the bytecode uses.
      ReportAtListing(ctx, Severity::kWarning, ctx.Listing.FirstUseLines[index],
                      "Missing Opcode $" + number);
    } else if (listed && name.empty()) {
      // A hole in the jump table: it jumps to Crash, and nothing jumps there.
      ReportAtListing(ctx, Severity::kNote, 0, "Missing Opcode $" + number);
    } else if (listed && name != kUsedMark) {
      ReportAtListing(ctx, Severity::kNote, ctx.OpcodeLines[index],
                      "Unused  Opcode $" + number + " " + name);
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
  for (const ImageLine& line : ctx.Listing.Lines) {
    // A filler line comes from the code line it leads to.
    MapListingLine(ctx, out, line.listing_line);
    if (line.warning_size > 0 || line.zeros > 0) {
      out.Write(prefix);
      prefix = kLinePrefix;
      if (line.warning_size > 0) {
        ReportAtListing(ctx, Severity::kWarning, line.listing_line,
                        ctx.Listing.Texts.Get(line.warning()), PlainChannel::kScreen);
      } else {
        WriteZeroBytes(out, line.zeros);
      }
      out.EndLine();
    }
    WriteImageLine(ctx, out, prefix, line, line.marks_opcode ? &used : nullptr);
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
