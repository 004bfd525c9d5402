// run.h - the run driver: from the command line to the finished program.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"
#include "run_context.h"

namespace veltrix {

// Runs one build in host's directory and returns the exit status: 0 after a finished build
// (warnings included), the help screen or the version line, 1 when the run ends on an error.
// A command line of exactly "--help" shows the help screen as "/?" does; exactly "--version"
// prints "veltrix " + the version.
// What a run writes and how, beyond the command line: the flags of the build loop.
struct RunFlags {
  std::string depfile;       // --depfile=FILE: the run's dependency file
  std::string line_map;      // --line-map=FILE: where each program line came from
  std::string map_messages;  // --map-messages=FILE: the mode that maps messages with FILE
  bool if_changed = false;   // --if-changed: an unchanged file is left as it is
};

int Run(Host& host, std::string_view command_line, const RunFlags& flags = {});

// Takes the flags of the build loop from the front of args: each "--depfile=FILE",
// "--line-map=FILE", "--map-messages=FILE" or "--if-changed", up to the first argument that is
// none of them; "--" ends them and is taken too. Returns how many arguments it took. False,
// with the message in *err, for a flag without its value.
bool TakeRunFlags(const std::vector<std::string>& args, RunFlags* flags, size_t* taken,
                  std::string* err);

// Chooses the kernel template from ctx.Options: the one named by /KERNEL:name (or
// /KERNAL:name), as name + ".Spin" or else "Kernel_" + name + ".Spin", otherwise the newest
// numbered default kernel, otherwise "Kernel". Sets *kernel_name to the base name without
// ".Spin"; the default need not exist. False, with the console line in *err, when the options
// name no usable kernel.
bool ChooseKernel(const RunContext& ctx, std::string* kernel_name, std::string* err);

}  // namespace veltrix
