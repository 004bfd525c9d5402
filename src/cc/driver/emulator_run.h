// emulator_run.h - the run of a built binary on spinsim, ended as the C program ended.

#pragma once

#include "cc/driver/run.h"
#include "cc/driver/stage_run.h"

namespace veltrix {

// Runs the work folder's binary on spinsim within the run's time limit, writes the C
// program's serial output to env.program_output byte for byte, and gives the exit status:
// main's value, or kCcFault, kCcTimeLimit or kCcFailed with a message on the console.
int RunOnEmulator(StageRun& run, const CcEnvironment& env);

}  // namespace veltrix
