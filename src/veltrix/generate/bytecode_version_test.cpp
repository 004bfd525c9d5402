// bytecode_version_test.cpp - the version and source name statements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/line_reader.h"
#include "test_support.h"
#include "veltrix/generate/generators.h"

namespace veltrix {
namespace {
using test::ContextFixture;
using test::CrLf;
using test::Lst;

// The source text starts in column 25, so eight spaces put VER in columns 33 to 35, with a space
// on either side.
const std::string kVer03 = Lst("        03", "        VER     3");
// The byte field and the operand differ on purpose: hexadecimal 12 is decimal 18. Expecting "12"
// proves that the version is the text of the byte field, not the number behind VER.
const std::string kVer12 = Lst("        12", "        VER     18");
const std::string kOpc = Lst("        C0", "        OPC     PUSH");
const std::string kCode = Lst("0000    C0 05", "        PUSH    5");
const std::string kEnd = test::ListingEnd();

using test::KeepListing;

TEST(WriteBytecodeVersion, TakesTheFirstVersionLineAnywhere) {
  struct Case {
    const char* what;
    std::vector<std::string> listing;
    std::string want;
  };
  const Case cases[] = {
      {"one version line", {kOpc, kVer03, kCode, kEnd}, "  return String( \"03\" )\r\n"},
      {"two version lines", {kVer12, kOpc, kVer03, kEnd}, "  return String( \"12\" )\r\n"},
      {"after the end line", {kOpc, kCode, kEnd, kVer12}, "  return String( \"12\" )\r\n"},
      // " VER " must stand in columns 32 to 36 exactly.
      {"misplaced VER", {Lst("        03", "         VER    3"), kEnd}, ""},
      {"no version line", {kOpc, kCode, kEnd}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new context for each case keeps a version found in one listing from reaching the cases
    // that expect no text.
    ContextFixture fixture;
    KeepListing(fixture.ctx, c.listing);
    ProgramWriter out;
    WriteBytecodeVersion(fixture.ctx, out);
    EXPECT_EQ(out.text(), c.want);
    EXPECT_EQ(fixture.console.out(), "");
  }
}

TEST(WriteBytecodeVersion, WritesNothingWithoutAVersionLine) {
  ContextFixture fixture;
  KeepListing(fixture.ctx, {kOpc, kEnd});
  ProgramWriter out;
  // The empty line sets the pending blank first; a statement written after it would clear that
  // state, so the check below also catches output that the text alone might not show.
  out.WriteLine("", kFromBlock);
  WriteBytecodeVersion(fixture.ctx, out);
  EXPECT_EQ(out.text(), "\r\n");
  EXPECT_TRUE(out.BlankPending());
}

TEST(WriteBytecodeVersion, EachCallWritesTheLine) {
  ContextFixture fixture;
  // The listing is kept once for both calls, so writing the version must not use it up.
  KeepListing(fixture.ctx, {kVer03});
  ProgramWriter out;
  WriteBytecodeVersion(fixture.ctx, out);
  WriteBytecodeVersion(fixture.ctx, out);
  EXPECT_EQ(out.text(), CrLf({"  return String( \"03\" )", "  return String( \"03\" )"}));
  EXPECT_FALSE(out.BlankPending());
}

TEST(WriteSourceFileName, KeepsTheNameAsGiven) {
  // The suffix is added even to a name that already has a dot: lower.case becomes lower.case.c.
  // Spaces and letter case stay as they are.
  for (std::string name : {"My Prog", "TestCode", "lower.case"}) {
    ContextFixture fixture;
    fixture.ctx.SourceName = name;
    ProgramWriter out;
    WriteSourceFileName(fixture.ctx, out);
    EXPECT_EQ(out.text(), "  return String( \"" + name + ".c\" )\r\n");
    EXPECT_FALSE(out.BlankPending());
  }
}

}  // namespace
}  // namespace veltrix
