// listing_writer.cpp - the lines of the listing, in the columns of listing_columns.h.

#include "as/listing/listing_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "as/link/builtins.h"
#include "as/opcodes.h"
#include "base/listing_columns.h"
#include "base/numbers.h"

namespace veltrix::as {
namespace {

using namespace veltrix::listing;

// Pads line with spaces so that the next text begins in column (counted from 1); a line that
// reaches the column already gets one space unless it ends in one.
void PadTo(std::string& line, size_t column) {
  if (line.size() + 1 < column) {
    line.append(column - 1 - line.size(), ' ');
  } else if (line.empty() || line.back() != ' ') {
    line += ' ';
  }
}

// address in upper-case hexadecimal, at least kAddressDigits digits.
std::string AddressText(uint32_t address) {
  std::string text = HexText(address);
  if (text.size() < kAddressDigits) text.insert(0, kAddressDigits - text.size(), '0');
  return text;
}

// The bytes of one listing line in their fields.
void AppendBytes(std::string& line, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    PadTo(line, kFirstByteColumn + i * kByteFieldStep);
    line += HexByte(bytes[i]);
  }
}

// True when the line would read as a directive line to veltrix's reader.
bool HasKindField(std::string_view line) {
  static constexpr std::array<std::string_view, 7> kKinds = {" OPC ", " FLG ", " VER ", " END ",
                                                             " BYTE", " WORD", " LONG"};
  if (line.size() == kShortEndLineLength && line.ends_with(" END")) return true;
  if (line.size() < kKindFirstColumn) return false;
  const std::string_view kind = line.substr(kKindFirstColumn - 1, 5);
  return std::find(kKinds.begin(), kKinds.end(), kind) != kKinds.end();
}

// Note [listing labels]
// A line that begins with a space holds no code: a comment, a heading or a label on a line of
// its own. Such a line must not read as a directive line, so a space goes in before the kind
// field until it does not. A label ends before the kind field on a code or data line; a longer
// one stands on its own line above. A variable's data line carries its label, since veltrix's
// variable table is read from it (shortened by DataLabel); `$N` labels of LCC never stand on
// a data line, so only the C program's own variables reach that table.
void WriteTextLine(LineWriter& out, std::string line) {
  while (HasKindField(line)) line.insert(kKindFirstColumn - 1, 1, ' ');
  out.WriteLine(line);
}

// A comment line: "; " and text from column 25.
void WriteComment(LineWriter& out, std::string_view text) {
  std::string line;
  PadTo(line, kSourceColumn);
  line += "; ";
  line += text;
  WriteTextLine(out, line);
}

// A label on a line of its own, from column 25.
void WriteLabelLine(LineWriter& out, std::string_view label) {
  std::string line;
  PadTo(line, kLabelColumn);
  line += label;
  line += ':';
  WriteTextLine(out, line);
}

// True when the program has an instruction for the float cog.
bool UsesFloatCog(const Program& program) {
  for (const Unit& u : program.units) {
    for (const Statement& st : u.segments[static_cast<int>(Segment::kCode)]) {
      if (st.kind != Statement::Kind::kCode || st.bytes.empty()) continue;
      // FLT comes first, or after the LIT.S 0 of an operation of one value.
      const size_t at = st.bytes[0] == kLitShort && st.bytes.size() > 1 ? 1 : 0;
      if (st.bytes[at] == kFloat) return true;
    }
  }
  return false;
}

// The directive lines veltrix reads before the code: VER, the flag FLOAT when the program needs
// the float cog (the kernel template starts it only then), and one OPC per opcode.
void WriteDirectives(LineWriter& out, bool uses_float) {
  std::string ver;
  PadTo(ver, kFirstByteColumn);
  ver += HexByte(kBytecodeVersion);
  PadTo(ver, kDirectiveColumn);
  ver += "VER";
  PadTo(ver, kOperandColumn);
  ver += std::to_string(kBytecodeVersion);
  out.WriteLine(ver);
  if (uses_float) {
    std::string flag;
    PadTo(flag, kDirectiveColumn);
    flag += "FLG";
    PadTo(flag, kOperandColumn);
    flag += "FLOAT";
    out.WriteLine(flag);
  }
  out.EndLine();
  WriteComment(out, "opcodes of the machine");
  for (const OpcodeName& op : OpcodeNames()) {
    std::string line;
    PadTo(line, kFirstByteColumn);
    line += HexByte(op.number);
    PadTo(line, kDirectiveColumn);
    line += "OPC";
    PadTo(line, kOperandColumn);
    line += op.name;
    out.WriteLine(line);
  }
}

constexpr std::array<std::string_view, kSegmentCount> kSegmentNames = {"code", "lit", "data",
                                                                       "bss"};

// The comment above a unit's part of a segment: "code of p.asm", or what the assembler added.
std::string Heading(const Program& program, const Unit& u, int segment) {
  if (u.file != kBuiltinFile) {
    return std::string(kSegmentNames[static_cast<size_t>(segment)]) + " of " + u.file;
  }
  if (&u == &program.units.front()) return "start-up code";
  return segment == static_cast<int>(Segment::kCode) ? "a routine of the machine"
                                                     : "relocation table";
}

// The operand of a BYTE line: its bytes, printable runs as a string ("hi",10,0).
std::string ByteOperand(const Statement& st) {
  std::string text;
  bool in_string = false;
  for (uint8_t b : st.bytes) {
    const bool printable = b >= 0x20 && b < 0x7F && b != '"';
    if (in_string && !printable) text += '"';
    if (!text.empty() && !(in_string && printable)) text += ',';
    if (printable && !in_string) text += '"';
    in_string = printable;
    text += printable ? std::string(1, static_cast<char>(b)) : std::to_string(b);
  }
  if (in_string) text += '"';
  return text;
}

// A statement with its bytes: the first line with label, mnemonic and operand, then
// continuation lines of the remaining bytes, each with its own address.
void WriteStatementLines(LineWriter& out, const Statement& st, std::string_view label) {
  const size_t count = st.bytes.size();
  const size_t first = std::min(count, kByteFieldsPerLine);
  std::string line = AddressText(st.address);
  AppendBytes(line, st.bytes.data(), first);
  PadTo(line, kLabelColumn);
  if (!label.empty()) {
    line += label;
    line += ':';
  }
  PadTo(line, kDirectiveColumn);
  line += st.mnemonic;
  const bool bytes = st.kind == Statement::Kind::kData && st.item_size == 1 && st.fixups.empty() &&
                     st.operand.find('[') == std::string::npos;
  const std::string operand = bytes ? ByteOperand(st) : st.operand;
  if (!operand.empty()) {
    PadTo(line, kOperandColumn);
    line += operand;
  }
  out.WriteLine(line);
  for (size_t at = first; at < count; at += kByteFieldsPerLine) {
    std::string more = AddressText(st.address + static_cast<uint32_t>(at));
    AppendBytes(more, st.bytes.data() + at, std::min(kByteFieldsPerLine, count - at));
    out.WriteLine(more);
  }
}

// Writes the labels waiting for st on lines of their own, but for the one that st's own line
// can carry, which it returns ("" for none).
std::string PlaceLabels(LineWriter& out, std::vector<std::string>& labels, const Statement& st) {
  std::string carried;
  if (!labels.empty()) {
    const std::string& last = labels.back();
    if (st.kind == Statement::Kind::kData) {
      if (!last.starts_with("$")) carried = DataLabel(last);
    } else if (last.size() <= kDataLabelMax) {
      carried = last;
    }
    for (const std::string& label : labels) {
      if (&label != &last || carried != last) WriteLabelLine(out, label);
    }
  }
  labels.clear();
  return carried;
}

// The statements of one segment, unit by unit, each part under its heading.
void WriteSegment(LineWriter& out, const Program& program, int segment) {
  std::vector<std::string> labels;
  bool heading = false;
  for (const Unit& u : program.units) {
    const std::vector<Statement>& list = u.segments[segment];
    if (list.empty()) continue;
    if (!heading) {
      out.EndLine();
      heading = true;
    }
    WriteComment(out, Heading(program, u, segment));
    for (const Statement& st : list) {
      switch (st.kind) {
        case Statement::Kind::kLabel:
          labels.push_back(st.label);
          break;
        case Statement::Kind::kComment:
          WriteComment(out, st.mnemonic + ": " + st.operand);
          break;
        case Statement::Kind::kAlign:
          if (st.align > 1) {
            std::string line = AddressText(st.address);
            PadTo(line, kDirectiveColumn);
            line += "ALIGN";
            PadTo(line, kOperandColumn);
            line += std::to_string(st.align);
            out.WriteLine(line);
          }
          break;
        case Statement::Kind::kCode:
        case Statement::Kind::kData:
          WriteStatementLines(out, st, PlaceLabels(out, labels, st));
          break;
      }
    }
    for (const std::string& label : labels) WriteLabelLine(out, label);
    labels.clear();
  }
}

// The symbol table after END: name, address, kind, and the file of a local name.
void WriteSymbolTable(LineWriter& out, const Program& program) {
  out.EndLine();
  out.WriteLine("Symbol table");
  out.EndLine();
  size_t width = 8;
  for (const Symbol& s : program.symbols) width = std::max(width, s.name.size() + 2);
  for (const Symbol& s : program.symbols) {
    std::string line = "    " + s.name;
    line.append(width - s.name.size(), ' ');
    line += AddressText(s.address);
    line += "  ";
    line += s.kind;
    if (!s.unit_file.empty()) {
      line.append(6 - std::min<size_t>(6, s.kind.size()), ' ');
      line += "local to ";
      line += s.unit_file;
    }
    out.WriteLine(line);
  }
}

}  // namespace

std::string DataLabel(std::string_view name) {
  if (name.size() <= kDataLabelMax) return std::string(name);
  return std::string(name.substr(0, kDataLabelMax - 1)) + "~";
}

void WriteListing(const Program& program, std::string_view name, LineWriter& out) {
  std::string heading = " LCC virtual machine assembler";
  PadTo(heading, 67);
  heading += name;
  out.WriteLine(heading);
  out.EndLine();
  WriteDirectives(out, UsesFloatCog(program));
  for (int s = 0; s < kSegmentCount; ++s) WriteSegment(out, program, s);
  out.EndLine();
  std::string end;
  PadTo(end, kDirectiveColumn);
  end += "END";
  out.WriteLine(end);
  WriteSymbolTable(out, program);
}

}  // namespace veltrix::as
