// cc_support.cpp - runs the built veltrix-cc on the real tools, for the tests of whole C
// programs.

#include "cc_support.h"

#include <cstdlib>
#include <system_error>

#include "tool_support.h"

namespace veltrix::test {

std::vector<std::string> CcToolFlags(std::string* missing) {
  struct Tool {
    const char* name;
    const char* flag;
  };
  const Tool tools[] = {{"q3cpp", "--q3cpp="},
                        {"q3rcc", "--q3rcc="},
                        {"openspin", "--openspin="},
                        {"spinsim", "--spinsim="}};
  std::vector<std::string> flags;
  for (const Tool& tool : tools) {
    const std::string path = FindTool(tool.name);
    if (path.empty()) {
      *missing = tool.name;
      return {};
    }
    flags.push_back(tool.flag + path);
  }
#ifdef VELTRIX_AS_BINARY
  const std::string assembler = VELTRIX_AS_BINARY;
#else
  const std::string assembler = FindTool("veltrix-as");
#endif
  if (assembler.empty()) {
    *missing = "veltrix-as";
    return {};
  }
  flags.push_back("--veltrix-as=" + assembler);
  flags.push_back(std::string("--veltrix=") + VELTRIX_BINARY);
  return flags;
}

RunResult RunCc(const std::filesystem::path& dir, const std::vector<std::string>& tool_flags,
                const std::vector<std::string>& args) {
  std::vector<std::string> all = tool_flags;
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(dir, VELTRIX_CC_BINARY, all);
}

std::filesystem::path LccSources() {
  std::error_code ec;
  const std::filesystem::path built =
      std::filesystem::path(VELTRIX_SOURCE_DIR) / "build" / "toolchain" / "src" / "lcc";
  if (std::filesystem::is_directory(built / "tst", ec)) return built;
  const char* sources = std::getenv("VELTRIX_SOURCES");
  if (sources != nullptr && *sources != '\0') {
    const std::filesystem::path given = std::filesystem::path(sources) / "lcc";
    if (std::filesystem::is_directory(given / "tst", ec)) return given;
  }
  return {};
}

}  // namespace veltrix::test
