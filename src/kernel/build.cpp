// build.cpp - placeholder.
#include "kernel/build.h"
namespace veltrix {
bool BuildProgram(RunContext&, std::string_view, std::string*) { return true; }
void KeepLine(RunContext&, std::string_view) {}
void ClassifyLine(RunContext&, std::string_view) {}
}  // namespace veltrix
