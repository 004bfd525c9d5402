// run_flags.h - what the flags before the name ask of a run.

#pragma once

#include <string>

#include "host/console.h"

namespace veltrix {

// Set by the flags (flags.h holds their table) and read by the run driver, which hands on
// what a step needs of them.
struct RunFlags {
  bool help = false;
  bool version = false;
  MessageFormat message_format = MessageFormat::kPlain;
  bool werror = false;       // a run that gave a warning writes no program and ends with status 1
  bool quiet = false;        // notes are not printed
  std::string depfile;       // the run's dependency file, for make and ninja
  std::string line_map;      // where each program line came from
  std::string map_messages;  // the mode that maps messages with this line map
  bool if_changed = false;   // an unchanged file is left as it is
  std::string directory;     // the run's folder, when not the current one
};

}  // namespace veltrix
