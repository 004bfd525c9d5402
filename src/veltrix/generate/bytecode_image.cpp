// bytecode_image.cpp - INSERT LCCCODE: the bytecode of the listing as Spin byte data.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/listing_columns.h"
#include "base/numbers.h"
#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"
#include "veltrix/listing/listing_image.h"
#include "veltrix/messages.h"

namespace veltrix {
namespace {
constexpr std::string_view kFirstPrefix = "LccCode ";
constexpr std::string_view kLinePrefix = "        ";
constexpr std::string_view kFirstByte = "byte    $";
constexpr std::string_view kNextByte = ", $";
constexpr std::string_view kUsedMark = "*";
// The image lives in the 64 KiB address space of the chip: an address beyond it, or a gap
// that would reach beyond it, comes from a corrupt listing and is not filled.
constexpr int64_t kAddressLimit = 0x10000;
// The source text follows the comment's "' " and the address padded to 6 characters.
constexpr int kSourceColumn = kCommentColumn + 2 + 6;
constexpr size_t kFillerChunkBytes = 256;
constexpr std::string_view kZeroByte = ", $00";
constexpr std::string_view kSpaces = "                                ";

// Appends count zero bytes to the line being written, in chunks, so a gap of any size costs
// no more memory than one chunk.
void WriteZeroBytes(ProgramWriter& out, int64_t count) {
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
// alone; that padding is left out.
void WriteImageLine(ProgramWriter& out, std::string_view prefix, const ImageLineFields& fields,
                    LineSource from) {
  out.Write(prefix);
  for (size_t i = 0; i < fields.byte_count(); ++i) {
    out.Write(i == 0 ? kFirstByte : kNextByte);
    out.Write(fields.byte_field(i));
  }
  const auto comment_column = static_cast<size_t>(kCommentColumn);
  if (out.LineLength() > comment_column) out.EndLine(from);
  if (out.LineLength() < comment_column) PadToColumn(kCommentColumn, out);
  out.Write("' ");
  out.Write(fields.address_text());
  if (!fields.source().empty()) {
    PadToColumn(kSourceColumn, out);
    for (size_t n = fields.source_indent(); n > 0;) {
      const size_t spaces = std::min(n, kSpaces.size());
      out.Write(kSpaces.substr(0, spaces));
      n -= spaces;
    }
    out.Write(fields.source());
  }
  out.EndLine(from);
}

// Writes the image line of a code line that ImageLine keeps laid out: its address is pc, its
// bytes are numbers and they end before the comment's column, so the line is laid out in
// place in the writer's buffer, the source text too unless it is longer than the buffer.
// The same text as WriteImageLine writes; see Note [kept listing]. Every part before the
// source text has a fixed place or a fixed size: the head is cleared to spaces at once and
// each part is copied over it in fixed-size pieces, so no part takes a loop or a call of its
// own.
void WriteLaidOutLine(ProgramWriter& out, std::string_view prefix, const ImageLine& line,
                      std::string_view source, int32_t pc) {
  constexpr size_t kPrefixSize = 8;
  constexpr size_t kCommentAt = static_cast<size_t>(kCommentColumn);
  constexpr size_t kMostAddressDigits = 8;
  constexpr size_t kSourceAt = static_cast<size_t>(kSourceColumn);
  static_assert(kFirstPrefix.size() == kPrefixSize && kLinePrefix.size() == kPrefixSize);
  // The bytes end before the two spaces in front of the comment's column, and the eight
  // digits of an address of five or more begin there at the earliest.
  static_assert(listing::kAddressDigits == 4 &&
                kCommentAt + 2 + 5 - kMostAddressDigits >= kCommentAt - 2);
  static_assert(kPrefixSize + kFirstByte.size() + 2 +
                    (kImageLineBytes - 1) * (kNextByte.size() + 2) <=
                kCommentAt - 2);
  // The line up to its source text: the comment's "' ", the address and the spaces after it.
  constexpr size_t kMostHead = kCommentAt + 2 + kMostAddressDigits + 2;
  static_assert(kSourceAt < kMostHead);
  // An indent of up to kIndentPiece spaces is one fixed-size piece of spaces.
  constexpr size_t kIndentPiece = 16;
  const size_t source_room = std::max<size_t>(line.source_indent, kIndentPiece) + source.size();
  const bool source_fits = source_room <= LineWriter::kBufferSize - kMostHead;
  char* const begin = out.Reserve(kMostHead + (source_fits ? source_room : 0));
  std::memset(begin, ' ', kMostHead);
  std::memcpy(begin, prefix.data(), kPrefixSize);
  char* at = begin + kPrefixSize;
  if (line.byte_count > 0) {
    std::memcpy(at, kFirstByte.data(), kFirstByte.size());
    at += kFirstByte.size();
    std::memcpy(at, HexByte(line.bytes[0]).data(), 2);
    at += 2;
    for (size_t i = 1; i < line.byte_count; ++i) {
      std::memcpy(at, kNextByte.data(), kNextByte.size());
      std::memcpy(at + kNextByte.size(), HexByte(line.bytes[i]).data(), 2);
      at += kNextByte.size() + 2;
    }
  }
  // The comment's "' " and the address as the listing wrote it, at least four digits. A
  // longer one: all eight digits are copied to end where the address ends, and the two
  // spaces in front of the comment's column, with the "' ", are copied over the leading zeros.
  const auto address = static_cast<uint32_t>(pc);
  if (address <= 0xFFFFu) {
    std::memcpy(begin + kCommentAt, "' ", 2);
    std::memcpy(begin + kCommentAt + 2, HexByte(address >> 8).data(), 2);
    std::memcpy(begin + kCommentAt + 4, HexByte(address).data(), 2);
    at = begin + kCommentAt + 2 + listing::kAddressDigits;
  } else {
    const auto digits = (static_cast<size_t>(std::bit_width(address)) + 3) / 4;
    char hex[kMostAddressDigits];
    for (size_t i = 0; i < kMostAddressDigits / 2; ++i) {
      std::memcpy(hex + 2 * i, HexByte(address >> (24 - 8 * i)).data(), 2);
    }
    at = begin + kCommentAt + 2 + digits;
    std::memcpy(at - kMostAddressDigits, hex, kMostAddressDigits);
    std::memcpy(begin + kCommentAt - 2, "  ' ", 4);
  }
  if (!source.empty()) {
    // The source text at its column, or one space behind a longer address; the spaces are
    // there already.
    at = std::max(at + 1, begin + kSourceAt);
  }
  if (source_fits) {
    if (line.source_indent <= kIndentPiece) {
      std::memset(at, ' ', kIndentPiece);
    } else {
      std::memset(at, ' ', line.source_indent);
    }
    at += line.source_indent;
    if (!source.empty()) std::memcpy(at, source.data(), source.size());
    at += source.size();
    source = {};
  }
  out.Commit(at);
  if (!source.empty()) {
    out.WriteSpaces(line.source_indent);
    out.Write(source);
  }
  out.EndLine(FromListing(line.listing_line));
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
// an address that goes backwards or out of the address space, and a byte field that is not
// two hexadecimal digits, are reported on the console screen. The opcodes that the
// instruction lines use (see FirstUseLines) are marked as used in OpcodeNames, so tables
// written afterwards show "*".
void WriteBytecodeImage(RunContext& ctx, ProgramWriter& out) {
  std::string_view prefix = kFirstPrefix;
  int32_t pc = 0;  // the address of the next byte of the image
  for (size_t i = 0; i < ctx.Listing.Lines.size(); ++i) {
    const ImageLine& line = ctx.Listing.Lines[i];
    if (!line.whole_line) {
      // A laid-out line continues the bytes before it: no gap, no warning.
      WriteLaidOutLine(out, prefix, line, ctx.Listing.LineText(i), pc);
      prefix = kLinePrefix;
      pc = static_cast<int32_t>(static_cast<uint32_t>(pc) + line.byte_count);
      continue;
    }
    const ImageLineFields fields(ctx.Listing, i, pc);
    const int32_t address = fields.address();
    // A filler line comes from the code line it leads to.
    const LineSource from = FromListing(line.listing_line);
    if (address != pc) {
      out.Write(prefix);
      prefix = kLinePrefix;
      const int64_t gap = static_cast<int64_t>(address) - pc;
      // A gap into or past the end of the address space, or from a pc below 0 that a corrupt
      // address left, is not filled.
      if (pc > address) {
        ReportAtListing(ctx, Severity::kWarning, line.listing_line,
                        "Mismatch pc " + HexText(static_cast<uint32_t>(pc)) + " " + fields.line(),
                        PlainChannel::kScreen);
      } else if (address >= kAddressLimit || gap >= kAddressLimit) {
        ReportAtListing(ctx, Severity::kWarning, line.listing_line,
                        "Address out of range " + fields.line(), PlainChannel::kScreen);
      } else {
        WriteZeroBytes(out, gap);
      }
      out.EndLine(from);
      pc = address;
    }
    if (!fields.bytes_are_hex()) {
      ReportAtListing(ctx, Severity::kWarning, line.listing_line, "Bad byte field " + fields.line(),
                      PlainChannel::kScreen);
    }
    WriteImageLine(out, prefix, fields, from);
    prefix = kLinePrefix;
    pc = static_cast<int32_t>(static_cast<uint32_t>(pc) +
                              static_cast<uint32_t>(fields.byte_count()));
  }
  for (size_t n = 0; n < kOpcodeCount; ++n) {
    if (ctx.Listing.FirstUseLines[n] == 0) continue;
    if (ctx.OpcodeNames[n].empty()) ctx.UsedUnnamed[n] = true;
    ctx.OpcodeNames[n] = std::string(kUsedMark);
  }
  ReportOpcodes(ctx);
}

}  // namespace veltrix
