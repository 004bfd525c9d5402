// stage_run.h - what the steps of a veltrix-cc run share: the run's state, reading a file
// whole, showing a stage's captured messages, and the tools as the user named them.

#pragma once

#include <filesystem>
#include <string>

#include "cc/command_line.h"
#include "cc/stage_plan.h"
#include "host/console.h"

namespace veltrix {

// What the steps of a run need beside the plan.
struct StageRun {
  const CcCommandLine& line;
  const CcLayout& layout;
  const CcPlan& plan;
  const std::filesystem::path& work;
  Console& console;
  const CcTools& given;  // the tools as the command line named them, for messages
};

// The whole content of a file; false when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes);

// Shows the messages a stage wrote into capture on the console's screen, with the work
// folder's copy of the kernel template named as kernel, the file the user knows.
void ShowCaptured(Console& console, const std::filesystem::path& capture,
                  const std::string& kernel);

// The tool program of the run as the command line named it; *flag, when not null, is the flag
// that names it.
std::string ToolName(const StageRun& run, const std::string& program, std::string* flag);

// The message for a tool that could not be started.
std::string CannotStart(const StageRun& run, const std::string& program);

// Makes every tool named with a folder absolute, taken from the current directory, so that
// the stages that run in the work folder find it too.
void AnchorTools(CcTools* tools);

}  // namespace veltrix
