// bytecode_image_test.cpp - runs of the built program whose kernel template asks for the
// bytecode image, with opcode tables behind it that show the used opcodes.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "test_support.h"

namespace veltrix {
namespace {
using test::CrLf;
using test::Lst;
using test::Opc;
using test::RunResult;
using test::RunVeltrix;
using test::Sp;
using test::TempDir;

// Feeds small made-up listings and kernel templates to the real veltrix program and compares the
// generated program text and both output streams with text spelled out here. A test hands its
// listing and template body to BuildProgram, which runs veltrix in a directory of its own and
// returns the results in a Built. The expected image lines are put together from Image, kLabel and
// kIndent, so their column layout is stated in one place. The last test also computes its listing
// and its expected image side by side in one loop, tracking the program counter as it goes.
const std::string kEnd = test::ListingEnd();

// An image line: the bytes, spaces up to column 48, the comment from column 49.
std::string Image(std::string bytes, const std::string& comment) {
  // resize pads short text but would also cut text longer than 48 characters, so the bytes passed
  // in, label or indent included, must fit.
  bytes.resize(48, ' ');
  return bytes + "' " + comment;
}
// Eight characters, the same width as kIndent, so "byte" starts in column 9 on labelled and
// unlabelled lines alike.
const std::string kLabel = "LccCode ";
const std::string kIndent = Sp(8);

struct Built {
  RunResult run;
  std::string spin;
};

// The kernel body is given without its surroundings; test::KernelTemplate makes the template from
// it.
Built BuildProgram(const std::vector<std::string>& listing,
                   const std::vector<std::string>& kernel_body) {
  TempDir dir;
  dir.Write("prog.Lst", CrLf(listing));
  dir.Write("Kernel.Spin", test::KernelTemplate(kernel_body));
  // A braced list is evaluated from left to right, so the run has finished before prog.Spin is
  // read. Swapping the members of Built would read the file too early. The text is returned by
  // value because dir ends with this call.
  return {RunVeltrix(dir.path(), {"prog"}), dir.Read("prog.Spin")};
}

// With no table markers in the template, the opcode report on standard output must come from the
// run itself, not from writing a table.
const std::vector<std::string> kImageOnly = {"DAT", "' <<INSERT LCCCODE>>", "' <<END>>"};

// The image with every kind of line, then the tables, which now show "*" for each opcode the
// image used.
TEST(BytecodeImageRun, ImageThenTablesShowUsedOpcodes) {
  const std::string back = Lst("0008    C1", Sp(8) + "ADD");
  Built built = BuildProgram(
      {
          Lst("", "; test program"),
          Opc("C0", "PUSH"),
          Opc("C1", "ADD"),
          Opc("C2", "DROP"),
          Opc("C4", "SWAP"),
          Lst("0003    C0 05", "main:   PUSH    5"),
          Lst("0005    C1", Sp(8) + "ADD"),
          Lst("0006    C2 00", "count:  WORD    194"),  // a data line marks nothing
          Lst("000A    C0 07", Sp(8) + "PUSH    7"),
          back,
          "0009    C0",
          Lst("000A", Sp(8) + "ALIGN   2"),
          kEnd,
          "Symbol table",
          Lst("0010    C2", Sp(8) + "DROP"),
      },
      {
          "CON",
          "' <<INSERT OPCVALUES>>",
          "' <<END>>",
          "DAT",
          "' <<INSERT LCCCODE>>",
          "' <<END>>",
          "' <<INSERT OPCTABLE>>",
          "' <<END>>",
          "' <<INSERT OPCNAMES>>",
          "' <<END>>",
          "CON",
          "' <<INSERT OPCVALUES>>",
          "' <<END>>",
      });
  EXPECT_EQ(built.spin, CrLf({
                            "",
                            "CON",
                            "",
                            "  VAL_PUSH" + Sp(6) + "= $C0",
                            "  VAL_ADD" + Sp(7) + "= $C1",
                            "  VAL_DROP" + Sp(6) + "= $C2",
                            "  VAL_SWAP" + Sp(6) + "= $C4",
                            "",
                            "DAT",
                            "",
                            kLabel + "byte    $00, $00, $00",
                            Image(kIndent + "byte    $C0, $05", "0003  main:   PUSH    5"),
                            Image(kIndent + "byte    $C1", "0005" + Sp(10) + "ADD"),
                            Image(kIndent + "byte    $C2, $00", "0006  count:  WORD    194"),
                            kIndent + "byte    $00, $00",
                            Image(kIndent + "byte    $C0, $07", "000A" + Sp(10) + "PUSH    7"),
                            kIndent,
                            Image(kIndent + "byte    $C1", "0008" + Sp(10) + "ADD"),
                            Image(kIndent + "byte    $C0", "0009"),
                            Image(kIndent, "000A" + Sp(10) + "ALIGN   2"),
                            "",
                            "OpcTable" + Sp(8) + "jmp" + Sp(5) + "#*" + Sp(22) + "' $C0",
                            Sp(16) + "jmp" + Sp(5) + "#*" + Sp(22) + "' $C1",
                            Sp(16) + "jmp" + Sp(5) + "#DROP" + Sp(19) + "' $C2",
                            Sp(16) + "jmp" + Sp(5) + "#Crash" + Sp(18) + "' $C3 - Missing Opcode",
                            Sp(16) + "jmp" + Sp(5) + "#SWAP" + Sp(19) + "' $C4",
                            "",
                            "OpcNames" + Sp(8) + "byte" + Sp(4) + "$C0 , \"*\"" + Sp(7) + ", 0",
                            Sp(16) + "byte" + Sp(4) + "$C1 , \"*\"" + Sp(7) + ", 0",
                            Sp(16) + "byte" + Sp(4) + "$C2 , \"DROP\"" + Sp(4) + ", 0",
                            Sp(16) + "byte" + Sp(4) + "$C4 , \"SWAP\"" + Sp(4) + ", 0",
                            Sp(16) + "byte" + Sp(4) + "$00 , \"?\"" + Sp(7) + ", 0",
                            "",
                            "CON",
                            "",
                            "  VAL_*" + Sp(9) + "= $C0",
                            "  VAL_*" + Sp(9) + "= $C1",
                            "  VAL_DROP" + Sp(6) + "= $C2",
                            "  VAL_SWAP" + Sp(6) + "= $C4",
                            "",
                        }));
  // The kernel holds none of the routines that its table jumps to.
  EXPECT_EQ(built.run.out,
            CrLf({"", "No routine PUSH for opcode $C0", "No routine ADD for opcode $C1",
                  "No routine DROP for opcode $C2", "No routine SWAP for opcode $C4",
                  "Unused  Opcode $C2 DROP", "Missing Opcode $C3", "Unused  Opcode $C4 SWAP"}));
  EXPECT_EQ(built.run.err, "Mismatch pc C " + back + "\r\n");
  EXPECT_EQ(built.run.status, 0);
}

TEST(BytecodeImageRun, FirstLineAtZeroAndLowerCaseEnding) {
  Built built = BuildProgram(
      {
          Opc("C0", "PUSH"),
          Lst("0000    C0 01", Sp(8) + "PUSH    1"),
          Lst("0002    C0 02", Sp(8) + "PUSH    2"),
          Lst("e000    C0 03", Sp(8) + "PUSH    3"),
          Lst("0004    C0 04", Sp(8) + "PUSH    4"),
          kEnd,
      },
      kImageOnly);
  EXPECT_EQ(built.spin, CrLf({
                            "",
                            "DAT",
                            "",
                            Image(kLabel + "byte    $C0, $01", "0000" + Sp(10) + "PUSH    1"),
                            Image(kIndent + "byte    $C0, $02", "0002" + Sp(10) + "PUSH    2"),
                            "",
                        }));
  // The code line the image lost is said, at the line that ended the image.
  EXPECT_EQ(built.run.out, CrLf({"", "Code lines after this line are left out: " +
                                         Lst("e000    C0 03", Sp(8) + "PUSH    3")}));
  EXPECT_EQ(built.run.err, "");
}

// A heading that begins with a letter from G to Z, before the first code line, leaves the
// image empty: every named opcode of the dispatch range is unused, and each unnamed one
// missing.
TEST(BytecodeImageRun, HeadingBeforeTheCodeEndsTheImage) {
  Built built = BuildProgram(
      {
          "Listing of prog",
          Opc("90", "PUSHI"),
          Opc("C0", "PUSH"),
          Opc("C2", "DROP"),
          Lst("0000    C0", Sp(8) + "PUSH"),
          kEnd,
      },
      kImageOnly);
  EXPECT_EQ(built.spin, CrLf({"", "DAT", ""}));
  EXPECT_EQ(built.run.out,
            CrLf({"", "Code lines after this line are left out: Listing of prog",
                  "Unused  Opcode $C0 PUSH", "Missing Opcode $C1", "Unused  Opcode $C2 DROP"}));
  EXPECT_EQ(built.run.err, "");
}

// A line of another character ends the image; the code lines after it, before the end line,
// are lost, which is said once at that line. Lines behind the end line are no loss.
TEST(BytecodeImageRun, AForeignLineBeforeCodeLinesIsAWarningAtItsLine) {
  struct Case {
    std::vector<std::string> listing;
    std::string err;
  };
  const std::string oops = "oops this is not a listing line";
  const Case cases[] = {
      {{Opc("C0", "PUSH"), Lst("0000    C0", Sp(8) + "PUSH"), oops,
        Lst("0001    C0", Sp(8) + "PUSH"), Lst("0002    C0", Sp(8) + "PUSH"), kEnd},
       "prog.Lst:3: warning: Code lines after this line are left out: " + oops + "\r\n"},
      {{Opc("C0", "PUSH"), Lst("0000    C0", Sp(8) + "PUSH"), oops, kEnd,
        Lst("0001    C0", Sp(8) + "PUSH")},
       ""},
      {{Opc("C0", "PUSH"), Lst("0000    C0", Sp(8) + "PUSH"), kEnd, oops,
        Lst("0001    C0", Sp(8) + "PUSH")},
       ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("prog.Lst", CrLf(c.listing));
    dir.Write("Kernel.Spin", test::KernelTemplate(kImageOnly));
    RunResult run = RunVeltrix(dir.path(), {"--message-format=gnu", "--quiet", "prog"});
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, 0);
  }
}

// A byte field shifted by a column is no field: the line is a bad byte field, not a line
// whose byte goes missing without a word.
TEST(BytecodeImageRun, AShiftedByteFieldIsABadByteField) {
  TempDir dir;
  const std::string shifted = Lst("0001     C4", Sp(8) + "INDIRI4");
  dir.Write("prog.Lst", CrLf({Opc("C0", "PUSH"), Opc("C4", "INDIRI4"),
                              Lst("0000    C0", Sp(8) + "PUSH"), shifted, kEnd}));
  dir.Write("Kernel.Spin", test::KernelTemplate(kImageOnly));
  RunResult run = RunVeltrix(dir.path(), {"--message-format=gnu", "--quiet", "prog"});
  EXPECT_EQ(run.err, "prog.Lst:4: warning: Bad byte field " +
                         std::string(TrimTrailingSpaces(shifted)) + "\r\n");
}

// The hexadecimal digits of n in upper case, at least width of them.
std::string Hex(unsigned n, int width) {
  // Holds up to 15 digits and the closing zero; a larger width would be cut short.
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", width, n);
  return text;
}

// A listing of thousands of code lines: the whole image arrives in place, in order, with its
// filler and its warning, and the tables behind it show the opcodes it used.
TEST(BytecodeImageRun, LargeImageArrivesWholeInItsPlace) {
  // Two bytes a line, less 4 and plus 3 for the two jumps, put the last line at 3E7D. Addresses
  // thus keep four digits and never start with an E, which would end the image early.
  constexpr int kCodeLines = 8000;
  std::vector<std::string> listing = {Opc("C0", "PUSH"), Opc("C1", "ADD")};
  std::vector<std::string> image;
  std::string warnings;
  unsigned pc = 0;
  for (int n = 0; n < kCodeLines; ++n) {
    const std::string& prefix = n == 0 ? kLabel : kIndent;
    unsigned address = pc;
    if (n == 3000) address = pc - 4;  // backwards: a warning, then the line
    if (n == 5000) address = pc + 3;  // a gap of three bytes: a filler line
    const std::string opcode = n % 5 == 4 ? "C1" : "C0";
    const std::string byte = Hex(static_cast<unsigned>(n) & 0xFF, 2);
    // The text says PUSH even where the byte is C1, yet the names table below must show both
    // opcodes as used: the byte decides, not the mnemonic.
    const std::string source = Sp(8) + "PUSH    " + std::to_string(n);
    const std::string line = Lst(Hex(address, 4) + "    " + opcode + " " + byte, source);
    listing.push_back(line);
    // At n = 3000 the counter is 1770 and the address 176C, so the warning reads "Mismatch pc 1770
    // 176C" and so on.
    if (address < pc) {
      warnings += "Mismatch pc " + Hex(pc, 1) + " " + line + "\r\n";
      image.push_back(prefix);
    } else if (address > pc) {
      image.push_back(prefix + "byte    $00, $00, $00");
    }
    // Only the first line finds the image empty and takes the label.
    image.push_back(Image((image.empty() ? kLabel : kIndent) + "byte    $" + opcode + ", $" + byte,
                          Hex(address, 4) + "  " + source));
    // Counting goes on from the address of the line, not from the old counter, so one jump back
    // gives one warning and the lines after it match again.
    pc = address + 2;
  }
  listing.push_back(kEnd);
  Built built = BuildProgram(listing, {"DAT", "' <<INSERT LCCCODE>>", "' <<END>>",
                                       "' after the image", "' <<INSERT OPCNAMES>>", "' <<END>>"});
  const std::string want_image = CrLf(image);
  // The assertion must stop the test here, since compare and substr throw when given npos as a
  // position.
  const size_t at = built.spin.find(kLabel);
  ASSERT_NE(at, std::string::npos);
  // A plain true or false keeps a failure message short, where an equality check would print
  // thousands of lines.
  EXPECT_TRUE(built.spin.compare(at, want_image.size(), want_image) == 0)
      << "the image differs from the listing's";
  // Comparing everything up to the end of the file also catches image lines that are doubled or
  // arrive late, behind the template text.
  EXPECT_EQ(built.spin.substr(at + want_image.size()),
            CrLf({"", "' after the image", "",
                  "OpcNames" + Sp(8) + "byte" + Sp(4) + "$C0 , \"*\"" + Sp(7) + ", 0",
                  Sp(16) + "byte" + Sp(4) + "$C1 , \"*\"" + Sp(7) + ", 0",
                  Sp(16) + "byte" + Sp(4) + "$00 , \"?\"" + Sp(7) + ", 0", ""}));
  EXPECT_EQ(built.run.out, "\r\n");
  EXPECT_EQ(built.run.err, warnings);
  EXPECT_EQ(built.run.status, 0);
}

}  // namespace
}  // namespace veltrix
