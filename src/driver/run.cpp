// run.cpp - placeholder.
#include "driver/run.h"
namespace veltrix {
int Run(Host&, std::string_view) { return 0; }
std::string FindNewestVersion(const Host&, std::string_view) { return {}; }
}  // namespace veltrix
