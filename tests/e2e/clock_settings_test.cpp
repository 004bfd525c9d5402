// clock_settings_test.cpp - runs of the built program whose kernel template asks for the
// clock settings and the TV pin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {
using test::CrLf;
using test::RunResult;
using test::RunVeltrix;
using test::TempDir;

const std::string kXtal1 = "Defaulting to XTAL1";
const std::string kPll16 = "Defaulting to PLL16X";
const std::string kSpeed = "Defaulting to 5MHz(80MHz)";

TEST(ClockSettingsRun, ClockLinesAndMessagesFromTheOptions) {
  struct Case {
    std::string options;  // as typed
    std::vector<std::string> messages;
    std::string clock_mode;
    std::string frequency;
  };
  // One row per way through the program: the defaults reported on the console, and options
  // typed in lower case with a space between them, where the board preset's choices come
  // first. The choices themselves are the unit tests' cases.
  const Case cases[] = {
      {"", {kXtal1, kPll16, kSpeed}, "XTAL1+PLL16X", "5_000_000"},
      // The preset's XTAL1 comes first: the user's /XTAL2 is never looked at, and said so.
      {"/proto /xtal2", {"Option /XTAL2 was not used"}, "XTAL1+PLL16X", "5_000_000"},
      // Typing errors that would quietly give the defaults.
      {"/xtal5/pll32x/12mhz",
       {kXtal1, kPll16, kSpeed, "Option /XTAL5 was not used", "Option /PLL32X was not used",
        "Option /12MHZ was not used"},
       "XTAL1+PLL16X",
       "5_000_000"},
      {"/korvel/96mhz", {}, "XTAL1+PLL16X", "6_000_000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("options '" + c.options + "'");
    TempDir dir;
    dir.Write("prog.Lst", test::EndOnlyListing());
    dir.Write("Kernel.Spin",
              CrLf({"' <<KERNEL FOR LCC>>", "CON", "' <<INSERT CLKMODE>>", "  _CLKMODE = RCFAST",
                    "' <<END>>", "' <<INSERT TVPIN>>", "' <<END>>", "PUB Main"}));
    std::vector<std::string> args = {"prog"};
    if (!c.options.empty()) args.push_back(c.options);
    RunResult run = RunVeltrix(dir.path(), args);
    EXPECT_EQ(dir.Read("prog.Spin"), CrLf({
                                         "",
                                         "CON",
                                         "",
                                         "  _CLKMODE      = " + c.clock_mode,
                                         "  _XINFREQ      = " + c.frequency,
                                         "",
                                         "  TV_PIN        = 12",
                                         "",
                                         "PUB Main",
                                         "",
                                     }));
    std::vector<std::string> out = {""};
    out.insert(out.end(), c.messages.begin(), c.messages.end());
    EXPECT_EQ(run.out, CrLf(out));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
  }
}

}  // namespace
}  // namespace veltrix
