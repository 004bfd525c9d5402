// source_listing_test.cpp - reading the source listing into the opcode and code-line tables.

#include "veltrix/listing/source_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/numbers.h"
#include "test_support.h"
#include "veltrix/listing/listing_image.h"
#include "veltrix/listing/listing_line.h"

namespace veltrix {
namespace {

using test::ContextFixture;

struct WantCodeLine {
  std::string label;
  int32_t address;
  int32_t size;
  bool operator==(const WantCodeLine&) const = default;
};

std::vector<std::pair<int, std::string>> NamedOpcodes(const RunContext& ctx) {
  std::vector<std::pair<int, std::string>> named;
  for (int n = 0; n < 256; ++n) {
    if (!ctx.OpcodeNames[n].empty()) named.emplace_back(n, ctx.OpcodeNames[n]);
  }
  return named;
}

std::vector<WantCodeLine> CodeLinesOf(const RunContext& ctx) {
  std::vector<WantCodeLine> lines;
  for (const CodeLine& line : ctx.CodeLines) {
    lines.push_back({std::string(ctx.Text(line.label)), line.address, line.size});
  }
  return lines;
}

// A listing line with its label at column 25, directive at 33 and operand at 41. The label
// must end before column 32.
std::string DataLine(const std::string& address, const std::string& label,
                     const std::string& directive, const std::string& operand) {
  EXPECT_LT(label.size(), 8u);
  std::string line = address;
  line.resize(24, ' ');
  line += label;
  line.resize(32, ' ');
  line += directive;
  line.resize(40, ' ');
  return line + operand;
}

struct ListingCase {
  const char* fixture;
  std::string options;
  std::string want_options;
  std::vector<std::pair<int, std::string>> want_names;
  int32_t want_max_opcode;
  std::vector<WantCodeLine> want_code_lines;
};

TEST(ReadSourceListing, FillsTablesFromFixtures) {
  const ListingCase cases[] = {
      {"opcodes.Lst",
       "",
       "",
       {{0, "ZERO"},
        {1, "A_B.C"},
        {2, "SUB2"},
        {3, "MUL"},
        {5, "DIV"},
        {8, "TAB\tNAME"},  // a tab is no space
        {16, "SIXTEEN"},
        {31, "LOW_HEX"}},  // "1f": either case of hexadecimal digit
       31,
       {}},
      // The second line's columns 9-10 hold no hexadecimal digit, so it names opcode 0 too.
      {"opcode0.Lst", "", "", {{0, "SECOND"}}, 0, {}},
      {"sparse.Lst", "", "", {{5, "FIVE"}, {200, "TWOHUNDRED"}}, 200, {}},
      {"data.Lst",
       "",
       "",
       {},
       0,
       {{"flag", 0x0000, 1},
        {"count", 0x0002, 2},
        {"big", 0x1A2B3, 4},
        {"odd", 0xFF, 1},
        {"atzero", 0, 2},  // the line begins with a space: no address
        {"nocolon BYTE    5", 0x10, 1},
        {"last", 0x20, 4}}},
      {"flags.Lst", "/BATCH", "/BATCH/Debug/Two Words/lower", {}, 0, {}},
      {"flags.Lst", "/QUIET", "/QUIET", {}, 0, {}},
      {"end_kind.Lst", "", "", {{1, "ONE"}}, 1, {}},
      {"end_short.Lst", "", "", {{1, "ONE"}}, 1, {}},
      {"not_end.Lst", "", "", {{9, "NINE"}}, 9, {}},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " with options '" + c.options + "'");
    std::string text = test::ReadSourceFile(std::string("tests/fixtures/listing/") + c.fixture);
    ASSERT_FALSE(text.empty());
    // The heading line describes the fixture; it must not itself be a line the reader acts on.
    const std::string heading = text.substr(0, text.find('\r'));
    ASSERT_FALSE(IsUpperHexDigit(heading[0]));
    ASSERT_EQ(ClassifyListingLine(heading), ListingLineKind::kOther);

    ContextFixture f;
    f.dir.Write("Prog.Lst", text);
    f.ctx.SourceName = "Prog";
    f.ctx.Options = c.options;
    Error err;
    ASSERT_TRUE(ReadSourceListing(f.ctx, &err)) << err.text;
    EXPECT_EQ(f.ctx.Options, c.want_options);
    EXPECT_EQ(NamedOpcodes(f.ctx), c.want_names);
    EXPECT_EQ(f.ctx.MaxOpcode, c.want_max_opcode);
    EXPECT_EQ(CodeLinesOf(f.ctx), c.want_code_lines);
    // The heading ends the image: the reader says so where code lines follow it (data.Lst),
    // and reports nothing else.
    const std::string stopped = "Code lines after this line are left out: " + heading + "\r\n";
    EXPECT_EQ(f.console.out(), std::string(c.fixture) == "data.Lst" ? stopped : "");
  }
}

TEST(ReadSourceListing, FindsTheListingInAnyCaseAndFailsWhenItIsMissing) {
  ContextFixture f;
  f.ctx.SourceName = "DEMO";
  f.ctx.OpcodeNames[3] = "KEPT";
  Error err;
  EXPECT_FALSE(ReadSourceListing(f.ctx, &err));
  EXPECT_EQ(err.text, "Cannot open DEMO.Lst");
  EXPECT_EQ(err.file, "DEMO.Lst");
  EXPECT_EQ(f.ctx.OpcodeNames[3], "KEPT");

  f.dir.Write("demo.lst", test::CrLf({DataLine("", "", "OPC", "NAME")}));
  EXPECT_TRUE(ReadSourceListing(f.ctx, &err));
  EXPECT_EQ(NamedOpcodes(f.ctx), (std::vector<std::pair<int, std::string>>{{0, "NAME"}}));
}

TEST(ReadSourceListing, KeepsEveryEntryPastFifteenHundredLabels) {
  std::string text;
  std::vector<WantCodeLine> want;
  const char* directives[] = {"BYTE", "WORD", "LONG"};
  const int32_t sizes[] = {1, 2, 4};
  for (int i = 0; i < 1600; ++i) {
    std::string label = "v" + std::to_string(i);
    text += DataLine(HexText(i * 4), label + ":", directives[i % 3], "0") + "\r\n";
    want.push_back({label, i * 4, sizes[i % 3]});
  }
  ContextFixture f;
  LineReader reader(text);
  ReadSourceListing(f.ctx, reader);
  EXPECT_EQ(CodeLinesOf(f.ctx), want);
}

// The tables end at the end line; the image's code lines and the version line are kept from
// the same reading, also behind it.
TEST(ReadSourceListing, KeepsTheImageAndVersionAlsoBehindTheEndLine) {
  const std::string text = test::CrLf({
      test::Lst("        C0", "        OPC     PUSH"),
      test::Lst("0000    C0 05", "        PUSH    5"),
      test::ListingEnd(),
      test::Lst("        07", "        VER     7"),
      test::Lst("        C1", "        OPC     ADD"),
      test::Lst("0002    C0", "        PUSH"),
  });
  ContextFixture f;
  LineReader reader(text);
  ReadSourceListing(f.ctx, reader);
  EXPECT_EQ(NamedOpcodes(f.ctx), (std::vector<std::pair<int, std::string>>{{0xC0, "PUSH"}}));
  ASSERT_TRUE(f.ctx.Listing.VersionFound);
  EXPECT_EQ(f.ctx.Listing.Version, "07");
  std::vector<std::string> sources;
  for (size_t i = 0; i < f.ctx.Listing.Lines.size(); ++i) {
    const ImageLineFields fields(f.ctx.Listing, i, 0);
    sources.push_back(std::string(fields.source_indent(), ' ') + std::string(fields.source()));
  }
  EXPECT_EQ(sources, (std::vector<std::string>{"        PUSH    5", "        PUSH"}));
}

// Each image line and each stored opcode name knows its line in the listing file; so does
// the first instruction line that uses an opcode (a data line uses none).
TEST(ReadSourceListing, KeepsTheListingLinesOfCodeLinesAndOpcodes) {
  const std::string text = test::CrLf({
      "  Listing of prog",                                   // 1
      test::Lst("        C0", "        OPC     PUSH"),       // 2
      test::Lst("        C1", "        OPC     ADD"),        // 3
      test::Lst("        C1", "        OPC     ADD ; two"),  // 4: a name with a space is none
      test::Lst("        C2", "        OPC     DROP"),       // 5
      test::Lst("        C2", "        OPC     POP"),        // 6: the later name wins
      "",                                                    // 7
      test::Lst("0000    C1 05", "        ADD     5"),       // 8
      test::Lst("0002    C0", "x:      BYTE    $C0"),        // 9: data, no use
      test::Lst("0003    C0", "        PUSH"),               // 10
      test::Lst("0004    C1", "        ADD"),                // 11
      test::ListingEnd(),                                    // 12
  });
  ContextFixture f;
  LineReader reader(text);
  ReadSourceListing(f.ctx, reader);
  EXPECT_EQ(f.ctx.OpcodeLines[0xC0], 2);
  EXPECT_EQ(f.ctx.OpcodeLines[0xC1], 3);
  EXPECT_EQ(f.ctx.OpcodeLines[0xC2], 6);
  EXPECT_EQ(f.ctx.OpcodeLines[0xC3], 0);
  std::vector<int32_t> lines;
  for (const ImageLine& line : f.ctx.Listing.Lines) lines.push_back(line.listing_line);
  EXPECT_EQ(lines, (std::vector<int32_t>{8, 9, 10, 11}));
  EXPECT_EQ(f.ctx.Listing.FirstUseLines[0xC0], 10);
  EXPECT_EQ(f.ctx.Listing.FirstUseLines[0xC1], 8);
  EXPECT_EQ(f.ctx.Listing.FirstUseLines[0xC2], 0);
}

// An image line gives back its listing line (without trailing spaces) whether it keeps the
// line laid out, as numbers and source text, or whole; a line keeps numbers only where they
// give back the same text and it follows on the bytes before it.
TEST(ReadSourceListing, ImageLinesGiveBackTheirListingLines) {
  struct Case {
    std::string line;
    bool whole;
  };
  const Case cases[] = {
      {test::Lst("0000    C0 05", "main:   PUSH    5"), false},
      {test::Lst("0002    C1 02 03 04 05", "        ADD") + "   ", false},
      {"0007    C2", false},
      {test::Lst("0008", "        ALIGN 4"), false},
      {test::Lst("0008    C3", std::string(300, ' ') + "X"), false},
      {test::Lst("0009    C4", "\tTAB"), false},
      {test::Lst("000C    C5", "        PUSH"), true},  // after a gap
      {test::Lst("000D    c6", "        PUSH"), true},  // a lower-case digit
      {test::Lst("000E    C7", "        PUSH"), false},
      {test::Lst("0000F   C8", "        PUSH"), true},      // a leading zero too many
      {test::Lst("0010    C9  0A", "        PUSH"), true},  // two spaces between fields
      {"0011    CA 01 02 03 04 05 06", true},               // six fields
      {test::Lst("0018   CB 04", "        PUSH"), true},    // shifted by a column
      {test::Lst("001A\tCC", "        PUSH"), true},
      {test::Lst("FFFF    CD", "        PUSH"), true},
      {test::Lst("10000   CE 01", "        PUSH"), false},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  const std::string text = test::CrLf(lines);
  ContextFixture f;
  LineReader reader(text);
  ReadSourceListing(f.ctx, reader);
  ASSERT_EQ(f.ctx.Listing.Lines.size(), std::size(cases));
  int32_t pc = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    const ImageLineFields fields(f.ctx.Listing, i, pc);
    EXPECT_EQ(f.ctx.Listing.Lines[i].whole_line, cases[i].whole);
    EXPECT_EQ(fields.line(), TrimTrailingSpaces(cases[i].line));
    EXPECT_EQ(fields.address_text(), AddressText(cases[i].line));
    pc = fields.address() + static_cast<int32_t>(fields.byte_count());
  }
}

// Whether the listing held its end line, in either form; a listing cut short has none.
TEST(ReadSourceListing, TellsWhetherTheEndLineWasSeen) {
  struct Case {
    std::string what;
    std::vector<std::string> lines;
    bool end_seen;
  };
  const Case cases[] = {
      {"empty listing", {}, false},
      {"cut short",
       {test::Lst("        C0", "        OPC     PUSH"), test::Lst("0000    C0")},
       false},
      {"35-character end line", {test::Lst("0000    C0"), test::ListingEnd()}, true},
      {"end line with more text", {test::Lst("", "        END     main")}, true},
      {"end line before more lines", {test::ListingEnd(), test::Lst("0000    C0")}, true},
      {"ENDS is no end line", {test::Lst("", "        ENDS")}, false},
      {"END as a label", {test::Lst("", "END")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContextFixture f;
    f.ctx.ListingEndSeen = !c.end_seen;
    const std::string text = test::CrLf(c.lines);
    LineReader reader(text);
    ReadSourceListing(f.ctx, reader);
    EXPECT_EQ(f.ctx.ListingEndSeen, c.end_seen);
  }
}

// Five upper-case hexadecimal digits of n, written over text from its first character.
void PutHex5(std::string& text, size_t first, uint32_t n) {
  for (size_t i = 0; i < 5; ++i) text[first + 4 - i] = "0123456789ABCDEF"[(n >> (4 * i)) & 15u];
}

// A million lines in one pass: the reader must not do work that grows with what it has
// already read (the flags appended to Options, the labels stored so far).
TEST(ReadSourceListing, ReadsAMillionLinesInOnePass) {
  constexpr int kBlocks = 250000;  // four lines each
  std::string data = DataLine("00000", "x00000:", "LONG", "0") + "\n";
  const std::string flag = DataLine("", "", "FLG", "F") + "\n";
  std::string opcode = DataLine("        00", "", "OPC", "N00000") + "\n";
  std::string code = DataLine("00000", "", "JMP", "loop") + "\n";
  std::string text;
  text.reserve(kBlocks * (data.size() + flag.size() + opcode.size() + code.size()) + 100);
  for (int i = 0; i < kBlocks; ++i) {
    PutHex5(data, 0, i);
    PutHex5(data, 25, i);  // the label
    PutHex5(opcode, 41, i);
    opcode.replace(8, 2, HexByte(i));
    PutHex5(code, 0, i);
    text += data;
    text += flag;
    text += opcode;
    text += code;
  }
  text += DataLine("", "", "END", "") + "\n";
  text += DataLine("0000", "late:", "LONG", "0") + "\n";

  ContextFixture f;
  f.ctx.Options = "/BATCH";
  LineReader reader(text);
  ReadSourceListing(f.ctx, reader);
  ASSERT_EQ(f.ctx.CodeLines.size(), static_cast<size_t>(kBlocks));
  EXPECT_EQ(f.ctx.Text(f.ctx.CodeLines.back().label), "x3D08F");  // kBlocks - 1
  EXPECT_EQ(f.ctx.CodeLines.back().address, kBlocks - 1);
  EXPECT_EQ(f.ctx.CodeLines.back().size, 4);
  EXPECT_EQ(f.ctx.Options.size(), std::string("/BATCH").size() + 2 * kBlocks);
  EXPECT_EQ(f.ctx.MaxOpcode, 255);
  // The last block with the number 255 names it: 975 * 256 + 255.
  EXPECT_EQ(f.ctx.OpcodeNames[255], "N3CFFF");
}

}  // namespace
}  // namespace veltrix
