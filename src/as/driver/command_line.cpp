// command_line.cpp - the flags of veltrix-as and its help screen.

#include "as/driver/command_line.h"

#include <string>
#include <vector>

#include "host/file_name.h"

namespace veltrix::as {

// Sorts the program's arguments into a CommandLine in one pass and stops at the first one it
// cannot accept, leaving the reason in *err. Fields filled before that point keep their values, so
// cl is only meaningful after a true result. DefaultOutputName supplies the listing's name when
// cl->output stayed empty, and HelpLines the text for cl->help; printing and file access are left
// to the caller.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* cl, std::string* err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // -o and -l take the next argument, or the rest of their own ("-lfoo.asm").
    auto value = [&](std::string* out) {
      if (a.size() > 2) {
        *out = a.substr(2);
        return true;
      }
      // The index is captured by reference, so the ++i below also moves the outer loop on: in "-o
      // x.Lst a.asm", x.Lst is consumed here and never becomes an input.
      if (i + 1 >= args.size()) {
        *err = "option " + a + " needs a file name";
        return false;
      }
      *out = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      cl->help = true;
    } else if (a == "--version") {
      cl->version = true;
    } else if (a == "-g") {
      cl->debug = true;
    } else if (a.starts_with("-o")) {
      if (!cl->output.empty()) {
        *err = "option -o given twice";
        return false;
      }
      if (!value(&cl->output)) return false;
    } else if (a.starts_with("-l")) {
      std::string lib;
      if (!value(&lib)) return false;
      cl->libraries.push_back(lib);
    } else if (a.size() > 1 && a[0] == '-') {
      *err = "unknown option " + a;
      return false;
    } else {
      // A lone "-" also lands here, as an ordinary file name.
      cl->inputs.push_back(a);
    }
  }
  // Checked only after the whole loop, so an unknown option is an error even beside --help.
  if (!cl->help && !cl->version && cl->inputs.empty()) {
    *err = "no input file";
    return false;
  }
  return true;
}

std::string DefaultOutputName(const std::string& input) {
  std::string leaf = SplitFileName(input).leaf;
  const size_t dot = leaf.rfind('.');
  // A dot in first place starts a name, not an extension: "a.b.asm" gives "a.b.Lst", but ".asm"
  // gives ".asm.Lst".
  if (dot != std::string::npos && dot > 0) leaf.resize(dot);
  return leaf + ".Lst";
}

const std::vector<std::string>& HelpLines() {
  static const std::vector<std::string> kLines = {
      "veltrix-as - assembler and linker for LCC's bytecode text, for the VELTRIX C machine",
      "",
      "usage: veltrix-as [-o NAME.Lst] [-g] [-l LIBFILE]... FILE...",
      "",
      "Reads the files that LCC wrote (q3rcc -target=bytecode -little_endian=1), links them",
      "into one program and writes its source listing for veltrix.",
      "",
      "  -o NAME.Lst   the listing to write (default: the first FILE's name with .Lst, here)",
      "  -g            show the C lines above their code (LCC run with -g)",
      "  -l LIBFILE    a library file: linked only when it defines a symbol still undefined",
      "  -h, --help    this screen",
      "  --version     the version",
      "",
      "Exit status: 0 when the listing was written, 1 for an error in the input (the listing",
      "is then not written), 2 for a usage error.",
  };
  return kLines;
}

}  // namespace veltrix::as
