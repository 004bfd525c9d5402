// directives.cpp - placeholder.
#include "kernel/directives.h"
namespace veltrix {
// Reads neither argument, so a call leaves the context, its HideStack included, as it was.
void ProcessDirective(RunContext&, std::string_view) {}
void PushHidden(RunContext&, std::string_view) {}
void PushCopy(RunContext&, std::string_view) {}
void PopLevel(RunContext&, std::string_view) {}
}  // namespace veltrix
