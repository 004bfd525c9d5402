// input_generator.cpp - large, realistic inputs for measurements: a source listing and a kernel
// template of any size, the same bytes for the same size and seed on every machine.

#include "input_generator.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace veltrix::bench {
namespace {

// A small generator of its own, so the inputs do not depend on the standard library's
// distributions (which differ between implementations).
class Random {
 public:
  // Multiplying by an odd constant keeps different seeds different modulo 2^64, and the added
  // constant gives seed 0 a nonzero state. That matters because the shift and xor steps in Next
  // turn a zero state into zero again.
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  // Xorshift step followed by a multiplication. The product is only returned and never stored, so
  // the state advances by the three shifts alone. Changing a shift, a constant or their order
  // changes the bytes of both generated inputs for a given seed.
  uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  // A number from 0 to n - 1.
  int Below(int n) { return static_cast<int>((Next() >> 33) % static_cast<uint64_t>(n)); }
  // True once in n times on average.
  bool OneIn(int n) { return Below(n) == 0; }

 private:
  uint64_t state_;
};

constexpr std::string_view kCrLf = "\r\n";
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int64_t kAddressSpace = 0x10000;

// Column widths of a listing line: address field (columns 1-8), byte fields up to column 24,
// label field of the source text up to column 32, directive up to column 40.
constexpr size_t kAddressWidth = 8;
// Counted from the start of the line, while the two widths below are added to it. Eight address
// columns and five byte fields ("C8 12 34 56 00", 14 characters) end at column 22, so two blanks
// always remain before the label.
constexpr size_t kBytesWidth = 24;
// Must hold the longest label with its colon: a prefix, up to five base-36 digits and ":" make
// seven characters, which leaves one blank before the directive.
constexpr size_t kLabelWidth = 8;
constexpr size_t kDirectiveWidth = 8;
// Also the size of the longest instruction, an opcode byte with four operand bytes.
constexpr int kMaxByteFields = 5;

// Opcodes of the virtual machine, as the listing names them. A "." in a name becomes "_" in
// the kernel template's labels.
struct Opcode {
  int number;
  const char* name;
  int operand_bytes;  // bytes after the opcode byte
};

// Numbers $90 to $9F carry constants only; $C0 to $FF form the dispatch range.
const std::vector<Opcode>& Opcodes() {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference.
  static const std::vector<Opcode> opcodes = [] {
    static const char* const kConstants[] = {"SYS.INIT", "SYS.EXIT", "SYS.PUTC", "SYS.GETC",
                                             "SYS.TIME", "SYS.WAIT", "SYS.PIN",  "SYS.OUT",
                                             "SYS.IN",   "SYS.DIR",  "SYS.CNT",  "SYS.LOCK",
                                             "SYS.FREE", "SYS.COG",  "SYS.STOP", "SYS.DBG"};
    // The position in this table is the opcode number minus $C0, and kOperandBytes below runs in
    // parallel with it. An entry inserted in one table must be inserted in the other. For example,
    // PUSHL is entry 8, so its number is $C8 and it has 4 operand bytes.
    static const char* const kDispatch[] = {
        "LDB",  "LDW",   "LDL",   "STB",   "STW",   "STL",   "PUSHB", "PUSHW", "PUSHL", "PUSHZ",
        "POP",  "DUP",   "SWAP",  "ADD",   "SUB",   "MUL",   "DIVS",  "DIVU",  "MODS",  "MODU",
        "BAND", "BOR",   "BXOR",  "BCOM",  "NEG",   "SHL",   "SHRS",  "SHRU",  "EQ",    "NE",
        "LTS",  "LES",   "GTS",   "GES",   "LTU",   "LEU",   "GTU",   "GEU",   "JUMP",  "JZ",
        "JNZ",  "CALL",  "CALLI", "RET",   "RETV",  "ENTER", "LEAVE", "ARGB",  "ARGW",  "LOCB",
        "LOCW", "ADDRG", "ADDRL", "CV.BL", "CV.WL", "CV.LB", "CV.LW", "SX.B",  "SX.W",  "INCL",
        "DECL", "ZERO",  "NOP",   "HALT"};
    static const int kOperandBytes[] = {0, 0, 0, 0, 0, 0, 1, 2, 4, 0, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 0, 0, 0, 1, 0, 1,
                                        2, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0};
    std::vector<Opcode> list;
    // The sixteen constants must come first: both generators take index 16 as the start of the
    // dispatch range and skip the entries before it.
    for (int i = 0; i < 16; ++i) list.push_back({0x90 + i, kConstants[i], 1});
    for (int i = 0; i < 64; ++i) list.push_back({0xC0 + i, kDispatch[i], kOperandBytes[i]});
    return list;
  }();
  return opcodes;
}

// Label text of the routine for an opcode: its name with the first "." turned into "_".
std::string RoutineLabel(const Opcode& op) {
  std::string name = op.name;
  size_t dot = name.find('.');
  if (dot != std::string::npos) name[dot] = '_';
  return name;
}

// Collects the digits lowest first and then appends them in reverse. min_digits pads with zeros
// but never cuts: $1F with four digits gives "001F", and $12345 gives all five digits. A 64-bit
// value needs at most 16 places of the buffer.
void AppendHex(std::string& out, uint64_t value, int min_digits) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = kHexDigits[value & 15];
    value >>= 4;
  } while (value != 0 || count < min_digits);
  while (count > 0) out += digits[--count];
}

// A line that has already reached the width stays as it is, without a separating blank. Callers
// whose fields can run over have to add one themselves, as Pasm does.
void PadTo(std::string& line, size_t width) {
  if (line.size() < width) line.append(width - line.size(), ' ');
}

// Short label text: prefix and a base-36 number (up to 5 digits).
std::string ShortName(char prefix, int64_t number) {
  // Digits are produced lowest first and reversed at the end. With prefix 'L', 0 gives "L0"
  // because the loop body runs at least once, and 46 gives "L1a" (remainder 10 is 'a', then 1).
  // The number must not be negative, since the remainder is used as an index.
  std::string digits;
  do {
    digits += "0123456789abcdefghijklmnopqrstuvwxyz"[number % 36];
    number /= 36;
  } while (number != 0);
  std::string name(1, prefix);
  name.append(digits.rbegin(), digits.rend());
  return name;
}

// Appends to a string owned by the caller, which must outlive the writer. The program counter is
// carried from call to call, so lines have to be written in listing order, and Align has to come
// before the Code call whose address it adjusts. Every line ends up in Raw, which adds the line
// end.
class ListingWriter {
 public:
  explicit ListingWriter(std::string& out) : out_(out) {}

  // A line without an address: heading, comment, FLG, OPC, VER, END.
  void Plain(std::string_view first_byte, std::string_view label, std::string_view directive,
             std::string_view operand) {
    // Blanks stand in for the address, so first_byte begins in the same column as the bytes of a
    // code line. Neither the program counter nor the count of code lines changes.
    std::string line(kAddressWidth, ' ');
    line += first_byte;
    Source(line, label, directive, operand);
  }

  // A code line at the program counter with the given bytes; the counter moves past them.
  void Code(const std::vector<int>& bytes, std::string_view label, std::string_view directive,
            std::string_view operand) {
    std::string line;
    // At least four digits. Addresses from $10000 on simply grow longer, and the padding still
    // starts the byte fields in column 9.
    AppendHex(line, static_cast<uint64_t>(pc_), 4);
    PadTo(line, kAddressWidth);
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (i > 0) line += ' ';
      AppendHex(line, static_cast<uint64_t>(bytes[i]), 2);
    }
    // Advanced only after the address has been written, so the line shows the address of its first
    // byte. With no bytes the counter stays put, but the line still counts as a code line.
    pc_ += static_cast<int64_t>(bytes.size());
    Source(line, label, directive, operand);
    ++code_lines_;
  }

  // Moves the counter to a multiple of size, as the assembler aligns data; only in the 64 KiB
  // address space, where a gap is filled with zero bytes.
  void Align(int size) {
    // With the counter at 5 and size 4 the remainder is 1, so 3 is added and the counter becomes
    // 8. A counter that is already a multiple stays, and size 1 never moves it.
    if (pc_ < kAddressSpace && pc_ % size != 0) pc_ += size - pc_ % size;
  }

  void Raw(std::string_view line) {
    out_ += line;
    out_ += kCrLf;
  }

  int64_t code_lines() const { return code_lines_; }

 private:
  void Source(std::string& line, std::string_view label, std::string_view directive,
              std::string_view operand) {
    // Puts the label in column 25, the directive in column 33 and the operand in column 41. An
    // operand without a directive is dropped. Blanks left at the end by empty fields are removed
    // before the line is written.
    PadTo(line, kBytesWidth);
    line += label;
    if (!label.empty()) line += ':';
    if (!directive.empty()) {
      PadTo(line, kBytesWidth + kLabelWidth);
      line += directive;
      if (!operand.empty()) {
        PadTo(line, kBytesWidth + kLabelWidth + kDirectiveWidth);
        line += operand;
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    Raw(line);
  }

  std::string& out_;
  int64_t pc_ = 0;
  int64_t code_lines_ = 0;
};

}  // namespace

std::string GenerateListing(int64_t code_lines, uint64_t seed) {
  // All choices come from this one sequence, in the order of the calls below. Adding, removing or
  // moving a single draw changes everything after it, and with it the bytes for a given seed.
  Random random(seed);
  std::string out;
  // An estimate that saves repeated growth, not a limit: 1000 code lines reserve 60,192 bytes, and
  // a longer text still fits because the string grows.
  out.reserve(static_cast<size_t>(code_lines) * 52 + 8192);
  ListingWriter w(out);
  const std::vector<Opcode>& opcodes = Opcodes();

  w.Raw("                        ; LCC virtual machine assembler listing");
  w.Raw("                        ; source bench.c, generated for measurements");
  w.Raw("");
  w.Plain("", "", "FLG", "TEST");
  w.Plain("", "", "FLG", "NOOPT");
  w.Plain("03", "", "VER", "3");
  for (const Opcode& op : opcodes) {
    // Two hexadecimal digits and a terminator, which is enough because opcode numbers stay below
    // $100: PUSHB, number $C6, gives "C6" in the byte column.
    char number[3] = {kHexDigits[op.number >> 4], kHexDigits[op.number & 15], 0};
    w.Plain(number, "", "OPC", op.name);
  }
  w.Raw("");

  // Counts the labels given out so far. It is raised only when a label is really used, so the
  // names run L0, L1 and so on without repeats; the counter below does the same for v names.
  int64_t labels = 0;
  int64_t variables = 0;
  std::vector<int> bytes;
  std::string operand;
  // Every opcode of the dispatch range is used once up front, so a run reports none unused.
  size_t next_unused = 16;
  while (w.code_lines() < code_lines) {
    // Drawn on every pass, even while the opcodes are still being used up. After that, of 100
    // values 66 give instructions, 8 lone labels, 16 data, 5 comments and 5 zero longs. Comments
    // do not raise code_lines, so the loop can take more passes than it writes code lines.
    int kind = random.Below(100);
    bytes.clear();
    operand.clear();
    if (next_unused < opcodes.size() || kind < 66) {
      const Opcode& op = next_unused < opcodes.size()
                             ? opcodes[next_unused++]
                             : opcodes[16 + static_cast<size_t>(random.Below(64))];
      bytes.push_back(op.number);
      // Keeps 24 random bits, so the fourth byte of a four-byte operand is always zero. The loop
      // below stores the low byte first: $123456 with two operand bytes gives 56 34.
      uint32_t value = static_cast<uint32_t>(random.Next() >> 40);
      for (int i = 0; i < op.operand_bytes; ++i) bytes.push_back((value >> (8 * i)) & 0xFF);
      if (op.operand_bytes > 0) {
        // These four numbers are JUMP, JZ, JNZ and CALL, which take a label as operand. Drawing
        // from labels + 1 values also allows the next label, one not defined yet, and keeps the
        // argument of Below above zero while there are no labels.
        if (op.number >= 0xE6 && op.number <= 0xE9) {
          operand = ShortName('L', random.Below(static_cast<int>(labels + 1)));
        } else {
          // The mask leaves out the top bit of the operand's width, so the printed number is at
          // most 127 for one byte and 32767 for two. For four bytes the shift is 31, still within
          // the 32-bit type.
          operand = std::to_string(value & ((1u << (8 * op.operand_bytes - 1)) - 1));
        }
      }
      std::string label = random.OneIn(12) ? ShortName('L', labels++) : std::string();
      w.Code(bytes, label, op.name, operand);
    } else if (kind < 74) {
      // A label alone on its line: it has an address and counts as a code line, but takes no
      // bytes.
      w.Code(bytes, ShortName('L', labels++), "", "");
    } else if (kind < 90) {
      // 4 appears twice, so half of the data lines are LONG and a quarter each BYTE and WORD.
      int size = std::array<int, 4>{1, 2, 4, 4}[static_cast<size_t>(random.Below(4))];
      const char* directive = size == 1 ? "BYTE" : size == 2 ? "WORD" : "LONG";
      // Keeps every data line within the five byte fields: up to five bytes, two words (four
      // bytes) or one long.
      int items = size == 1   ? 1 + random.Below(kMaxByteFields)
                  : size == 2 ? 1 + random.Below(2)
                              : 1;
      // Has to come before Code, which prints the counter as it stands; the label on the line then
      // names the aligned address.
      w.Align(size);
      for (int item = 0; item < items; ++item) {
        // A 16-bit value, so the upper two bytes of a LONG are zero. BYTE values are cut to eight
        // bits first, which keeps the printed number equal to the byte in the listing.
        uint32_t value = static_cast<uint32_t>(random.Next() >> 48);
        if (size == 1) value &= 0xFF;
        for (int i = 0; i < size; ++i) bytes.push_back((value >> (8 * i)) & 0xFF);
        if (item > 0) operand += ',';
        operand += std::to_string(value);
      }
      std::string label = random.OneIn(5) ? std::string() : ShortName('v', variables++);
      w.Code(bytes, label, directive, operand);
    } else if (kind < 95) {
      w.Raw("");
      w.Raw("                        ; line " + std::to_string(w.code_lines()) + " of bench.c");
    } else {
      w.Align(4);
      w.Code({0, 0, 0, 0}, "", "LONG", "0");
    }
  }
  w.Plain("", "", "END", "");
  w.Raw("");
  w.Raw("Symbol table");
  // Lists the v names in order of definition and stops after 50, however many variables there are.
  for (int64_t i = 0; i < variables && i < 50; ++i) w.Raw("  " + ShortName('v', i) + "  data");
  return out;
}

namespace {

// One body line in this many gets a directive in front; with the closing and CASE lines that
// come with them, about one line in twenty is a directive.
constexpr int kDirectiveEvery = 36;
// At this depth RandomDirective opens nothing more; it only continues or closes the innermost
// level.
constexpr int kMaxDepth = 3;

// Conditions the directives test; SPIN, HYDRA and TEST are given by a bench run (TEST comes
// from the listing's flags only with BATCH), the others are not.
constexpr std::array<const char*, 8> kConditions = {"DEBUG", "SPIN", "TEST",  "NOOPT",
                                                    "TRACE", "FAST", "HYDRA", "SMALL"};
constexpr std::array<const char*, 4> kBoards = {"HYDRA", "PROTO", "DEMO", "KORVEL"};

// Counts the lines it writes and remembers which directive levels are open. Line writes exactly
// what it is given, while Body may put directives in front. Each chunk ends with CloseAll, so no
// level reaches into the next one. The random sequence is shared with the chunk functions, so the
// directives and the text around them depend on each other's draws.
class KernelWriter {
 public:
  KernelWriter(std::string& out, Random& random) : out_(out), random_(random) {}

  int64_t lines() const { return lines_; }

  void Line(std::string_view text) {
    out_ += text;
    out_ += kCrLf;
    ++lines_;
  }
  // Writes the directive as a Spin comment, for example "' <<IF SPIN>>". It does not touch the
  // open levels, so a caller that writes INSERT directly must also write the END.
  void Directive(std::string_view text) {
    std::string line = "' <<";
    line += text;
    line += ">>";
    Line(line);
  }

  // A body line, with now and then a directive line in front of it.
  void Body(std::string_view text) {
    // SELECT comes with its first CASE, so one Body call writes between one and three lines.
    if (random_.OneIn(kDirectiveEvery)) RandomDirective();
    Line(text);
  }

  // Closes every level that the body opened.
  void CloseAll() {
    while (!open_.empty()) Close();
  }

 private:
  // What may still follow at an open level: kIf takes OR or ELSE, kIfElse only its end, kSelect
  // further CASE lines, and kDefine only its FINISH.
  enum class Open { kIf, kIfElse, kSelect, kDefine };

  // Needs at least one open level; both callers check for that first.
  void Close() {
    Directive(open_.back() == Open::kDefine ? "FINISH" : "END");
    open_.pop_back();
  }

  void RandomDirective() {
    const char* condition = kConditions[static_cast<size_t>(random_.Below(8))];
    int choice = random_.Below(10);
    // With a level open, choices 0 to 3 work on it, and at the depth limit every choice does. An
    // IF takes ELSE on 0 or 1, OR on 2, and closes otherwise; a SELECT takes another CASE on 0 to
    // 2. After ELSE or in a DEFINE, each choice closes the level.
    if (!open_.empty() && (open_.size() >= kMaxDepth || choice < 4)) {
      Open top = open_.back();
      if (top == Open::kIf && choice < 2) {
        Directive("ELSE");
        // Marks the ELSE as used, so neither a second ELSE nor an OR can follow it at this level.
        open_.back() = Open::kIfElse;
      } else if (top == Open::kIf && choice == 2) {
        Directive(std::string("OR ") + condition);
      } else if (top == Open::kSelect && choice < 3) {
        Directive(std::string("CASE ") + kBoards[static_cast<size_t>(random_.Below(4))]);
      } else {
        Close();
      }
      return;
    }
    // Choices 0 to 5 open an IF or IFN, 6 and 7 a SELECT, 8 a DEFINE, and 9 writes a SET, which
    // opens nothing. Inside an open level 0 to 3 are already taken, so only 4 and 5 open another
    // IF there.
    if (choice < 6) {
      Directive(std::string(random_.OneIn(4) ? "IFN " : "IF ") + condition);
      open_.push_back(Open::kIf);
    } else if (choice < 8) {
      Directive("SELECT");
      // The first CASE follows at once, so no body line stands between it and SELECT. Both count
      // as one level, closed by a single END.
      Directive(std::string("CASE ") + kBoards[static_cast<size_t>(random_.Below(4))]);
      open_.push_back(Open::kSelect);
    } else if (choice == 8) {
      Directive("DEFINE");
      open_.push_back(Open::kDefine);
    } else {
      // SET gives options that only the template derives, so the user's options stay as given.
      Directive(random_.OneIn(2) ? "SET FAST" : "SET TRACE");
    }
  }

  std::string& out_;
  Random& random_;
  int64_t lines_ = 0;
  std::vector<Open> open_;
};

// "label           mnemonic operands effects comment" in the columns a kernel author uses.
std::string Pasm(std::string_view label, std::string_view condition, std::string_view mnemonic,
                 std::string_view operands, std::string_view tail = {}) {
  std::string line(label);
  if (!condition.empty()) {
    // Short conditions such as "if_nz" start in column 9. "if_nc_and_nz" has 12 characters and
    // would run past the mnemonic column from there, so long ones start in column 3 and end at
    // column 14.
    PadTo(line, condition.size() < 6 ? 8 : 2);
    if (line.size() > (condition.size() < 6 ? 8u : 2u)) line += ' ';
    line += condition;
  }
  PadTo(line, 16);
  // A label that runs past the column gets one blank instead of padding: "long_name_table_5" has
  // 17 characters, so its mnemonic starts in column 19. The operands and the tail follow the same
  // rule at columns 25 and 41.
  if (line.size() > 16) line += ' ';
  line += mnemonic;
  if (!operands.empty()) {
    PadTo(line, 24);
    if (line.size() > 24) line += ' ';
    line += operands;
  }
  if (!tail.empty()) {
    PadTo(line, 40);
    if (line.size() > 40) line += ' ';
    line += tail;
  }
  return line;
}

void SpinChunk(KernelWriter& w, Random& random, int64_t number) {
  // The chunk number is part of every constant, variable and method name, so names do not repeat
  // between chunks.
  std::string name = "method" + std::to_string(number);
  switch (random.Below(5)) {
    case 0:
      w.Line("CON");
      w.Body("  k_" + name + " = " + std::to_string(random.Below(4096)));
      w.Body("  s_" + name + " = k_" + name + " * 4");
      break;
    case 1:
      w.Line("VAR");
      w.Body("  long v_" + name + "[" + std::to_string(1 + random.Below(16)) + "]");
      w.Body("  byte b_" + name);
      break;
    default:
      break;
  }
  w.Line(std::string(random.OneIn(3) ? "PRI " : "PUB ") + name + "(a, b) | t, i");
  w.Body("'' " + name + ": combines a and b through the virtual machine's registers");
  // Three to twelve steps of one to four lines each, not counting directives.
  int body = 3 + random.Below(10);
  for (int i = 0; i < body; ++i) {
    switch (random.Below(8)) {
      case 0:
        w.Body("  repeat i from 0 to " + std::to_string(random.Below(31)));
        w.Body("    t += long[a][i] ^ b");
        break;
      case 1:
        w.Body("  if t > " + std::to_string(random.Below(1000)));
        w.Body("    t := t >> 1");
        w.Body("  else");
        w.Body("    t++");
        break;
      case 2:
        w.Body("");
        break;
      case 3:
        w.Body("  ' keep the result in range for the caller");
        break;
      case 4:
        w.Body("  waitcnt(cnt + clkfreq / " + std::to_string(1 + random.Below(1000)) + ")");
        break;
      default:
        w.Body("  t := a * " + std::to_string(random.Below(100)) + " + b");
        break;
    }
  }
  w.Body("  return t");
  // Levels opened since the start of the chunk, including those from the CON or VAR part, are
  // closed only here.
  w.CloseAll();
  w.Line("");
}

void PasmChunk(KernelWriter& w, Random& random, int64_t number, const Opcode& op) {
  w.Line("DAT");
  std::string label = RoutineLabel(op);
  // Routines beyond the first of an opcode get a number, so every label is defined once.
  if (number >= 64) label = "r" + std::to_string(number) + "_" + label;
  std::string comment = "' ";
  comment += op.name;
  comment += ": opcode $";
  AppendHex(comment, static_cast<uint64_t>(op.number), 2);
  w.Body(comment);
  w.Body(Pasm(label, "", "rdbyte", "t1,pc"));
  w.Body(Pasm("", "", "add", "pc,#1"));
  int body = 5 + random.Below(20);
  // The local label :loop may be defined once under a routine's label, so a later draw of the same
  // case writes a shift instead.
  bool has_loop = false;
  for (int i = 0; i < body; ++i) {
    switch (random.Below(14)) {
      case 0:
        w.Body(Pasm("", "", "rdlong", "t2,sp"));
        w.Body(Pasm("", "", "add", "sp,#4"));
        break;
      case 1:
        w.Body(Pasm("", "", "cmp", "t1,t2", "wz,wc"));
        w.Body(Pasm("", "if_c", "neg", "t1,t1"));
        break;
      case 2:
        w.Body(Pasm("", "if_nc_and_nz", "mov", "t1,t2"));
        break;
      case 3:
        if (!has_loop) {
          w.Body(Pasm("", "", "mov", "t3,#8"));
          w.Body(Pasm(":loop", "", "shl", "t1,#1", "wc"));
          w.Body(Pasm("", "", "rcl", "t2,#1"));
          w.Body(Pasm("", "", "djnz", "t3,#:loop"));
          has_loop = true;
        } else {
          w.Body(Pasm("", "", "shr", "t1,#" + std::to_string(1 + random.Below(31))));
        }
        break;
      case 4:
        w.Body(Pasm("", "", "test", "t1,mask", "wz"));
        // $ is the address of the jump itself, so $+2 passes over the "or" and lands on the "nop",
        // which must stay the second instruction after it.
        w.Body(Pasm("", "if_z", "jmp", "#$+2"));
        w.Body(Pasm("", "", "or", "t2,t1"));
        w.Body(Pasm("", "", "nop", ""));
        break;
      case 5:
        w.Body(Pasm("", "", "call", "#push", "' result on the stack"));
        break;
      case 6:
        w.Body("                                        ' the operand is in t1 from here on");
        break;
      case 7:
        w.Body(Pasm("", "", "wrlong", "t1,sp"));
        break;
      case 8:
        w.Body(Pasm("", "", "and", "t1,#$FF"));
        break;
      case 9:
        w.Body(Pasm("", "if_nz", "add", "t1,t2", "wz"));
        break;
      case 10:
        w.Body(Pasm("", "", "tjz", "t1,#fetch"));
        break;
      case 11:
        w.Body(Pasm("", "", "movs", "op_" + std::to_string(number) + ",t1"));
        w.Body(Pasm("op_" + std::to_string(number), "", "mov", "t2,0-0"));
        break;
      case 12:
        w.Body(Pasm("", "", "sub", "t1,#1", "wz ' count down"));
        break;
      default:
        w.Body(Pasm("", "", "mov", "t1,t2"));
        break;
    }
  }
  w.Body(Pasm("", "", "jmp", "#fetch"));
  if (random.OneIn(6)) {
    w.Body(Pasm("long_name_table_" + std::to_string(number), "", "long", "0[4]"));
  }
  if (random.OneIn(10)) {
    // Written with Line so that no random directive falls between REMOVE and its END. The name
    // keeps its ".", unlike the routine's label.
    w.Line("' <<REMOVE " + std::string(op.name) + ">>");
    w.Line(Pasm("", "", "jmp", "#Crash"));
    w.Line("' <<END>>");
  }
  w.CloseAll();
  w.Line("");
}

}  // namespace

std::string GenerateKernel(int64_t lines, uint64_t seed) {
  // The changed seed gives the kernel a different random sequence from the listing made with the
  // same seed.
  Random random(seed ^ 0x5A5A5A5Aull);
  std::string out;
  out.reserve(static_cast<size_t>(lines) * 34 + 8192);
  KernelWriter w(out, random);
  const std::vector<Opcode>& opcodes = Opcodes();

  w.Line("' Bench kernel: a bytecode virtual machine template, generated for measurements.");
  // The template stage in stages_benchmark.cpp skips everything up to and including this line and
  // sorts only what follows.
  w.Line("' <<KERNEL FOR LCC>>");
  w.Line("CON");
  w.Directive("INSERT CLKMODE");
  w.Line("  _clkmode = xtal1 + pll16x");
  w.Line("  _xinfreq = 5_000_000");
  w.Directive("END");
  w.Directive("INSERT OPCVALUES");
  w.Directive("END");
  w.Line("  STACK_SIZE = 64");
  w.Line("");
  w.Line("VAR");
  w.Line("  long cog");
  w.Line("  long stack[STACK_SIZE]");
  w.Line("");
  w.Line("PUB start(code) : okay");
  w.Line("  stop");
  w.Line("  okay := cog := cognew(@entry, code) + 1");
  w.Line("");
  w.Line("PUB stop");
  w.Line("  if cog");
  w.Line("    cogstop(cog~ - 1)");
  w.Line("");
  w.Line("PUB version");
  w.Directive("INSERT BYTECODEVERSION");
  w.Line("  return String( \"00\" )");
  w.Directive("END");
  w.Line("");
  w.Line("PUB source");
  w.Directive("INSERT SOURCEFILE");
  w.Directive("END");
  w.Line("");
  w.Line("DAT");
  w.Directive("INSERT HEADER");
  w.Directive("END");
  w.Line(Pasm("", "", "org", "0"));
  w.Line(Pasm("entry", "", "mov", "pc,par"));
  w.Line(Pasm("", "", "mov", "sp,stack_base"));
  w.Line(Pasm("fetch", "", "rdbyte", "t1,pc"));
  w.Line(Pasm("", "", "add", "pc,#1"));
  // Opcode $C6 becomes 6 and then the address of OpcTable plus 6. An opcode below $C0 borrows and
  // sets C, which sends the next instruction to Crash.
  w.Line(Pasm("", "", "sub", "t1,#$C0", "wc"));
  w.Line(Pasm("", "if_c", "jmp", "#Crash"));
  w.Line(Pasm("", "", "add", "t1,#OpcTable"));
  w.Line(Pasm("", "", "jmp", "*t1", "' dispatch through the table"));
  w.Directive("INSERT OPCTABLE");
  w.Line(Pasm("OpcTable", "", "jmp", "#Crash"));
  w.Directive("END");
  w.Line(Pasm("push", "", "sub", "sp,#4"));
  w.Line(Pasm("", "", "wrlong", "t1,sp"));
  // The call instruction stores its return address in the instruction at push_ret, a label found
  // by adding _ret to the routine's name, so the two labels must be renamed together.
  w.Line(Pasm("push_ret", "", "ret", ""));
  w.Line(Pasm("Crash", "", "jmp", "#Crash"));
  w.Line(Pasm("mask", "", "long", "$8000_0000"));
  w.Line(Pasm("stack_base", "", "long", "0"));
  w.Line(Pasm("pc", "", "res", "1"));
  w.Line(Pasm("sp", "", "res", "1"));
  w.Line(Pasm("t1", "", "res", "1"));
  w.Line(Pasm("t2", "", "res", "1"));
  w.Line(Pasm("t3", "", "res", "1"));
  w.Line("");

  // The tail below takes 20 lines; the body fills up to it.
  constexpr int64_t kTail = 20;
  // A routine has at most 24 steps of four lines and 10 lines around them, 106 in all; the rest is
  // room for random directives.
  constexpr int64_t kLongestChunk = 200;
  // Numbers routines and Spin methods alike. The first 64 chunks are routines in opcode order, as
  // far as the size allows; chunk 70 would again be entry 6, PUSHB, labelled "r70_PUSHB".
  int64_t chunk = 0;
  // One routine per opcode of the dispatch range first, then any mix.
  while (w.lines() + kTail + kLongestChunk < lines) {
    if (chunk >= 64 && random.Below(10) < 3) {
      SpinChunk(w, random, chunk);
    } else {
      PasmChunk(w, random, chunk, opcodes[16 + static_cast<size_t>(chunk % 64)]);
    }
    ++chunk;
  }
  // Brings the count to exactly lines minus the tail. For 120 lines there is no room for a chunk:
  // 59 heading lines, 41 of these and the 20 of the tail make 120.
  while (w.lines() + kTail < lines) {
    w.Line(w.lines() % 2 == 0 ? "' spare line of the kernel" : "");
  }

  w.Line("DAT");
  w.Line("' names of the opcodes, for the debugger");
  w.Directive("INSERT OPCNAMES");
  w.Line(Pasm("OpcNames", "", "byte", "0"));
  w.Directive("END");
  w.Line("' variables of the C program");
  w.Directive("INSERT VARNAMES");
  w.Line(Pasm("VarNames", "", "byte", "0"));
  w.Directive("END");
  w.Line("' the compiled C program");
  w.Line(Pasm("", "", "long", "0", "' keeps the image long-aligned"));
  w.Directive("INSERT LCCCODE");
  w.Line(Pasm("LccCode", "", "byte", "0"));
  w.Directive("END");
  w.Line(Pasm("LccEnd", "", "byte", "0"));
  w.Line("");
  w.Line("CON");
  w.Line("  ' end of the kernel");
  w.Line("  LAST = 0");
  w.Line("");
  return out;
}

}  // namespace veltrix::bench
