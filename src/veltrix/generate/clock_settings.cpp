// clock_settings.cpp - INSERT CLKMODE: _CLKMODE and _XINFREQ from the clock options.

#include <string>
#include <string_view>

#include "base/numbers.h"
#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"
#include "veltrix/messages.h"
#include "veltrix/options.h"

namespace veltrix {
namespace {

// Each choice takes the first candidate of its list that the options hold; the list order,
// not the order of the options, decides.
struct BoardPreset {
  std::string_view name;
  std::string_view options;  // appended to Options when the preset is chosen
};
constexpr BoardPreset kBoardPresets[] = {
    {"KORVEL", "/XTAL1/PLL16/118MHZ/TV:12"},
    {"PROTO", "/XTAL1/PLL16/80MHZ/TV:12"},
    {"DEMO", "/XTAL1/PLL16/80MHZ/TV:12"},
    {"HYDRA", "/XTAL1/PLL8/10MHZ/TV:12"},
};
constexpr std::string_view kClockModes[] = {"RCSLOW", "RCFAST", "XTAL1",
                                            "XTAL2",  "XTAL3",  "XINPUT"};
struct PllFactor {
  std::string_view name;
  int factor;  // the crystal frequency times this is the system speed
};
constexpr PllFactor kPllFactors[] = {
    {"PLL16", 16}, {"PLL1", 1}, {"PLL2", 2}, {"PLL4", 4}, {"PLL8", 8},
};

// A speed names the crystal itself, or the system speed that the crystal gives at PLL16X;
// only the crystal frequency is written.
struct Speed {
  std::string_view name;
  std::string_view crystal;
};
constexpr Speed kSpeeds[] = {
    {"5MHZ", "5_000_000"},   {"6MHZ", "6_000_000"},  {"10MHZ", "10_000_000"},
    {"80MHZ", "5_000_000"},  {"96MHZ", "6_000_000"}, {"100MHZ", "6_250_000"},
    {"118MHZ", "7_372_800"},
};

constexpr std::string_view kDefaultClockMode = "XTAL1";
constexpr std::string_view kDefaultPllFactor = "PLL16";
constexpr std::string_view kDefaultCrystal = "5_000_000";
constexpr int kDefaultCrystalMhz = 5;

// The constant name in front of "=", which stands in column 17.
std::string ConstantLine(std::string_view name, std::string_view value) {
  return PadToColumn(kMnemonicColumn, "  " + std::string(name)) + "= " + std::string(value);
}

// Returns current when it is not empty, else candidate when the options hold it, else "".
std::string PickOption(const RunContext& ctx, std::string current, std::string_view candidate) {
  if (!current.empty()) return current;
  if (HasOption(ctx, candidate)) return std::string(candidate);
  return "";
}

}  // namespace

// A board preset only appends its clock options, which the later picks then find first.
// The default messages come in the order clock mode, PLL factor, speed, before the lines.
// An RC mode takes no PLL factor and no speed, and gets the _CLKMODE line alone.
void WriteClockSettings(RunContext& ctx, ProgramWriter& out) {
  std::string preset;
  for (const BoardPreset& p : kBoardPresets) preset = PickOption(ctx, preset, p.name);
  for (const BoardPreset& p : kBoardPresets) {
    if (preset == p.name) ctx.Options += p.options;
  }

  std::string mode;
  for (std::string_view m : kClockModes) mode = PickOption(ctx, mode, m);
  if (mode.empty()) {
    ReportNoPlace(ctx, Severity::kNote, "Defaulting to XTAL1");
    mode = kDefaultClockMode;
  }
  bool rc_mode = mode == "RCSLOW" || mode == "RCFAST";

  std::string pll;
  int factor = 0;
  if (!rc_mode) {
    for (const PllFactor& p : kPllFactors) pll = PickOption(ctx, pll, p.name);
    if (pll.empty()) {
      ReportNoPlace(ctx, Severity::kNote, "Defaulting to PLL16X");
      pll = kDefaultPllFactor;
    }
    for (const PllFactor& p : kPllFactors) {
      if (pll == p.name) factor = p.factor;
    }
  }

  std::string frequency;
  if (!rc_mode) {
    std::string speed;
    for (const Speed& s : kSpeeds) speed = PickOption(ctx, speed, s.name);
    for (const Speed& s : kSpeeds) {
      if (speed == s.name) frequency = s.crystal;
    }
    if (frequency.empty()) {
      // The message names the system speed that the default crystal gives at this factor.
      ReportNoPlace(ctx, Severity::kNote,
                    "Defaulting to " + NumberText(kDefaultCrystalMhz) + "MHz(" +
                        NumberText(kDefaultCrystalMhz * factor) + "MHz)");
      frequency = kDefaultCrystal;
    }
  }

  std::string clock_mode = pll.empty() ? mode : mode + "+" + pll + "X";
  out.WriteLine(ConstantLine("_CLKMODE", clock_mode), kFromBlock);
  // The RC modes run on the chip's own oscillator, and the Spin compiler refuses a crystal
  // frequency beside them.
  if (!rc_mode) out.WriteLine(ConstantLine("_XINFREQ", frequency), kFromBlock);
}

}  // namespace veltrix
