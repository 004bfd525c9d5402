// bytecode_image.cpp - INSERT LCCCODE: the bytecode of the listing as Spin byte data.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ascii.h"
#include "columns.h"
#include "generate/generators.h"
#include "host/line_reader.h"
#include "listing/listing_line.h"

namespace veltrix {
namespace {
constexpr std::string_view kFirstPrefix = "LccCode ";
constexpr std::string_view kLinePrefix = "        ";
constexpr std::string_view kFirstByte = "byte    $";
constexpr std::string_view kNextByte = ", $";
constexpr std::string_view kUsedMark = "*";
constexpr size_t kShortestCodeLine = 10;
constexpr size_t kFirstByteColumn = 9;
constexpr size_t kByteFieldStep = 3;
constexpr int kAddressWidth = 6;
// The image lives in the 64 KiB address space of the chip: a gap that would reach beyond it
// comes from a corrupt address and is not filled.
constexpr int64_t kAddressLimit = 0x10000;
constexpr size_t kFillerChunkBytes = 256;
constexpr std::string_view kZeroByte = ", $00";

int32_t NextAddress(int32_t pc) { return static_cast<int32_t>(static_cast<uint32_t>(pc) + 1u); }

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

// Writes the image line of one code line: prefix, then each byte of the line's byte fields
// (columns 9 and 10, 12 and 13, ... up to the first field that begins with a space), then the
// comment: the address padded to 6 characters, then the source text. The comment begins in
// column 49, on a line of its own when the bytes already reach past column 48. The listing
// line has no trailing spaces, so the comment ends in a space only where the padded address
// stands alone; that padding is left out. Counts pc on for each byte; with used, marks the
// first byte as an opcode met.
void WriteImageLine(LineWriter& out, std::string_view prefix, std::string_view line,
                    std::string_view address, std::array<bool, kOpcodeCount>* used, int32_t* pc) {
  // The bytes take less than twice the line, the address and the source text once.
  const size_t room = 3 * line.size() + 128;
  WriteLaidOutLines(out, room, [&](LineBuilder& b) {
    b.Write(prefix);
    for (size_t column = kFirstByteColumn; column <= line.size() && line[column - 1] != ' ';
         column += kByteFieldStep) {
      std::string_view field = Columns(line, column, column + 1);
      if (column == kFirstByteColumn) {
        if (used != nullptr) (*used)[static_cast<size_t>(HexValue(field) & 0xFF)] = true;
        b.Write(kFirstByte);
      } else {
        b.Write(kNextByte);
      }
      b.Write(field);
      *pc = NextAddress(*pc);
    }
    const size_t comment_column = static_cast<size_t>(kCommentColumn);
    if (b.LineLength() > comment_column) b.EndLine();
    b.WriteSpaces(comment_column - b.LineLength());
    b.Write("' ");
    b.Write(address);
    std::string_view source = SourceText(line);
    if (!source.empty()) {
      const size_t width = static_cast<size_t>(kAddressWidth);
      b.WriteSpaces(address.size() < width ? width - address.size() : 1);
      b.Write(source);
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

// Reads the listing again from the start. Every code line becomes one image line; a gap
// before a code line becomes a filler line of zero bytes, and an address that goes backwards
// is reported on the console screen. The first byte of each instruction line (not a data
// line) is an opcode, marked as used in OpcodeNames, so tables written afterwards show "*".
// A listing that can no longer be opened or read is the run's error (GeneratorError), and
// then no opcode is reported.
void WriteBytecodeImage(RunContext& ctx, LineWriter& out) {
  const std::string name = ctx.SourceName + ".Lst";
  FileHandle file;
  if (ctx.host.OpenForReading(name, &file) != Host::OpenResult::kOpened) {
    ctx.GeneratorError = "Cannot open " + name;
    return;
  }
  {
    LineReader reader(file.get());
    std::string_view prefix = kFirstPrefix;
    int32_t pc = 0;
    std::array<bool, kOpcodeCount> used{};  // opcodes met so far; marked in OpcodeNames at the end
    std::string_view raw;
    while (reader.Next(&raw)) {
      std::string_view line = TrimTrailingSpaces(raw);
      if (line.size() < kShortestCodeLine || line[0] == ' ') continue;
      if (!IsUpperHexDigit(line[0])) break;  // the code part has ended
      size_t space = line.find(' ');
      if (space == std::string_view::npos) continue;
      std::string_view address_text = line.substr(0, space);
      int32_t address = HexValue(address_text);

      if (address != pc) {
        out.Write(prefix);
        prefix = kLinePrefix;
        // A gap past the address space, or from a pc below 0 that a corrupt address left, is
        // not filled.
        int64_t gap = static_cast<int64_t>(address) - pc;
        if (pc > address) {
          ctx.host.console().Screen("Mismatch pc " + HexText(static_cast<uint32_t>(pc)) + " " +
                                    std::string(line));
        } else if (address > kAddressLimit || gap > kAddressLimit) {
          ctx.host.console().Screen("Address out of range " + std::string(line));
        } else {
          WriteZeroBytes(out, gap);
        }
        out.EndLine();
        pc = address;
      }
      bool marks_opcode = !IsDataKind(KindField(line));
      WriteImageLine(out, prefix, line, address_text, marks_opcode ? &used : nullptr, &pc);
      prefix = kLinePrefix;
    }
    if (reader.failed()) {
      ctx.GeneratorError = "Cannot open " + name;
      return;
    }
    for (size_t n = 0; n < used.size(); ++n) {
      if (!used[n]) continue;
      if (ctx.OpcodeNames[n].empty()) ctx.UsedUnnamed[n] = true;
      ctx.OpcodeNames[n] = std::string(kUsedMark);
    }
  }
  ReportOpcodes(ctx);
}

}  // namespace veltrix
