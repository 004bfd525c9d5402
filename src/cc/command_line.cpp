// command_line.cpp - the command line of veltrix-cc: its flags, the C files and the options for
// veltrix.

#include "cc/command_line.h"

#include <algorithm>
#include <string_view>

#include "base/ascii.h"

namespace veltrix {
namespace {

// A long flag as the help screen shows it.
struct LongFlag {
  std::string_view name;   // with the leading "--"
  std::string_view value;  // what the help screen shows after "=", "" for no value
  std::string_view help;
};

constexpr LongFlag kLongFlags[] = {
    {"--run", "", "Run the binary on spinsim; the status is main's value"},
    {"--time-limit", "SECONDS", "Stop a run after SECONDS of the emulated machine (10)"},
    {"--stop-after", "listing|spin",
     "Stop after the listing (NAME.Lst) or the program (NAME.Spin)"},
    {"--temps", "DIR", "Write the intermediate files to DIR and keep them"},
    {"--libc", "DIR", "The C library: DIR/include and DIR/src"},
    {"--kernel", "FILE", "The C machine's kernel template"},
    {"--q3cpp", "PROGRAM", "The preprocessor"},
    {"--q3rcc", "PROGRAM", "The compiler"},
    {"--veltrix-as", "PROGRAM", "The assembler"},
    {"--veltrix", "PROGRAM", "The program builder"},
    {"--openspin", "PROGRAM", "The Spin compiler"},
    {"--spinsim", "PROGRAM", "The emulator of --run"},
    {"--help", "", "Show this screen and end"},
    {"--version", "", "Show the version and end"},
};

// True for a name that ends in ".c", in either case.
bool IsCFile(std::string_view arg) {
  return arg.size() > 2 && arg[arg.size() - 2] == '.' && LowerAsciiChar(arg.back()) == 'c';
}

// Reads seconds with at most three decimals ("2", "0.25") into milliseconds, more than 0 and
// at most kMaxTimeLimit seconds.
bool ParseTimeLimit(std::string_view text, int* ms) {
  const size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  if (whole.empty() || whole.size() > 3 || fraction.size() > 3) return false;
  if (dot != std::string_view::npos && fraction.empty()) return false;
  int value = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  int thousandths = 0;
  for (size_t i = 0; i < 3; ++i) {
    const char c = i < fraction.size() ? fraction[i] : '0';
    if (c < '0' || c > '9') return false;
    thousandths = thousandths * 10 + (c - '0');
  }
  const int total = value * 1000 + thousandths;
  if (total < 1 || total > kMaxTimeLimit * 1000) return false;
  *ms = total;
  return true;
}

// Sets the long flag name (with its value, has_value telling whether "=" came). False with
// err for an unknown flag or a value it does not take.
bool SetLongFlag(std::string_view name, bool has_value, std::string_view value, CcCommandLine* line,
                 Error* err) {
  const auto needs = [&](std::string_view what) {
    err->text = "veltrix-cc: " + std::string(name) + " takes " + std::string(what);
    return false;
  };
  std::string* text_field = nullptr;
  if (name == "--libc") text_field = &line->libc_dir;
  if (name == "--kernel") text_field = &line->kernel;
  if (name == "--temps") text_field = &line->temps_dir;
  if (name == "--q3cpp") text_field = &line->tools.q3cpp;
  if (name == "--q3rcc") text_field = &line->tools.q3rcc;
  if (name == "--veltrix-as") text_field = &line->tools.assembler;
  if (name == "--veltrix") text_field = &line->tools.veltrix;
  if (name == "--openspin") text_field = &line->tools.openspin;
  if (name == "--spinsim") text_field = &line->tools.spinsim;
  if (text_field != nullptr) {
    if (!has_value || value.empty()) {
      const bool folder = name == "--libc" || name == "--temps";
      std::string what = folder ? "a folder (" : "a file name (";
      what.append(name);
      what.append(folder ? "=DIR)" : "=FILE)");
      return needs(what);
    }
    *text_field = std::string(value);
    return true;
  }
  if (name == "--time-limit") {
    if (!has_value || !ParseTimeLimit(value, &line->time_limit_ms)) {
      return needs("seconds from 0.001 to " + std::to_string(kMaxTimeLimit));
    }
    line->time_limit_text = std::string(value);
    return true;
  }
  if (name == "--stop-after") {
    if (has_value && value == "listing") {
      line->stop = CcStop::kListing;
    } else if (has_value && value == "spin") {
      line->stop = CcStop::kSpin;
    } else {
      return needs("listing or spin");
    }
    return true;
  }
  bool* switch_field = nullptr;
  if (name == "--run") switch_field = &line->run;
  if (name == "--help") switch_field = &line->help;
  if (name == "--version") switch_field = &line->version;
  if (switch_field == nullptr) {
    err->text = "veltrix-cc: unknown flag " + std::string(name) + " (see veltrix-cc --help)";
    return false;
  }
  if (has_value) return needs("no value");
  *switch_field = true;
  return true;
}

}  // namespace

bool ParseCcCommandLine(const std::vector<std::string>& args, CcCommandLine* line, Error* err) {
  bool preprocess = false;
  bool compile = false;
  bool stop_after = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A short flag takes its value joined to it or as the next argument.
    const auto value_of = [&](std::string* value) {
      if (arg.size() > 2) {
        *value = std::string(arg.substr(2));
        return true;
      }
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        err->text = "veltrix-cc: " + std::string(arg) + " needs a value";
        return false;
      }
      *value = args[++i];
      return true;
    };
    if (!line->options.empty() && !(arg.starts_with("/") && !IsCFile(arg))) {
      err->text =
          "veltrix-cc: " + std::string(arg) + " follows the options; the /OPTIONs come last";
      return false;
    }
    if (arg.starts_with("--")) {
      const size_t equals = arg.find('=');
      const bool has_value = equals != std::string_view::npos;
      const std::string_view name = arg.substr(0, equals);
      if (!SetLongFlag(name, has_value, has_value ? arg.substr(equals + 1) : "", line, err)) {
        return false;
      }
      stop_after = stop_after || name == "--stop-after";
    } else if (arg.starts_with("-o")) {
      if (!value_of(&line->output)) return false;
    } else if (arg.starts_with("-I")) {
      std::string dir;
      if (!value_of(&dir)) return false;
      line->include_dirs.push_back(dir);
    } else if (arg.starts_with("-D")) {
      std::string define;
      if (!value_of(&define)) return false;
      line->defines.push_back(define);
    } else if (arg == "-g") {
      line->debug = true;
    } else if (arg == "-E") {
      preprocess = true;
      line->stop = CcStop::kPreprocess;
    } else if (arg == "-S") {
      compile = true;
      line->stop = CcStop::kCompile;
    } else if (arg.starts_with("-") && arg.size() > 1) {
      err->text = "veltrix-cc: unknown flag " + std::string(arg) + " (see veltrix-cc --help)";
      return false;
    } else if (arg.starts_with("/") && !IsCFile(arg)) {
      line->options.push_back(std::string(arg));
    } else if (IsCFile(arg)) {
      line->inputs.push_back(std::string(arg));
    } else {
      err->text = "veltrix-cc: " + std::string(arg) + " is not a C file (NAME.c)";
      return false;
    }
  }
  if (line->help || line->version) return true;
  if (int(preprocess) + int(compile) + int(stop_after) > 1) {
    err->text = "veltrix-cc: -E, -S and --stop-after each name the last stage; give one";
    return false;
  }
  if (line->run && line->stop != CcStop::kBinary) {
    err->text = "veltrix-cc: --run needs the binary; it goes with neither -E, -S nor --stop-after";
    return false;
  }
  if (line->inputs.empty()) {
    err->text = "veltrix-cc: no C file (see veltrix-cc --help)";
    return false;
  }
  const bool per_file = line->stop == CcStop::kPreprocess || line->stop == CcStop::kCompile;
  if (per_file && !line->output.empty() && line->inputs.size() > 1) {
    err->text = "veltrix-cc: -o names one file, but -E and -S write one for each C file";
    return false;
  }
  return true;
}

std::vector<std::string> CcHelpLines() {
  std::vector<std::string> lines = {
      "Usage: veltrix-cc [FLAG]... FILE.c... [/OPTION]...",
      "Builds C files into a Propeller binary with the C machine, or runs it on spinsim.",
      "",
      "  -o FILE        The output file (default: the first C file's name, NAME.binary)",
      "  -I DIR         Look for included files in DIR too",
      "  -D NAME[=VAL]  Define NAME for the preprocessor",
      "  -g             The listing shows each C line above its code",
      "  -E             Stop after the preprocessor: NAME.i",
      "  -S             Stop after the compiler: NAME.asm",
  };
  size_t width = 0;
  for (const LongFlag& flag : kLongFlags) {
    width = std::max(width, flag.name.size() + (flag.value.empty() ? 0 : flag.value.size() + 1));
  }
  for (const LongFlag& flag : kLongFlags) {
    std::string form = "  ";
    form.append(flag.name);
    if (!flag.value.empty()) {
      form += '=';
      form.append(flag.value);
    }
    form.resize(width + 4, ' ');
    form.append(flag.help);
    lines.push_back(form);
  }
  lines.push_back("");
  lines.push_back(
      "/OPTIONs go to veltrix (/SPIN, clock and board settings). Exit status: 0 after a");
  lines.push_back(
      "build, main's value after --run, 1 when a stage fails, 2 for a usage error, 124");
  lines.push_back("when a run reaches its time limit, 125 when the machine stops on a fault.");
  lines.push_back("See man veltrix-cc.");
  return lines;
}

}  // namespace veltrix
