// link_test.cpp - linking units: scopes, libraries, the machine's routines, layout and
// relocation, and the errors of a program that does not link.

#include "as/link/link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "as/opcodes.h"
#include "as_support.h"

namespace veltrix::as {
namespace {

using test::AsFile;
using test::AssembleTexts;
using test::ProgramImage;
using test::SymbolAddress;

// main calls f and returns its value.
const AsFile kMain = {"main.asm",
                      "export main\ncode\nproc main 0 0\nADDRGP4 f\nCALLI4\nRETI4\nLABELV $1\n"
                      "endproc main 0 0\nimport f\n"};
// A unit that exports the function name, which returns the static count of its file.
AsFile Counter(const std::string& file, const std::string& name) {
  return {file, "export " + name + "\ncode\nproc " + name +
                    " 0 0\nADDRGP4 count\nINDIRI4\nRETI4\nLABELV $1\nendproc " + name +
                    " 0 0\nbss\nalign 4\nLABELV count\nskip 4\n"};
}

std::vector<std::string> UnitFiles(const Program& p) {
  std::vector<std::string> files;
  for (const Unit& u : p.units) files.push_back(u.file);
  return files;
}

// The image address that the word operand of the statement at address holds.
uint32_t WordAt(const std::vector<uint8_t>& image, uint32_t address) {
  return image[address] | image[address + 1] << 8;
}

TEST(LinkProgram, StartsWithCallingMainAndResolvesAcrossFiles) {
  Program p;
  Error err;
  ASSERT_TRUE(AssembleTexts({kMain, Counter("f.asm", "f")}, {}, &p, &err)) << err.text;
  const std::vector<uint8_t> image = ProgramImage(p);
  // No address words: no relocation, so CALLD main at 0 and SYS.HALT at 3.
  ASSERT_GE(image.size(), 4u);
  EXPECT_EQ(image[0], 0xE9);
  EXPECT_EQ(WordAt(image, 1), SymbolAddress(p, "main"));
  EXPECT_EQ(image[3], 0xF4);
  EXPECT_EQ(SymbolAddress(p, "main"), 4);
  // main: ENTER at 4, CALLD f at 7.
  EXPECT_EQ(image[7], 0xE9);
  EXPECT_EQ(WordAt(image, 8), SymbolAddress(p, "f"));
}

TEST(LinkProgram, NamesThatAreNotExportedStayInTheirFile) {
  // Two files with a static "count" and a "$1" label each: no clash, and each file's code
  // reaches its own.
  Program p;
  Error err;
  const AsFile both = {"main.asm",
                       "export main\ncode\nproc main 0 0\nADDRGP4 f\nCALLI4\nADDRGP4 g\nCALLI4\n"
                       "ADDI4\nRETI4\nLABELV $1\nendproc main 0 0\n"};
  ASSERT_TRUE(AssembleTexts({both, Counter("f.asm", "f"), Counter("g.asm", "g")}, {}, &p, &err))
      << err.text;
  const std::vector<uint8_t> image = ProgramImage(p);
  std::vector<uint32_t> counts;
  for (const Symbol& s : p.symbols) {
    if (s.name == "count") counts.push_back(s.address);
  }
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_NE(counts[0], counts[1]);
  // f's ADDRGP4 is right after its ENTER, as is g's.
  const auto f = static_cast<uint32_t>(SymbolAddress(p, "f"));
  const auto g = static_cast<uint32_t>(SymbolAddress(p, "g"));
  EXPECT_EQ(image[f + 3], 0xC5);
  EXPECT_EQ(image[g + 3], 0xC5);
  EXPECT_NE(WordAt(image, f + 4), WordAt(image, g + 4));
  EXPECT_TRUE(WordAt(image, f + 4) == counts[0] || WordAt(image, f + 4) == counts[1]);
  EXPECT_TRUE(WordAt(image, g + 4) == counts[0] || WordAt(image, g + 4) == counts[1]);
  // Each file's "$1" label is its own endproc.
  EXPECT_EQ(image[f + 3 + 3 + 1 + 3], 0xEC);
}

TEST(LinkProgram, TakesOnlyTheLibraryUnitsTheProgramNeeds) {
  // f needs h; g is needed by nobody. The library order does not matter.
  const AsFile f = {"f.asm",
                    "export f\ncode\nproc f 0 0\nADDRGP4 h\nCALLI4\nRETI4\nLABELV $1\n"
                    "endproc f 0 0\nimport h\n"};
  Program p;
  Error err;
  ASSERT_TRUE(AssembleTexts({kMain}, {Counter("h.asm", "h"), Counter("g.asm", "g"), f}, &p, &err))
      << err.text;
  EXPECT_EQ(UnitFiles(p), (std::vector<std::string>{"<machine>", "main.asm", "f.asm", "h.asm"}));
  EXPECT_EQ(SymbolAddress(p, "g"), -1);
}

// A library unit for float programs only (it defines __floats_only) gives way to a later unit
// with the same names when the program's own code has no float operator, even one that only
// moves a float (ARGF4).
TEST(LinkProgram, FloatOnlyLibraryUnitsServeOnlyFloatPrograms) {
  AsFile floats = Counter("f_float.asm", "f");
  floats.text += "export __floats_only\nbss\nLABELV __floats_only\nskip 1\n";
  const AsFile plain = Counter("f_plain.asm", "f");
  const AsFile moves_a_float = {
      "main.asm",
      "export main\ncode\nproc main 4 4\nADDRLP4 0\nINDIRF4\nARGF4\nADDRGP4 f\nCALLI4\n"
      "RETI4\nLABELV $1\nendproc main 4 4\nimport f\n"};
  struct Case {
    AsFile main;
    std::string taken;
  };
  const Case cases[] = {{kMain, "f_plain.asm"}, {moves_a_float, "f_float.asm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken);
    Program p;
    Error err;
    ASSERT_TRUE(AssembleTexts({c.main}, {floats, plain}, &p, &err)) << err.text;
    EXPECT_EQ(UnitFiles(p), (std::vector<std::string>{"<machine>", "main.asm", c.taken}));
  }
}

TEST(LinkProgram, AddsTheMachineRoutinesThatAreUsed) {
  const AsFile m = {"main.asm",
                    "export main\ncode\nproc main 0 4\nCNSTI4 65\nARGI4\nADDRGP4 __putc\nCALLV\n"
                    "pop\nCNSTI4 0\nRETI4\nLABELV $1\nendproc main 0 4\nimport __putc\n"};
  Program p;
  Error err;
  ASSERT_TRUE(AssembleTexts({m}, {}, &p, &err)) << err.text;
  EXPECT_EQ(UnitFiles(p), (std::vector<std::string>{"<machine>", "main.asm", "<machine>"}));
  const std::vector<uint8_t> image = ProgramImage(p);
  const auto putc = static_cast<uint32_t>(SymbolAddress(p, "__putc"));
  // ENTER 0, ADDRF.S 0, INDIRI4, SYS.PUTC, RETV 0.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + putc, image.begin() + putc + 7),
            (std::vector<uint8_t>{0xED, 0, 0, 0x80, 0xC7, 0xF5, 0xEC}));
  // __cnt pushes the system counter and returns it.
  const AsFile c = {"main.asm",
                    "export main\ncode\nproc main 0 0\nADDRGP4 __cnt\nCALLU4\nRETU4\n"
                    "endproc main 0 0\n"};
  Program timed;
  ASSERT_TRUE(AssembleTexts({c}, {}, &timed, &err)) << err.text;
  const std::vector<uint8_t> timed_image = ProgramImage(timed);
  const auto cnt = static_cast<uint32_t>(SymbolAddress(timed, "__cnt"));
  EXPECT_EQ(std::vector<uint8_t>(timed_image.begin() + cnt, timed_image.begin() + cnt + 7),
            (std::vector<uint8_t>{0xED, 0, 0, 0xF8, 0xEB, 0, 0}));
  // A program's own __putc wins over the machine's.
  const AsFile own = {"putc.asm",
                      "export __putc\ncode\nproc __putc 0 0\nLABELV $1\n"
                      "endproc __putc 0 0\n"};
  Program q;
  ASSERT_TRUE(AssembleTexts({m}, {own}, &q, &err)) << err.text;
  EXPECT_EQ(UnitFiles(q), (std::vector<std::string>{"<machine>", "main.asm", "putc.asm"}));
}

// The start-up code marks a program that reads input with SYS.RX and calls __exit_main
// instead of main when the library defines it.
TEST(LinkProgram, StartUpSeesInputAndExitHandlers) {
  const AsFile m = {"main.asm",
                    "export main\ncode\nproc main 0 0\nADDRGP4 __input_ring\nCALLP4\nRETP4\n"
                    "endproc main 0 0\n"};
  const AsFile exit_main = {"atexit.asm",
                            "export atexit\nexport __exit_main\ncode\nproc atexit 0 0\n"
                            "LABELV $1\nendproc atexit 0 0\nproc __exit_main 0 0\nADDRGP4 main\n"
                            "CALLI4\npop\nLABELV $2\nendproc __exit_main 0 0\n"};
  const AsFile uses_atexit = {"user.asm",
                              "export main\ncode\nproc main 0 0\nADDRGP4 atexit\nCALLI4\n"
                              "RETI4\nendproc main 0 0\n"};
  struct Case {
    AsFile input;
    std::vector<uint8_t> startup;  // CALLD's target follows its opcode
  };
  const Case cases[] = {
      {m, {kSysRx, kCallDirect}},
      {uses_atexit, {kCallDirect}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.text);
    Program p;
    Error err;
    ASSERT_TRUE(AssembleTexts({c.input}, {exit_main}, &p, &err)) << err.text;
    const std::vector<uint8_t> image = ProgramImage(p);
    const size_t call = c.startup.size() - 1;
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + c.startup.size()), c.startup);
    const int target = image[call + 1] | image[call + 2] << 8;
    const bool via_exit = SymbolAddress(p, "__exit_main") >= 0;
    EXPECT_EQ(target, SymbolAddress(p, via_exit ? "__exit_main" : "main"));
    EXPECT_EQ(via_exit, c.input.text.find("atexit") != std::string::npos);
  }
}

TEST(LinkProgram, RelocatesAddressWordsAtStartUp) {
  const AsFile m = {"main.asm",
                    "export main\ncode\nproc main 0 0\nADDRGP4 p\nINDIRP4\nINDIRI4\nRETI4\n"
                    "LABELV $1\nendproc main 0 0\ndata\nalign 4\nLABELV arr\nbyte 4 1\nbyte 4 2\n"
                    "export p\nalign 4\nLABELV p\naddress arr+4\nlit\nalign 1\nLABELV $s\n"
                    "byte 1 0\n"};
  Program p;
  Error err;
  ASSERT_TRUE(AssembleTexts({m}, {}, &p, &err)) << err.text;
  const std::vector<uint8_t> image = ProgramImage(p);
  // SYS.RELOC table, CALLD main, SYS.HALT.
  EXPECT_EQ(image[0], 0xF3);
  EXPECT_EQ(image[3], 0xE9);
  EXPECT_EQ(image[6], 0xF4);
  const uint32_t table = WordAt(image, 1);
  EXPECT_EQ(table % 2, 0u);
  EXPECT_EQ(WordAt(image, table), 1u);  // one address word
  const auto pointer = static_cast<uint32_t>(SymbolAddress(p, "p"));
  EXPECT_EQ(WordAt(image, table + 2), pointer);
  // The word holds the image address of arr + 4, to which the machine adds its base.
  EXPECT_EQ(WordAt(image, pointer), SymbolAddress(p, "arr") + 4);
  EXPECT_EQ(WordAt(image, pointer + 2), 0u);
  // The table is the end of the image.
  EXPECT_EQ(p.size, table + 4);
}

TEST(LinkProgram, AddressesBeyondTheImageWrapInAWordAndNotInALong) {
  // A switch table reached through its address less four times the lowest case.
  const AsFile m = {"main.asm",
                    "export main\ncode\nproc main 0 0\nADDRGP4 $t-4004\nINDIRP4\nRETP4\n"
                    "LABELV $1\nendproc main 0 0\nlit\nalign 4\nLABELV $t\naddress $1\n"
                    "address $t-4004\n"};
  Program p;
  Error err;
  ASSERT_TRUE(AssembleTexts({m}, {}, &p, &err)) << err.text;
  const std::vector<uint8_t> image = ProgramImage(p);
  const auto main = static_cast<uint32_t>(SymbolAddress(p, "main"));
  // The table is the first thing of lit, right after main's 13 bytes of code.
  const uint32_t table = (main + 13 + 3) / 4 * 4;
  EXPECT_EQ(WordAt(image, main + 4), (table - 4004) & 0xFFFF);
  const uint32_t word = WordAt(image, table + 4) | WordAt(image, table + 6) << 16;
  EXPECT_EQ(word, table - 4004);
}

TEST(LinkProgram, AlignsEachSegmentAsLccAsks) {
  const AsFile m = {"main.asm",
                    "export main\ncode\nproc main 0 0\nCNSTI4 0\nRETI4\nLABELV $1\n"
                    "endproc main 0 0\nlit\nalign 1\nLABELV $2\nbyte 1 7\ndata\nalign 1\n"
                    "LABELV c\nbyte 1 1\nalign 2\nLABELV s\nbyte 2 2\nalign 4\nLABELV l\n"
                    "byte 4 3\nbss\nalign 1\nLABELV b\nskip 1\nalign 4\nLABELV z\nskip 8\n"};
  Program p;
  Error err;
  ASSERT_TRUE(AssembleTexts({m}, {}, &p, &err)) << err.text;
  const std::vector<uint8_t> image = ProgramImage(p);
  const auto c = SymbolAddress(p, "c");
  const auto s = SymbolAddress(p, "s");
  const auto l = SymbolAddress(p, "l");
  const auto z = SymbolAddress(p, "z");
  EXPECT_EQ(s % 2, 0);
  EXPECT_EQ(l % 4, 0);
  EXPECT_EQ(z % 4, 0);
  EXPECT_EQ(s, (c + 2) / 2 * 2);  // the next even address
  EXPECT_EQ(image[static_cast<size_t>(s)], 2);
  EXPECT_EQ(image[static_cast<size_t>(l)], 3);
  EXPECT_EQ(p.size, static_cast<uint32_t>(z + 8));
  // code, lit, data, bss in this order.
  EXPECT_LT(p.segment_start[0], p.segment_start[1]);
  EXPECT_LT(p.segment_start[1], static_cast<uint32_t>(c));
  EXPECT_LT(l, SymbolAddress(p, "b"));
}

TEST(LinkProgram, ReportsWhatDoesNotLink) {
  struct Case {
    std::vector<AsFile> files;
    std::string file;
    int32_t line;
    std::string want;
  };
  const Case cases[] = {
      {{kMain}, "main.asm", 4, "undefined symbol 'f'"},
      {{{"m.asm",
         "export main\ncode\nproc main 0 0\nfile \"m.c\"\nline 9\nADDRGP4 nothing\n"
         "INDIRI4\nRETI4\nLABELV $1\nendproc main 0 0\n"}},
       "m.c",
       9,
       "undefined symbol 'nothing' (m.asm:6)"},
      {{Counter("f.asm", "f")}, "", 0, "undefined symbol 'main': the program has no function main"},
      {{kMain, Counter("f.asm", "f"), Counter("f2.asm", "f")},
       "f2.asm",
       3,
       "symbol 'f' is defined twice: also in f.asm"},
      {{kMain, Counter("f.asm", "f"), {"big.asm", "bss\nalign 4\nLABELV big\nskip 30000\n"}},
       "",
       0,
       "the program is too large: its image has 30036 bytes (code 29 bytes, data 30007 bytes), "
       "and the hub has 28672 bytes for it (32768 less 4096 for the machine and its stack)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    Program p;
    Error err;
    EXPECT_FALSE(AssembleTexts(c.files, {}, &p, &err));
    EXPECT_EQ(err.text, c.want);
    EXPECT_EQ(err.file, c.file);
    EXPECT_EQ(err.line, c.line);
  }
}

}  // namespace
}  // namespace veltrix::as
