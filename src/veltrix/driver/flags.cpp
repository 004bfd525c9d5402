// flags.cpp - the flags before the name: "--" arguments at the start of the command line.

#include "veltrix/driver/flags.h"

#include <algorithm>

namespace veltrix {
namespace {

constexpr std::string_view kFlagStart = "--";
// The short spellings, as make and ninja have them: -h is --help, -C DIR is --directory=DIR.
constexpr std::string_view kShortHelp = "-h";
constexpr std::string_view kShortDirectory = "-C";
constexpr size_t kHelpIndent = 8;
// Spaces between the widest flag and its help line.
constexpr size_t kHelpGap = 2;

// A flag's name, and "=" and its value when it takes one, as the help screen shows it.
std::string FlagForm(const FlagEntry& entry) {
  std::string form(entry.name);
  if (!entry.value.empty()) {
    form += '=';
    form += entry.value;
  }
  return form;
}

// Sets a flag's file name; false for an empty one.
template <std::string RunFlags::*kField>
bool SetFileName(RunFlags& flags, std::string_view value) {
  flags.*kField = std::string(value);
  return !value.empty();
}

constexpr FlagEntry kFlags[] = {
    {"--help", "", "", "Show this screen and end (also -h)",
     [](RunFlags& f, std::string_view) { return f.help = true; }},
    {"--directory", "DIR", "a folder name (--directory=DIR or -C DIR)",
     "Run in the folder DIR, as if started there (also -C DIR)", SetFileName<&RunFlags::directory>},
    {"--version", "", "", "Show the version and end",
     [](RunFlags& f, std::string_view) { return f.version = true; }},
    {"--message-format", "gnu|msvc", "gnu or msvc", "Messages on standard error with file and line",
     [](RunFlags& f, std::string_view v) {
       if (v == "gnu") {
         f.message_format = MessageFormat::kGnu;
       } else if (v == "msvc") {
         f.message_format = MessageFormat::kMsvc;
       } else {
         return false;
       }
       return true;
     }},
    {"--werror", "", "", "Warnings are errors: no .Spin, exit status 1",
     [](RunFlags& f, std::string_view) { return f.werror = true; }},
    {"--quiet", "", "", "Print no notes, only warnings and errors",
     [](RunFlags& f, std::string_view) { return f.quiet = true; }},
    {"--depfile", "FILE", "a file name (--depfile=FILE)",
     "Also write FILE: what the run read, for make", SetFileName<&RunFlags::depfile>},
    {"--if-changed", "", "", "Leave a file that would not change alone",
     [](RunFlags& f, std::string_view) { return f.if_changed = true; }},
    {"--line-map", "FILE", "a file name (--line-map=FILE)",
     "Also write FILE: where each line came from", SetFileName<&RunFlags::line_map>},
    {"--map-messages", "FILE", "a file name (--map-messages=FILE)",
     "Map positions on standard input by FILE", SetFileName<&RunFlags::map_messages>},
};

// True when arg is a flag: a "--" argument or one of the short spellings.
bool IsFlag(std::string_view arg) {
  return arg.starts_with(kFlagStart) || arg == kShortHelp || arg.starts_with(kShortDirectory);
}

}  // namespace

std::span<const FlagEntry> FlagTable() { return kFlags; }

bool ParseFlags(const std::vector<std::string>& args, RunFlags* flags, size_t* rest, Error* err) {
  size_t i = 0;
  for (; i < args.size() && IsFlag(args[i]); ++i) {
    std::string_view arg = args[i];
    if (arg == kShortHelp) {
      flags->help = true;
      continue;
    }
    // -C DIR, or -CDIR in one argument.
    std::string joined;
    if (arg.starts_with(kShortDirectory)) {
      std::string_view dir = arg.substr(kShortDirectory.size());
      if (dir.empty() && i + 1 < args.size()) dir = args[++i];
      joined = "--directory=" + std::string(dir);
      arg = joined;
    }
    if (arg == kFlagStart) {
      ++i;
      break;
    }
    const size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const bool has_value = equals != std::string_view::npos;
    const std::string_view value = has_value ? arg.substr(equals + 1) : std::string_view();
    const std::span<const FlagEntry> table = FlagTable();
    auto entry = std::find_if(table.begin(), table.end(),
                              [&](const FlagEntry& e) { return e.name == name; });
    if (entry == table.end()) {
      // A flag without a name ("--=x") is named by the whole argument.
      const std::string_view unknown = name == kFlagStart ? arg : name;
      err->text = "veltrix: unknown flag " + std::string(unknown) + " (see veltrix --help)";
      return false;
    }
    // A flag without a value refuses even an empty one ("--werror=").
    const bool fits = entry->value.empty() ? !has_value : has_value;
    if (!fits || !entry->set(*flags, value)) {
      const std::string_view takes = entry->value.empty() ? "no value" : entry->takes;
      err->text = "veltrix: " + std::string(name) + " takes " + std::string(takes);
      return false;
    }
  }
  *rest = i;
  return true;
}

std::vector<std::string> FlagHelpLines() {
  size_t width = 0;
  for (const FlagEntry& entry : FlagTable()) width = std::max(width, FlagForm(entry).size());
  std::vector<std::string> lines;
  for (const FlagEntry& entry : FlagTable()) {
    std::string line(kHelpIndent, ' ');
    line += FlagForm(entry);
    line.resize(kHelpIndent + width + kHelpGap, ' ');
    line += entry.help;
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace veltrix
