// program_path.h - the running program itself: its file and its process id.

#pragma once

#include <filesystem>

namespace veltrix {

// The path of the running program's executable file, with links resolved where the system
// tells them; empty when the system cannot tell.
std::filesystem::path RunningProgramPath();

// The running program's process id.
int RunningProcessId();

}  // namespace veltrix
