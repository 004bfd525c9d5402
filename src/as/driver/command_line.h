// command_line.h - the command line of veltrix-as.

#pragma once

#include <string>
#include <vector>

namespace veltrix::as {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool debug = false;                  // -g
  std::string output;                  // -o; "" for the first input's name with ".Lst"
  std::vector<std::string> libraries;  // -l, in order
  std::vector<std::string> inputs;
};

// Reads the arguments after the program's name. False with *err for a usage error.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* cl, std::string* err);

// The listing's name when -o gives none: the first input's last part, its extension replaced
// by ".Lst", in the current directory.
std::string DefaultOutputName(const std::string& input);

// The help screen, one line per element.
const std::vector<std::string>& HelpLines();

}  // namespace veltrix::as
