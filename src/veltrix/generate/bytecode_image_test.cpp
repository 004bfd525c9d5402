// bytecode_image_test.cpp - the bytecode image, its filler lines, warnings and opcode report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ascii.h"
#include "host/line_reader.h"
#include "test_support.h"
#include "veltrix/generate/generators.h"

namespace veltrix {
namespace {
using test::ContextFixture;
using test::CrLf;
using test::Lst;
using test::Sp;

// An image line: the bytes, spaces up to column 48, then the comment from column 49.
std::string Image(std::string bytes, const std::string& comment) {
  bytes.resize(48, ' ');
  return bytes + "' " + comment;
}

// A filler: count zero bytes.
std::string Zeros(int count) {
  std::string bytes = "byte    $00";
  for (int i = 1; i < count; ++i) bytes += ", $00";
  return bytes;
}

const std::string kLabel = "LccCode ";
const std::string kIndent = Sp(8);

struct ImageRun {
  std::string image;
  std::string out;
  std::string err;
};

using test::KeepListing;

ImageRun RunImage(ContextFixture& fixture, const std::vector<std::string>& listing) {
  KeepListing(fixture.ctx, listing);
  ProgramWriter out;
  WriteBytecodeImage(fixture.ctx, out);
  return {out.text(), fixture.console.out(), fixture.console.err()};
}

TEST(WriteBytecodeImage, CopiesCodeLinesAndMarksOpcodes) {
  ContextFixture fixture;
  RunContext& ctx = fixture.ctx;
  ctx.OpcodeNames[0xC0] = "PUSH";
  ctx.OpcodeNames[0xC1] = "ADD";
  ctx.OpcodeNames[0xC2] = "DROP";
  ctx.MaxOpcode = 0xC2;
  ImageRun run =
      RunImage(fixture, {
                            Lst("", "' a comment line"),
                            Lst("        C0", "        OPC     PUSH"),
                            "Zz",  // shorter than 10 characters: passed over
                            Lst("0000    C0 05", "main:   PUSH    5"),
                            Lst("0002    C1", "        ADD") + "   ",  // trailing spaces go first
                            Lst("0003    00 10", "count:  WORD    16"),
                            Lst("0005    C3 00 00 00", "ptr:    LONG    0"),
                            Lst("0009    00", "flag:   BYTE    0"),
                            "000A    C4",                    // no source text
                            Lst("000B", "        ALIGN 4"),  // no byte fields
                            "0123456789ABCDEF",              // no space: passed over
                            Lst("000B    C0 01 02 03 04", "        PUSH    1"),
                            Lst("", "        END"),
                        });
  EXPECT_EQ(run.image,
            CrLf({
                Image(kLabel + "byte    $C0, $05", "0000  main:   PUSH    5"),
                Image(kIndent + "byte    $C1", "0002          ADD"),
                Image(kIndent + "byte    $00, $10", "0003  count:  WORD    16"),
                Image(kIndent + "byte    $C3, $00, $00, $00", "0005  ptr:    LONG    0"),
                Image(kIndent + "byte    $00", "0009  flag:   BYTE    0"),
                Image(kIndent + "byte    $C4", "000A"),
                Image(kIndent, "000B          ALIGN 4"),
                Image(kIndent + "byte    $C0, $01, $02, $03, $04", "000B          PUSH    1"),
            }));
  // Data lines mark nothing; an instruction line marks its first byte, named or not, also
  // above MaxOpcode.
  EXPECT_EQ(ctx.OpcodeNames[0xC0], "*");
  EXPECT_EQ(ctx.OpcodeNames[0xC1], "*");
  EXPECT_EQ(ctx.OpcodeNames[0xC3], "");
  EXPECT_EQ(ctx.OpcodeNames[0xC4], "*");
  EXPECT_EQ(ctx.OpcodeNames[0x00], "");
  EXPECT_EQ(ctx.MaxOpcode, 0xC2);
  // $C4 is used and has no name.
  EXPECT_EQ(run.out, CrLf({"Unused  Opcode $C2 DROP", "Missing Opcode $C4"}));
  EXPECT_EQ(run.err, "");
}

TEST(WriteBytecodeImage, FillsGapsWithZeroBytes) {
  struct Case {
    const char* what;
    std::vector<std::string> listing;
    std::vector<std::string> image;
  };
  const Case cases[] = {
      {"first line at 3",
       {Lst("0003    C0", "        PUSH")},
       {kLabel + "byte    $00, $00, $00",
        Image(kIndent + "byte    $C0", "0003" + Sp(10) + "PUSH")}},
      {"gap after two bytes",
       {Lst("0000    C0 01", "        PUSH    1"), Lst("0005    C0", "        PUSH")},
       {Image(kLabel + "byte    $C0, $01", "0000" + Sp(10) + "PUSH    1"),
        kIndent + "byte    $00, $00, $00",
        Image(kIndent + "byte    $C0", "0005" + Sp(10) + "PUSH")}},
      {"gap of one byte",
       {Lst("0000    C0", "        PUSH"), Lst("0002    C0", "        PUSH")},
       {Image(kLabel + "byte    $C0", "0000" + Sp(10) + "PUSH"), kIndent + "byte    $00",
        Image(kIndent + "byte    $C0", "0002" + Sp(10) + "PUSH")}},
      // A line whose first character is a letter from A to F is a code line.
      {"address A",
       {Lst("A       C0", "        PUSH")},
       {kLabel + Zeros(10), Image(kIndent + "byte    $C0", "A" + Sp(13) + "PUSH")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContextFixture fixture;
    ImageRun run = RunImage(fixture, c.listing);
    EXPECT_EQ(run.image, CrLf(c.image));
    EXPECT_EQ(run.err, "");
  }
}

TEST(WriteBytecodeImage, BackwardAddressWarnsOnTheScreen) {
  ContextFixture fixture;
  const std::string back = Lst("0010    C1", "        ADD");
  ImageRun run = RunImage(fixture, {
                                       Lst("0018    C0 01", "        PUSH    1"),
                                       back + "  ",
                                       Lst("0011    C2", "        DROP"),
                                   });
  EXPECT_EQ(run.image, CrLf({
                           kLabel + Zeros(0x18),
                           Image(kIndent + "byte    $C0, $01", "0018" + Sp(10) + "PUSH    1"),
                           kIndent,
                           Image(kIndent + "byte    $C1", "0010" + Sp(10) + "ADD"),
                           Image(kIndent + "byte    $C2", "0011" + Sp(10) + "DROP"),
                       }));
  EXPECT_EQ(run.err, "Mismatch pc 1A " + back + "\r\n");
  // The warning goes to the screen only; standard output has the opcode report alone.
  EXPECT_EQ(run.out, CrLf({"Missing Opcode $C0", "Missing Opcode $C1", "Missing Opcode $C2"}));
}

// The image lives in 64 KiB: a gap up to address $FFFF is filled, one to $10000 or beyond is
// not. Code that runs on past $FFFF without a gap is no jump and is written as it stands.
TEST(WriteBytecodeImage, AddressBeyondTheAddressSpaceIsNotFilled) {
  ContextFixture fixture;
  const std::string first_out = Lst("10000   C0", "        PUSH");
  const std::string far = Lst("10005   C0", "        PUSH");
  // Sixteen address digits run into the byte fields; the address wraps to 7FFFFFFF and the
  // program counter past it to 80000003, without overflow.
  const std::string corrupt = Lst("000000007FFFFFFF C1", "ADD");
  ImageRun run = RunImage(fixture, {
                                       Lst("0000    C0", "        PUSH"),
                                       Lst("FFFF    C0", "        PUSH"),
                                       Lst("10000   C0", "        PUSH"),
                                       Lst("0000    C0", "        PUSH"),
                                       first_out,
                                       far,
                                       corrupt,
                                   });
  EXPECT_EQ(run.image, CrLf({
                           Image(kLabel + "byte    $C0", "0000" + Sp(10) + "PUSH"),
                           kIndent + Zeros(0xFFFE),
                           Image(kIndent + "byte    $C0", "FFFF" + Sp(10) + "PUSH"),
                           Image(kIndent + "byte    $C0", "10000" + Sp(9) + "PUSH"),
                           kIndent,
                           Image(kIndent + "byte    $C0", "0000" + Sp(10) + "PUSH"),
                           kIndent,
                           Image(kIndent + "byte    $C0", "10000" + Sp(9) + "PUSH"),
                           kIndent,
                           Image(kIndent + "byte    $C0", "10005" + Sp(9) + "PUSH"),
                           kIndent,
                           Image(kIndent + "byte    $7F, $FF, $FF, $C1", "000000007FFFFFFF ADD"),
                       }));
  EXPECT_EQ(run.err, CrLf({"Mismatch pc 10001 " + Lst("0000    C0", "        PUSH"),
                           "Address out of range " + first_out, "Address out of range " + far,
                           "Address out of range " + corrupt}));
  EXPECT_EQ(run.out, "Missing Opcode $C0\r\n");
}

// A byte field that is not two hexadecimal digits: one line on the screen with the listing
// line, without its trailing spaces, just before the image line, which is written as it
// stands. A listing shifted by a column, tabs and other text in the byte fields.
TEST(WriteBytecodeImage, ReportsByteFieldsThatAreNotHex) {
  struct Case {
    const char* what;
    std::string line;
    std::string bytes;  // the image line up to its comment
    std::string comment;
  };
  const Case cases[] = {
      {"shifted by one column", "0000   CC 04 00  ", "byte    $C , $4 , $0", "0000"},
      {"a tab in the first field", "0000    \tC0 05", "byte    $\tC", "0000"},
      {"a tab in a later field", "0000    C0 0\t5", "byte    $C0, $0\t", "0000"},
      {"a tab that shifts the fields", "0000  \tC0 05", "byte    $0 , $5", "0000"},
      {"letters that are no digits", Lst("0000    ZZ QQ", "        PUSH"), "byte    $ZZ, $QQ",
       "0000          PUSH"},
      {"a one-character field", "0000    C0 1", "byte    $C0, $1", "0000"},
      {"no space between two fields", "0000    C0,05", "byte    $C0, $05", "0000"},
      {"text behind the last field", "0000    C0 05  x", "byte    $C0, $05", "0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContextFixture fixture;
    ImageRun run = RunImage(fixture, {c.line});
    EXPECT_EQ(run.image, CrLf({Image(kLabel + c.bytes, c.comment)}));
    EXPECT_EQ(run.err, "Bad byte field " + std::string(TrimTrailingSpaces(c.line)) + "\r\n");
  }

  // After the address warning of the same line; a second image reports again.
  ContextFixture fixture;
  const std::string bad = Lst("0000    C0 G1", "        PUSH");
  KeepListing(fixture.ctx, {Lst("0002    C0", "        PUSH"), bad});
  ProgramWriter out;
  WriteBytecodeImage(fixture.ctx, out);
  WriteBytecodeImage(fixture.ctx, out);
  const std::string once = CrLf({"Mismatch pc 3 " + bad, "Bad byte field " + bad});
  EXPECT_EQ(fixture.console.err(), once + once);
}

// An address of 80000000 or more is negative: it goes backwards. From there a small step
// forward is filled, but a step back into the address space would span gigabytes and is
// not.
TEST(WriteBytecodeImage, NegativeAddressGoesBackwards) {
  ContextFixture fixture;
  const std::string negative = Lst("80000000", "        PUSH");
  const std::string home = Lst("0001    C0", "        PUSH");
  ImageRun run = RunImage(
      fixture, {Lst("0000    C1", "        ADD"), negative, Lst("80000001", "        PUSH"), home});
  EXPECT_EQ(run.image, CrLf({
                           Image(kLabel + "byte    $C1", "0000" + Sp(10) + "ADD"),
                           kIndent,
                           Image(kIndent, "80000000" + Sp(9) + "PUSH"),
                           kIndent + Zeros(1),
                           Image(kIndent, "80000001" + Sp(9) + "PUSH"),
                           kIndent,
                           Image(kIndent + "byte    $C0", "0001" + Sp(10) + "PUSH"),
                       }));
  EXPECT_EQ(run.err, CrLf({"Mismatch pc 1 " + negative, "Address out of range " + home}));
}

TEST(WriteBytecodeImage, EndsAtTheFirstLongLineThatIsNotCode) {
  struct Case {
    const char* what;
    std::string stop;
  };
  const Case cases[] = {
      {"G to Z", "Page 2 of the listing"},
      {"lower-case hex digit", "a000    C0              PUSH"},
      {"other character", "*** 1 error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContextFixture fixture;
    fixture.ctx.OpcodeNames[0xC0] = "PUSH";
    fixture.ctx.OpcodeNames[0xC1] = "ADD";
    fixture.ctx.MaxOpcode = 0xC1;
    ImageRun run = RunImage(
        fixture, {Lst("0000    C0", "        PUSH"), c.stop, Lst("0001    C1", "        ADD")});
    EXPECT_EQ(run.image, CrLf({Image(kLabel + "byte    $C0", "0000          PUSH")}));
    EXPECT_EQ(run.out, "Unused  Opcode $C1 ADD\r\n");
  }

  // Before the first code line: no image at all, and every named opcode is unused.
  ContextFixture fixture;
  fixture.ctx.OpcodeNames[0xC0] = "PUSH";
  fixture.ctx.OpcodeNames[0xC1] = "ADD";
  fixture.ctx.MaxOpcode = 0xC1;
  ImageRun run = RunImage(fixture, {"Listing of prog", Lst("0000    C0", "        PUSH")});
  EXPECT_EQ(run.image, "");
  EXPECT_EQ(run.out, CrLf({"Unused  Opcode $C0 PUSH", "Unused  Opcode $C1 ADD"}));
}

TEST(WriteBytecodeImage, ReportsMissingAndUnusedOpcodesInNumberOrder) {
  ContextFixture fixture;
  RunContext& ctx = fixture.ctx;
  ctx.OpcodeNames[0x90] = "PUSHI";  // below the dispatch range: never reported
  ctx.OpcodeNames[0xC0] = "PUSH";
  ctx.OpcodeNames[0xC2] = "DROP";
  ctx.OpcodeNames[0xC4] = "SWAP";
  ctx.OpcodeNames[0xC5] = "CALL";
  ctx.MaxOpcode = 0xC5;
  ImageRun run =
      RunImage(fixture, {Lst("0000    C0", "        PUSH"), Lst("0001    C5", "        CALL")});
  EXPECT_EQ(run.out, CrLf({"Missing Opcode $C1", "Unused  Opcode $C2 DROP", "Missing Opcode $C3",
                           "Unused  Opcode $C4 SWAP"}));

  // MaxOpcode below $C0: nothing to report.
  ContextFixture low;
  low.ctx.OpcodeNames[0x90] = "PUSHI";
  low.ctx.MaxOpcode = 0x90;
  EXPECT_EQ(RunImage(low, {Lst("0000    90", "        PUSHI")}).out, "");
}

// An opcode that the bytecode uses but the listing does not name crashes the machine: it is
// missing, also above MaxOpcode, and stays missing for a second image.
TEST(WriteBytecodeImage, UsedOpcodeWithoutANameIsMissing) {
  ContextFixture fixture;
  RunContext& ctx = fixture.ctx;
  ctx.OpcodeNames[0xC0] = "PUSH";
  ctx.OpcodeNames[0xC2] = "DROP";
  ctx.MaxOpcode = 0xC2;
  const std::vector<std::string> listing = {
      Lst("0000    C1", "        SUBI4"), Lst("0001    C0", "        PUSH"),
      Lst("0002    C9", "        NEG"), Lst("0003    12", "        BYTE    $12")};
  const std::string report =
      CrLf({"Missing Opcode $C1", "Unused  Opcode $C2 DROP", "Missing Opcode $C9"});
  EXPECT_EQ(RunImage(fixture, listing).out, report);
  ProgramWriter again;
  WriteBytecodeImage(ctx, again);
  EXPECT_EQ(fixture.console.out(), report + report);
  EXPECT_EQ(ctx.OpcodeNames[0xC9], "*");
}

// Bytes that reach past column 48 put the comment on a line of its own. The sixth field
// shares column 25 with the source text.
TEST(WriteBytecodeImage, LongByteRunPutsTheCommentOnTheNextLine) {
  ContextFixture fixture;
  ImageRun run = RunImage(fixture, {"0000    C0 01 02 03 04 05 06 07 08 09 0A"});
  EXPECT_EQ(run.image,
            CrLf({kLabel + "byte    $C0, $01, $02, $03, $04, $05, $06, $07, $08, $09, $0A",
                  Sp(48) + "' 0000  5 06 07 08 09 0A"}));
  EXPECT_EQ(fixture.ctx.OpcodeNames[0xC0], "*");
}

// Byte fields and addresses that are not two and four upper-case digits, and any source text,
// come out as written; a byte field that is not two hexadecimal digits is reported on the
// screen with the line.
TEST(WriteBytecodeImage, KeepsByteFieldsAndAddressesAsWritten) {
  struct Case {
    const char* what;
    std::string line;
    std::string image;
    std::string next;  // the address behind the line's bytes
    bool bad_field = false;
  };
  const Case cases[] = {
      {"lower-case digits", Lst("0000    c0 0a", "        PUSH"),
       Image(kLabel + "byte    $c0, $0a", "0000          PUSH"), "0002"},
      {"a field of one character at the end", "0000    C0 5",
       Image(kLabel + "byte    $C0, $5", "0000"), "0002", true},
      {"fields apart by another character", "0000    C0-01-02",
       Image(kLabel + "byte    $C0, $01, $02", "0000"), "0003", true},
      {"letters that are no digits", Lst("0000    ZZ", "        PUSH"),
       Image(kLabel + "byte    $ZZ", "0000          PUSH"), "0001", true},
      {"a sixth field", "0000    C0 01 02 03 04 05",
       Image(kLabel + "byte    $C0, $01, $02, $03, $04, $05", "0000  5"), "0006"},
      {"an address of five digits", Lst("00000   C0", "        PUSH"),
       Image(kLabel + "byte    $C0", "00000         PUSH"), "0001"},
      {"a tab in the source text", Lst("0000    C0", "\tPUSH"),
       Image(kLabel + "byte    $C0", "0000  \tPUSH"), "0001"},
      {"a short address", Lst("0       C0 01", "        PUSH"),
       Image(kLabel + "byte    $C0, $01", "0" + Sp(13) + "PUSH"), "0002"},
      {"a long address", Lst("000000  C0", "        PUSH"),
       Image(kLabel + "byte    $C0", "000000" + Sp(9) + "PUSH"), "0001"},
      // The source text comes out as it stands, whatever its spaces and bytes.
      {"a run of 300 spaces", Lst("0000    C0", "L:" + Sp(300) + "X Y"),
       Image(kLabel + "byte    $C0", "0000  L:" + Sp(300) + "X Y"), "0001"},
      {"300 spaces before the source text", Lst("0000    C0", Sp(300) + "X"),
       Image(kLabel + "byte    $C0", "0000  " + Sp(300) + "X"), "0001"},
      {"bytes above 7F", Lst("0000    C0", "  ' caf\xC3\xA9  \x80\xFF"),
       Image(kLabel + "byte    $C0", "0000    ' caf\xC3\xA9  \x80\xFF"), "0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContextFixture fixture;
    ImageRun run = RunImage(fixture, {c.line, Lst(c.next + "    C1", "        ADD")});
    EXPECT_EQ(run.image, CrLf({c.image, Image(kIndent + "byte    $C1", c.next + Sp(10) + "ADD")}));
    EXPECT_EQ(run.err, c.bad_field
                           ? "Bad byte field " + std::string(TrimTrailingSpaces(c.line)) + "\r\n"
                           : "");
  }
}

TEST(WriteBytecodeImage, EachCallStartsWithTheLabelAgain) {
  ContextFixture fixture;
  KeepListing(fixture.ctx, {Lst("0001    C0", "        PUSH")});
  ProgramWriter out;
  WriteBytecodeImage(fixture.ctx, out);
  WriteBytecodeImage(fixture.ctx, out);
  std::vector<std::string> once = {kLabel + "byte    $00",
                                   Image(kIndent + "byte    $C0", "0001          PUSH")};
  EXPECT_EQ(out.text(), CrLf(once) + CrLf(once));
  EXPECT_FALSE(out.BlankPending());
}

}  // namespace
}  // namespace veltrix
