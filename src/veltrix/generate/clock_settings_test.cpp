// clock_settings_test.cpp - the clock constants, board presets and the TV pin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "veltrix/generate/generators.h"

namespace veltrix {
namespace {
using test::CrLf;
using test::TextContext;

const std::string kXtal1 = "Defaulting to XTAL1";
const std::string kPll16 = "Defaulting to PLL16X";
const std::string kSpeed = "Defaulting to 5MHz(80MHz)";

TEST(WriteClockSettings, ChoosesByCandidateOrder) {
  struct Case {
    std::string options;
    std::vector<std::string> messages;
    std::string clock_mode;
    std::string frequency;  // empty: no _XINFREQ line
  };
  const Case cases[] = {
      {"", {kXtal1, kPll16, kSpeed}, "XTAL1+PLL16X", "5_000_000"},
      {"/PROTO", {}, "XTAL1+PLL16X", "5_000_000"},
      {"/DEMO", {}, "XTAL1+PLL16X", "5_000_000"},
      {"/KORVEL", {}, "XTAL1+PLL16X", "7_372_800"},
      {"/HYDRA", {}, "XTAL1+PLL8X", "10_000_000"},
      // The preset's entry comes earlier in the list than the user's.
      {"/PROTO/XTAL2", {}, "XTAL1+PLL16X", "5_000_000"},
      {"/PROTO/PLL8X", {}, "XTAL1+PLL16X", "5_000_000"},
      {"/KORVEL/PLL4", {}, "XTAL1+PLL16X", "7_372_800"},
      // The user's entry comes earlier in the list than the preset's.
      {"/PROTO/RCFAST", {}, "RCFAST", ""},
      {"/KORVEL/96MHZ", {}, "XTAL1+PLL16X", "6_000_000"},
      {"/PROTO/5MHZ", {}, "XTAL1+PLL16X", "5_000_000"},
      // Only the first preset of the list counts.
      {"/HYDRA/KORVEL", {}, "XTAL1+PLL16X", "7_372_800"},
      // An RC mode takes no PLL factor and no speed, and gets no _XINFREQ line.
      {"/RCSLOW", {}, "RCSLOW", ""},
      {"/RCFAST", {}, "RCFAST", ""},
      {"/RCFAST/PLL8X/10MHZ", {}, "RCFAST", ""},
      {"/RCFAST/RCSLOW", {}, "RCSLOW", ""},
      {"/HYDRA/RCSLOW", {}, "RCSLOW", ""},
      {"/PLL1X", {kXtal1, "Defaulting to 5MHz(5MHz)"}, "XTAL1+PLL1X", "5_000_000"},
      {"/PLL16X/PLL1X", {kXtal1, kSpeed}, "XTAL1+PLL16X", "5_000_000"},
      {"/XTAL2/PLL4X/6MHZ", {}, "XTAL2+PLL4X", "6_000_000"},
      {"/XINPUT/PLL8X/80MHZ", {}, "XINPUT+PLL8X", "5_000_000"},
      {"/XTAL3/PLL2X/118MHZ", {}, "XTAL3+PLL2X", "7_372_800"},
      {"/80MHZ/PLL8X", {kXtal1}, "XTAL1+PLL8X", "5_000_000"},
      {"/XTAL1/PLL16X/10MHZ", {}, "XTAL1+PLL16X", "10_000_000"},
      // 100MHZ is 6.25 MHz at PLL16X; it wins over 118MHZ.
      {"/XTAL1/PLL16X/118MHZ/100MHZ", {}, "XTAL1+PLL16X", "6_250_000"},
      {"/XTAL1/PLL16X/100MHZ", {}, "XTAL1+PLL16X", "6_250_000"},
      {"/XTAL1", {kPll16, kSpeed}, "XTAL1+PLL16X", "5_000_000"},
      // The default speed message names the system speed of the 5 MHz crystal at the factor
      // in use.
      {"/XTAL1/PLL16X", {kSpeed}, "XTAL1+PLL16X", "5_000_000"},
      {"/XTAL1/PLL8X", {"Defaulting to 5MHz(40MHz)"}, "XTAL1+PLL8X", "5_000_000"},
      {"/XTAL2/PLL4", {"Defaulting to 5MHz(20MHz)"}, "XTAL2+PLL4X", "5_000_000"},
      {"/XINPUT/PLL2X", {"Defaulting to 5MHz(10MHz)"}, "XINPUT+PLL2X", "5_000_000"},
      {"/XTAL3/PLL1X", {"Defaulting to 5MHz(5MHz)"}, "XTAL3+PLL1X", "5_000_000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("options '" + c.options + "'");
    TextContext fixture;
    fixture.ctx.Options = c.options;
    ProgramWriter out;
    WriteClockSettings(fixture.ctx, out);
    std::vector<std::string> lines = {"  _CLKMODE      = " + c.clock_mode};
    if (!c.frequency.empty()) lines.push_back("  _XINFREQ      = " + c.frequency);
    EXPECT_EQ(out.text(), CrLf(lines));
    EXPECT_EQ(fixture.console.out(), CrLf(c.messages));
    EXPECT_EQ(fixture.console.err(), "");
    EXPECT_FALSE(out.BlankPending());
  }
}

TEST(WriteClockSettings, PresetAppendsItsOptionsEachCall) {
  struct Case {
    std::string options;
    std::string appended;
  };
  const Case cases[] = {
      {"/KORVEL", "/XTAL1/PLL16/118MHZ/TV:12"},    {"/PROTO", "/XTAL1/PLL16/80MHZ/TV:12"},
      {"/DEMO", "/XTAL1/PLL16/80MHZ/TV:12"},       {"/HYDRA", "/XTAL1/PLL8/10MHZ/TV:12"},
      {"/DEMO/PROTO", "/XTAL1/PLL16/80MHZ/TV:12"}, {"/XTAL2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("options '" + c.options + "'");
    TextContext fixture;
    fixture.ctx.Options = c.options;
    ProgramWriter out;
    WriteClockSettings(fixture.ctx, out);
    EXPECT_EQ(fixture.ctx.Options, c.options + c.appended);
    WriteClockSettings(fixture.ctx, out);
    EXPECT_EQ(fixture.ctx.Options, c.options + c.appended + c.appended);
  }
}

// A second expansion repeats everything, the default messages included.
TEST(WriteClockSettings, SecondCallWritesAndReportsAgain) {
  TextContext fixture;
  ProgramWriter out;
  WriteClockSettings(fixture.ctx, out);
  WriteClockSettings(fixture.ctx, out);
  const std::vector<std::string> lines = {"  _CLKMODE      = XTAL1+PLL16X",
                                          "  _XINFREQ      = 5_000_000"};
  EXPECT_EQ(out.text(), CrLf(lines) + CrLf(lines));
  EXPECT_EQ(fixture.console.out(), CrLf({kXtal1, kPll16, kSpeed, kXtal1, kPll16, kSpeed}));
  EXPECT_EQ(fixture.ctx.Options, "");
}

TEST(WriteTvPin, IsTheSameWhateverTheOptions) {
  for (std::string options : {"", "/HYDRA", "/TV:3"}) {
    TextContext fixture;
    fixture.ctx.Options = options;
    ProgramWriter out;
    WriteTvPin(fixture.ctx, out);
    EXPECT_EQ(out.text(), "  TV_PIN        = 12\r\n");
    EXPECT_FALSE(out.BlankPending());
    EXPECT_EQ(fixture.ctx.Options, options);
  }
}

}  // namespace
}  // namespace veltrix
