// command_line.cpp - turns the command line into SourceName and Options; the help screen.

#include "veltrix/driver/command_line.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "veltrix/driver/flags.h"
#include "veltrix/options.h"

namespace veltrix {
namespace {

// The name used when the command line names no program.
constexpr std::string_view kDefaultSourceName = "TestCode";

constexpr std::string_view kBanner =
    "Korvel Industries LCC Virtual Machine Generator for the Propeller";
constexpr std::string_view kUsage =
    "Usage : VELTRIX filename {/options}       Assumes .gen extension";

// An option line of the help screen: the option in a column of this width behind the indent,
// then its description.
constexpr size_t kHelpIndent = 8;
constexpr size_t kHelpOptionWidth = 16;

struct HelpEntry {
  std::string_view option;
  std::string_view description;
};

constexpr HelpEntry kHelpEntries[] = {
    {"/SPIN", "Create a .spin file as a self-contained program"},
    {"/OBJECT", "Create a .spin file as a callable object"},
    {"/TEST", "Create a .spin file as a testable program"},
    {"/DEBUG", "Create a .spin file as a kernel debugger"},
    {"/KERNEL:name", "Name or version of kernel to use"},
    {"/XTALn", "Set Crystal Type ( eg, /XTAL1, /RCFAST, /XINPUT )"},
    {"/nMHZ", "Set Clock or System Speed ( eg, /5MHz, /10MHz, /80MHz )"},
    {"/PLLnX", "Set PLL ( eg, /PLL8x, /PLL16x )"},
    {"/NOOPT", "Do not optimise kernel"},
};

// What --help adds below the help screen: the flags, then where the manual is.
constexpr std::string_view kFlagsHeading =
    "Flags, before the filename ( -- ends them; a value follows = ):";
// Where to read more, also in a clone, which has no installed manual page.
constexpr std::string_view kManual[] = {
    "NAME is the listing NAME.Lst in the current folder (or in DIR with -C DIR).",
    "The manual: man veltrix when installed; in a clone, man -l BUILD/veltrix.1 in the build",
    "folder (build/example after scripts/example.sh), from the source doc/veltrix.1.in.",
};

std::string HelpLine(const HelpEntry& entry) {
  std::string line(kHelpIndent, ' ');
  line += entry.option;
  line.resize(kHelpIndent + kHelpOptionWidth, ' ');
  line += entry.description;
  return line;
}

}  // namespace

void ParseCommandLine(RunContext& ctx, std::string_view command_line) {
  std::string_view text = TrimSpaces(command_line);
  size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    ctx.SourceName = std::string(text);
    ctx.Options.clear();
  } else {
    // Spaces vanish from the options, also inside a value: "/kernel: 12" is "/KERNEL:12".
    std::string options = UpperAscii(text.substr(slash));
    options.erase(std::remove(options.begin(), options.end(), ' '), options.end());
    ctx.Options = std::move(options);
    ctx.SourceName = std::string(TrimTrailingSpaces(text.substr(0, slash)));
  }
  if (ctx.SourceName.empty()) ctx.SourceName = std::string(kDefaultSourceName);
  // The run tells at its end which of these options no test looked at.
  ctx.Options.WatchEntries();
  // This empty line opens the console output of every run outside batch mode, where the
  // console shows plain messages and notes.
  if (!HasOption(ctx, "BATCH") && ctx.host.console().chatty()) ctx.host.console().Line("");
}

// Every "/" starts an entry and name holds no "/", so removing one entry never makes a new
// match appear: the entries that begin with "/" + name are dropped in one pass, and the text
// in front of the first "/" stays.
void RemoveOption(RunContext& ctx, std::string_view name) {
  assert(name.find('/') == std::string_view::npos);
  // A dropped option was read by the run: no warning says it was not used.
  ctx.Options.Forget(name);
  const std::string& options = ctx.Options;
  std::string kept;
  kept.reserve(options.size());
  size_t entry = options.find('/');
  kept.append(options, 0, std::min(entry, options.size()));
  while (entry != std::string::npos) {
    size_t next = options.find('/', entry + 1);
    std::string_view text = std::string_view(options).substr(
        entry, next == std::string::npos ? std::string::npos : next - entry);
    if (!text.substr(1).starts_with(name)) kept += text;
    entry = next;
  }
  ctx.Options = std::move(kept);
}

void PrintHelp(RunContext& ctx) {
  Console& console = ctx.host.console();
  console.Line(kBanner);
  if (HasOption(ctx, "QUIET")) return;
  console.Line("");
  console.Line(kUsage);
  console.Line("");
  for (const HelpEntry& entry : kHelpEntries) console.Line(HelpLine(entry));
}

void PrintFlagHelp(RunContext& ctx) {
  Console& console = ctx.host.console();
  console.Line("");
  console.Line(kFlagsHeading);
  for (const std::string& line : FlagHelpLines()) console.Line(line);
  console.Line("");
  for (std::string_view line : kManual) console.Line(line);
}

}  // namespace veltrix
