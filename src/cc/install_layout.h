// install_layout.h - where veltrix-cc finds the C library and the C machine.

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "cc/command_line.h"
#include "cc/stage_plan.h"

namespace veltrix {

// Note [where the library and the machine are]
// The C library is a folder with include/ and src/, the C machine a kernel template. An
// installed veltrix-cc finds them in ../share/veltrix/ beside its own folder (libc/ and
// machine/Kernel.Spin), or in share/veltrix/ inside it (the flat Windows archive); a
// veltrix-cc that is not installed finds them in the source tree it was built from.
// --libc=DIR and --kernel=FILE name others.

// The folders to try for the library and the machine, in order, for a program at program
// built from the source tree source_dir ("" for none).
std::vector<std::filesystem::path> ShareCandidates(const std::filesystem::path& program,
                                                   const std::string& source_dir);

// Fills layout from line's --libc and --kernel, else from the first candidate that holds
// both. False, with the folders tried in err, when none does.
bool FindCcLayout(const CcCommandLine& line, const std::vector<std::filesystem::path>& candidates,
                  CcLayout* layout, Error* err);

}  // namespace veltrix
