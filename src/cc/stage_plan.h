// stage_plan.h - the commands that carry out a veltrix-cc run, worked out before any runs.

#pragma once

#include <map>
#include <string>
#include <vector>

#include "cc/command_line.h"

namespace veltrix {

// Where the C library and the C machine are.
struct CcLayout {
  std::string libc_include;               // the library's headers
  std::vector<std::string> libc_sources;  // its .c files, in the order of their names
  std::string kernel;                     // the C machine's kernel template
};

// One stage: a program with its arguments. A stage runs in the current directory, or in the
// work folder when in_work_dir is set (veltrix and openspin, which read and write there).
// Its messages go to the console unless capture names a file in the work folder that takes
// both channels, for the driver to turn into the user's places.
struct CcStage {
  enum class Kind {
    kPreprocess,
    kCompile,
    kAssemble,
    kBuildSpin,
    kCompileSpin,
  };
  Kind kind;
  std::string program;
  std::vector<std::string> args;
  bool in_work_dir = false;
  std::string capture;  // "" to leave the console to the program
  std::string source;   // the C file the stage is about, "" for none
  std::string output;   // the file the stage writes, a path
};

// The whole run: the stages in order and the file that the run's result is copied from.
struct CcPlan {
  std::string name;  // the program's name: NAME.Lst, NAME.Spin, NAME.binary in the work folder
  std::vector<CcStage> stages;
  // The results and where each goes: work-folder file, then the user's file.
  std::vector<std::pair<std::string, std::string>> results;
  std::string kernel_copy;  // the kernel template's copy in the work folder, "" when unused
  // The first C file, preprocessed, as NAME.c in the work folder: veltrix compiles it for
  // the method heads of /OBJECT. Empty when unused.
  std::string object_source_from;
  std::string object_source;
  std::string line_map;  // veltrix's line map in the work folder, "" when unused
  // The C file each LCC text of the work folder came from.
  std::map<std::string, std::string> sources;
};

// The base name of a C file without its folder and its ".c".
std::string CcStem(const std::string& path);

// Plans the run of line with the library and machine of layout; work is the work folder (a
// path ending without "/"). The C files of the library are compiled like the user's, without
// the user's -I and -D.
CcPlan PlanCcRun(const CcCommandLine& line, const CcLayout& layout, const std::string& work);

}  // namespace veltrix
