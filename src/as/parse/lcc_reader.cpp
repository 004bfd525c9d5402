// lcc_reader.cpp - the directives of LCC's bytecode text, one line at a time.

#include "as/parse/lcc_reader.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "as/opcodes.h"
#include "as/parse/operators.h"
#include "base/ascii.h"
#include "base/listing_columns.h"

namespace veltrix::as {
namespace {

// The statement of the reader's state that is being read.
struct Reader {
  Unit& unit;
  const ReadOptions& options;
  Error* err;
  Segment segment = Segment::kCode;
  FrameState frame;
  Place place;
  int last_align[kSegmentCount] = {1, 1, 1, 1};
  // After a return or a jump no statement runs until the next label. See Note [dead code].
  bool unreachable = false;
  // LCC could not open the C file of the last `file` directive: its lines come without text.
  bool c_text_missing = false;

  std::vector<Statement>& Statements() { return unit.segments[static_cast<int>(segment)]; }

  bool Fail(std::string text) {
    ErrorAt(unit, place, std::move(text), err);
    return false;
  }

  Statement& Add(Statement::Kind kind) {
    Statement& st = Statements().emplace_back();
    st.kind = kind;
    st.place = place;
    return st;
  }

  bool Define(const std::string& name, bool is_function) {
    auto [it, fresh] = unit.definitions.try_emplace(name);
    if (!fresh) {
      return Fail("symbol '" + name + "' is defined twice (first at line " +
                  std::to_string(it->second.place.line) + ")");
    }
    it->second.segment = segment;
    it->second.statement = Statements().size();
    it->second.place = place;
    it->second.is_function = is_function;
    Add(Statement::Kind::kLabel).label = name;
    unreachable = false;
    return true;
  }
};

// The words of a line, split at blanks.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (true) {
    line = TrimLeadingBlanks(line);
    if (line.empty()) return words;
    size_t end = 0;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    words.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
}

// Bytes of one BYTE statement, a string of up to that many characters; words and longs fill one
// listing line.
constexpr size_t kBytesPerStatement = 16;

// A size of 0 to 65535 bytes.
bool ReadSize(std::string_view text, int64_t* value) {
  return ParseInteger(text, value) && *value >= 0 && *value <= 0xFFFF;
}

// "byte N VALUE": one item of N bytes, joined to the data statement before it while that has
// items of the same size and room on its listing line.
bool ReadByte(Reader& r, std::string_view size_text, std::string_view value_text) {
  int64_t size = 0;
  int64_t value = 0;
  if (!ParseInteger(size_text, &size) || (size != 1 && size != 2 && size != 4)) {
    return r.Fail("'byte' takes a size of 1, 2 or 4, not '" + std::string(size_text) + "'");
  }
  const int64_t low = size == 4 ? INT32_MIN : -(int64_t{1} << (8 * size - 1));
  const int64_t high = (int64_t{1} << (8 * size)) - 1;
  if (!ParseInteger(value_text, &value) || value < low || value > high) {
    return r.Fail("'byte " + std::string(size_text) + "' cannot hold '" + std::string(value_text) +
                  "'");
  }
  std::vector<Statement>& list = r.Statements();
  Statement* st = nullptr;
  if (!list.empty() && list.back().kind == Statement::Kind::kData &&
      list.back().item_size == size && list.back().fixups.empty() &&
      list.back().bytes.size() + static_cast<size_t>(size) <=
          (size == 1 ? kBytesPerStatement : listing::kByteFieldsPerLine) &&
      list.back().operand.find('[') == std::string::npos) {
    st = &list.back();
    st->operand += ",";
  } else {
    st = &r.Add(Statement::Kind::kData);
    st->item_size = static_cast<int>(size);
    st->mnemonic = size == 1 ? "BYTE" : size == 2 ? "WORD" : "LONG";
  }
  st->operand += std::to_string(value);
  const auto bits = static_cast<uint32_t>(value);
  for (int64_t i = 0; i < size; ++i) st->bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  return true;
}

// "skip N": N zero bytes, listed in items of the size the last alignment asked for.
bool ReadSkip(Reader& r, std::string_view count_text) {
  int64_t count = 0;
  if (!ReadSize(count_text, &count) || count == 0) {
    return r.Fail("'skip' takes a byte count, not '" + std::string(count_text) + "'");
  }
  const int align = r.last_align[static_cast<int>(r.segment)];
  const int item = align >= 4 && count % 4 == 0 ? 4 : align >= 2 && count % 2 == 0 ? 2 : 1;
  Statement& st = r.Add(Statement::Kind::kData);
  st.item_size = item;
  st.mnemonic = item == 1 ? "BYTE" : item == 2 ? "WORD" : "LONG";
  st.operand = count == item ? "0" : "0[" + std::to_string(count / item) + "]";
  st.bytes.assign(static_cast<size_t>(count), 0);
  return true;
}

// "proc NAME L A": the label and ENTER of the frame; "endproc": the return of LCC's exit
// label.
bool ReadProc(Reader& r, const std::vector<std::string_view>& words, bool end) {
  int64_t locals = 0;
  int64_t outgoing = 0;
  if (words.size() != 4 || !ReadSize(words[2], &locals) || !ReadSize(words[3], &outgoing)) {
    return r.Fail(Quoted(words[0]) + " takes a name and two sizes");
  }
  if (r.segment != Segment::kCode) return r.Fail("'proc' outside the code segment");
  if (end != r.frame.in_proc) {
    return r.Fail(end ? "'endproc' without 'proc'" : "'proc' inside another proc");
  }
  const int64_t frame = (locals + outgoing + 3) / 4 * 4;
  if (frame > 0xFFFF) return r.Fail("the frame of '" + std::string(words[1]) + "' is too large");
  if (!end) {
    if (!r.Define(std::string(words[1]), true)) return false;
    r.frame = {true, static_cast<int32_t>(frame), static_cast<int32_t>(outgoing), 0};
  }
  Statement& st = r.Add(Statement::Kind::kCode);
  st.mnemonic = std::string(words[0]);
  st.operand = std::string(words[2]) + " " + std::string(words[3]);
  st.bytes = {end ? kReturnVoid : kEnter, static_cast<uint8_t>(frame & 0xFF),
              static_cast<uint8_t>(frame >> 8)};
  if (end && r.unreachable) st.bytes.clear();
  if (end) r.frame = FrameState{};
  return true;
}

// An ADDRGP4 right before JUMPV or a call becomes the direct form of the jump or call.
void FuseWithAddress(Reader& r, std::string_view name) {
  std::vector<Statement>& list = r.Statements();
  if (list.size() < 2) return;
  Statement& address = list[list.size() - 2];
  if (address.kind != Statement::Kind::kCode || address.bytes.empty() ||
      address.bytes[0] != kAddrGlobal || address.fixups.size() != 1) {
    return;
  }
  address.bytes[0] = name == "JUMPV" ? kJump : kCallDirect;
  address.mnemonic = std::string(name);
  list.pop_back();
}

// A ";" line: with -g, LCC's C line ";N:text" becomes a comment of the listing.
bool ReadComment(Reader& r, std::string_view line) {
  if (!r.options.debug) return true;
  if (line.starts_with(";couldn't open")) {
    r.c_text_missing = true;
    return true;
  }
  // LCC's C lines read ";N:text".
  size_t colon = line.find(':');
  int64_t number = 0;
  if (colon == std::string_view::npos || !ParseInteger(line.substr(1, colon - 1), &number)) {
    return true;
  }
  Statement& st = r.Add(Statement::Kind::kComment);
  st.mnemonic = std::to_string(number);
  st.operand = std::string(TrimTrailingBlanks(line.substr(colon + 1)));
  return true;
}

// Note [dead code]
// LCC ends each return statement with a jump to the function's exit label ("RETI4", then
// "ADDRGP4 $7" and "JUMPV"), and the exit label's endproc returns again. Since RETI4 itself
// returns, the statements after a return or a jump up to the next label can never run: they are
// left out, and an endproc that only they could reach makes no code.
bool ReadLine(Reader& r, std::string_view line) {
  line = TrimTrailingBlanks(TrimLeadingBlanks(line));
  if (line.empty()) return true;
  if (line[0] == ';') return ReadComment(r, line);
  const std::vector<std::string_view> words = Words(line);
  const std::string_view d = words[0];
  auto arity = [&](size_t n) {
    if (words.size() == n + 1) return true;
    return r.Fail(Quoted(d) + " takes " + std::to_string(n) + " operand" + (n == 1 ? "" : "s"));
  };
  if (d == "code" || d == "data" || d == "bss" || d == "lit") {
    if (!arity(0)) return false;
    r.segment = d == "code"   ? Segment::kCode
                : d == "data" ? Segment::kData
                : d == "bss"  ? Segment::kBss
                              : Segment::kLit;
    return true;
  }
  if (d == "export" || d == "import") {
    if (!arity(1)) return false;
    if (d == "export") r.unit.exports.emplace_back(words[1]);
    return true;
  }
  if (d == "file") {
    std::string name(TrimTrailingBlanks(TrimLeadingBlanks(line.substr(4))));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
      name = name.substr(1, name.size() - 2);
    }
    r.unit.c_files.push_back(name);
    r.place.c_file = static_cast<int32_t>(r.unit.c_files.size() - 1);
    r.place.c_line = 0;
    r.c_text_missing = false;
    return true;
  }
  if (d == "line") {
    int64_t number = 0;
    if (!arity(1) || !ParseInteger(words[1], &number) || number < 0 || number > INT32_MAX) {
      return r.Fail("'line' takes a line number");
    }
    r.place.c_line = static_cast<int32_t>(number);
    // A C line without its text: the driver takes it from the C file (FillCLines).
    if (r.options.debug && r.c_text_missing) {
      r.Add(Statement::Kind::kComment).mnemonic = std::to_string(number);
    }
    return true;
  }
  if (d == "align") {
    int64_t n = 0;
    if (!arity(1) || !ParseInteger(words[1], &n) || (n != 1 && n != 2 && n != 4 && n != 8)) {
      return r.Fail("'align' takes 1, 2, 4 or 8");
    }
    const int align = n > 4 ? 4 : static_cast<int>(n);
    r.last_align[static_cast<int>(r.segment)] = align;
    r.Add(Statement::Kind::kAlign).align = align;
    return true;
  }
  if (d == "LABELV") {
    if (!arity(1)) return false;
    OperandValue v;
    if (!ParseOperand(words[1], &v) || v.symbol.empty() || v.value != 0) {
      return r.Fail("'LABELV' takes a name, not '" + std::string(words[1]) + "'");
    }
    return r.Define(v.symbol, false);
  }
  if (d == "byte") return arity(2) && ReadByte(r, words[1], words[2]);
  if (d == "skip") return arity(1) && ReadSkip(r, words[1]);
  if (d == "address") {
    if (!arity(1)) return false;
    OperandValue v;
    if (!ParseOperand(words[1], &v) || v.symbol.empty()) {
      return r.Fail("'address' takes a symbol, not '" + std::string(words[1]) + "'");
    }
    Statement& st = r.Add(Statement::Kind::kData);
    st.item_size = 4;
    st.mnemonic = "LONG";
    st.operand = std::string(words[1]);
    st.bytes.assign(4, 0);
    st.fixups.push_back({Fixup::Kind::kAddress, 0, v.symbol, v.value});
    return true;
  }
  if (d == "proc" || d == "endproc") return ReadProc(r, words, d == "endproc");
  if (d == "pop") {
    if (!arity(0)) return false;
    if (!r.frame.in_proc) return r.Fail("'pop' outside a proc");
    if (r.unreachable) return true;
    Statement& st = r.Add(Statement::Kind::kCode);
    st.mnemonic = "pop";
    st.bytes.push_back(kPop);
    return true;
  }
  if (words.size() > 2) return r.Fail(Quoted(d) + " takes at most one operand");
  if (r.segment != Segment::kCode) {
    return r.Fail("operator '" + std::string(d) + "' outside the code segment");
  }
  Statement st;
  st.place = r.place;
  std::string why;
  const std::string_view operand = words.size() > 1 ? words[1] : std::string_view();
  const int32_t args = r.frame.args;
  if (!EncodeOperator(d, operand, r.frame, &st, &why)) {
    return r.Fail(why);
  }
  OperatorName op;
  if (SplitOperator(d, &op) && op.type == 'F') r.unit.uses_floats = true;
  if (r.unreachable) {
    r.frame.args = args;
    return true;
  }
  r.Statements().push_back(std::move(st));
  if (d == "JUMPV" || d.starts_with("CALL")) FuseWithAddress(r, d);
  const std::vector<uint8_t>& bytes = r.Statements().back().bytes;
  r.unreachable = !bytes.empty() && (bytes[0] == kReturn || bytes[0] == kReturnVoid ||
                                     bytes[0] == kJump || bytes[0] == kJumpIndirect);
  return true;
}

}  // namespace

bool ReadUnit(std::string_view file, LineReader& lines, const ReadOptions& options, Unit* unit,
              Error* err) {
  unit->file = std::string(file);
  unit->library = options.library;
  Reader r{*unit, options, err, Segment::kCode, FrameState{}, Place{}, {1, 1, 1, 1}};
  std::string_view line;
  while (lines.Next(&line)) {
    ++r.place.line;
    if (!ReadLine(r, line)) return false;
  }
  if (lines.failed()) {
    *err = {"cannot read the file", std::string(file), 0};
    return false;
  }
  if (r.frame.in_proc) return r.Fail("the file ends inside a proc");
  const std::set<std::string> exported(unit->exports.begin(), unit->exports.end());
  for (auto& [name, definition] : unit->definitions) definition.exported = exported.contains(name);
  for (int s = 0; s < kSegmentCount; ++s) {
    for (const Statement& st : unit->segments[s]) {
      for (const Fixup& f : st.fixups) {
        if (!unit->definitions.contains(f.symbol)) unit->references.try_emplace(f.symbol, st.place);
      }
    }
  }
  return true;
}

}  // namespace veltrix::as
