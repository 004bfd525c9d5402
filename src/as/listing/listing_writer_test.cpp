// listing_writer_test.cpp - the assembler's listings as veltrix's own listing reader reads
// them, and the narrow places of the format.

#include "as/listing/listing_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "as/opcodes.h"
#include "as_support.h"
#include "base/numbers.h"
#include "host/line_reader.h"
#include "test_support.h"
#include "veltrix/listing/listing_image.h"
#include "veltrix/listing/source_listing.h"

namespace veltrix::as {
namespace {

using test::AsFile;
using test::AssembleTexts;
using test::ListingText;
using test::ProgramImage;
using test::SymbolAddress;

// Globals of every kind of name, a string literal, a C line whose text would land on the
// kind field, and a switch table.
const AsFile kProgram = {
    "p.asm",
    "export main\ncode\nproc main 8 0\nfile \"p.c\"\nline 4\n"
    ";4:ab BYTE x;\n"
    ";5:ab END\n"
    "ADDRLP4 0\nCNSTI4 1000\nASGNI4\nADDRGP4 counter\nINDIRI4\nRETI4\nLABELV $1\n"
    "endproc main 8 0\n"
    "data\nexport total\nalign 4\nLABELV total\nbyte 4 7\nexport counter\nalign 4\n"
    "LABELV counter\nbyte 4 1\nbyte 4 2\nalign 2\nLABELV six123\nbyte 2 3\n"
    "align 4\nLABELV $9\naddress $2\n"
    "lit\nalign 1\nLABELV $2\nbyte 1 104\nbyte 1 105\nbyte 1 0\n"
    "bss\nexport buffer_of_bytes\nalign 1\nLABELV buffer_of_bytes\nskip 13\n"};

struct WantCodeLine {
  std::string label;
  int32_t address;
  int32_t size;
  bool operator==(const WantCodeLine&) const = default;
};

TEST(WriteListing, ReadsBackThroughVeltrixsListingReader) {
  Program p;
  Error err;
  ASSERT_TRUE(AssembleTexts({kProgram}, {}, &p, &err, true)) << err.text;
  const std::string text = ListingText(p);
  test::ContextFixture f;
  LineReader reader(text);
  ReadSourceListing(f.ctx, reader);
  // Every opcode of the machine, its first "." made "_".
  for (const OpcodeName& op : OpcodeNames()) {
    std::string name(op.name);
    if (size_t dot = name.find('.'); dot != std::string::npos) name[dot] = '_';
    EXPECT_EQ(f.ctx.OpcodeNames[op.number], name);
  }
  EXPECT_EQ(f.ctx.MaxOpcode, kLastOpcode);
  EXPECT_TRUE(f.ctx.ListingEndSeen);
  EXPECT_EQ(f.ctx.Listing.Version, "02");
  // The variables, shortened where longer than six characters; no "$" labels.
  std::vector<WantCodeLine> lines;
  for (const CodeLine& line : f.ctx.CodeLines) {
    lines.push_back({std::string(f.ctx.Text(line.label)), line.address, line.size});
  }
  auto at = [&](const char* name) { return static_cast<int32_t>(SymbolAddress(p, name)); };
  EXPECT_EQ(lines, (std::vector<WantCodeLine>{{"total", at("total"), 4},
                                              {"count~", at("counter"), 4},
                                              {"six123", at("six123"), 2},
                                              {"buffe~", at("buffer_of_bytes"), 1}}));
  // The image is the program's, byte for byte.
  EXPECT_EQ(test::ListingImageBytes(f.ctx.Listing), ProgramImage(p));
}

TEST(WriteListing, LaysOutLinesInTheListingsColumns) {
  Program p;
  Error err;
  ASSERT_TRUE(AssembleTexts({kProgram}, {}, &p, &err, true)) << err.text;
  const std::string text = ListingText(p);
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  //          1       9               25      33      41
  EXPECT_TRUE(has("        C0                      OPC     LIT1"));
  EXPECT_TRUE(has("        02                      VER     2"));
  EXPECT_TRUE(has("0000    F3 3E 00                SYS.RELOC $relocations"));
  EXPECT_TRUE(has("0007    ED 08 00        main:   proc    8 0"));
  EXPECT_TRUE(has("000B    C1 E8 03                CNSTI4  1000"));
  EXPECT_TRUE(has("                                END"));
  // Bytes show printable runs as strings; a "$" label stands on a line of its own.
  EXPECT_TRUE(has("                        $2:"));
  EXPECT_TRUE(has("0019    68 69 00                BYTE    \"hi\",0"));
  // A data line of more than five bytes goes on with lines of its own addresses.
  const std::string buffer = HexText(static_cast<uint32_t>(SymbolAddress(p, "buffer_of_bytes")));
  EXPECT_TRUE(has("                        buffer_of_bytes:"));
  EXPECT_TRUE(has("00" + buffer + "    00 00 00 00 00  buffe~: BYTE    0[13]"));
  // C lines whose text would read as a directive are moved off the kind field.
  for (const std::string& line : lines) {
    if (line.empty() || line[0] != ' ' || line.size() < 36) continue;
    const std::string kind = line.substr(31, 5);
    if (line.find(';') == std::string::npos) continue;
    EXPECT_TRUE(kind != " BYTE" && kind != " OPC " && kind != " END ") << line;
    EXPECT_FALSE(line.size() == 35 && line.ends_with(" END")) << line;
  }
  EXPECT_TRUE(has("                        ; 4: ab  BYTE x;"));
  EXPECT_TRUE(has("                        ; 5: ab  END"));
}

// A program with a float operator carries the flag FLOAT, which veltrix in batch mode adds to
// its options (the kernel template starts the float cog for it); an integer program has none.
TEST(WriteListing, FlagsAProgramThatUsesTheFloatCog) {
  const AsFile kFloats = {"f.asm",
                          "export main\ncode\nproc main 4 0\nADDRLP4 0\nINDIRF4\nCVFI4 4\n"
                          "RETI4\nLABELV $1\nendproc main 4 0\n"};
  struct Case {
    AsFile file;
    std::string want_options;
  };
  const Case cases[] = {{kFloats, "/BATCH/FLOAT"}, {kProgram, "/BATCH"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.name);
    Program p;
    Error err;
    ASSERT_TRUE(AssembleTexts({c.file}, {}, &p, &err, true)) << err.text;
    const std::string text = ListingText(p);
    test::ContextFixture f;
    f.ctx.Options = "/BATCH";
    LineReader reader(text);
    ReadSourceListing(f.ctx, reader);
    EXPECT_EQ(f.ctx.Options, c.want_options);
  }
}

TEST(DataLabel, KeepsSixCharactersAndMarksAShortenedName) {
  EXPECT_EQ(DataLabel("x"), "x");
  EXPECT_EQ(DataLabel("abcdef"), "abcdef");
  EXPECT_EQ(DataLabel("abcdefg"), "abcde~");
}

}  // namespace
}  // namespace veltrix::as
