// tool_support.cpp - finds the outside tools (compilers, the emulator) that some tests run.

#include "tool_support.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace veltrix::test {
namespace {

#ifdef _WIN32
constexpr char kSeparator = ';';
constexpr std::string_view kExeSuffix = ".exe";
#else
constexpr char kSeparator = ':';
constexpr std::string_view kExeSuffix = "";
#endif

// The value of the environment variable name; "" when it is not set.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The folders searched for a tool, in order.
std::vector<std::filesystem::path> ToolFolders() {
  std::vector<std::filesystem::path> folders;
  const std::string tools_dir = Environment("VELTRIX_TOOLS_DIR");
  if (!tools_dir.empty()) folders.emplace_back(tools_dir);
  folders.push_back(std::filesystem::path(VELTRIX_SOURCE_DIR) / "build" / "toolchain" / "bin");
  const std::string rest = Environment("PATH");
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find(kSeparator, start);
    if (end == std::string::npos) end = rest.size();
    if (end > start) folders.emplace_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

// True when path is a file that can be run.
bool IsProgram(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return false;
#ifdef _WIN32
  return true;
#else
  return (status.permissions() & std::filesystem::perms::owner_exec) !=
         std::filesystem::perms::none;
#endif
}

}  // namespace

std::string FindTool(const std::string& name) {
  const std::string file = name + std::string(kExeSuffix);
  for (const std::filesystem::path& folder : ToolFolders()) {
    const std::filesystem::path candidate = folder / file;
    if (IsProgram(candidate)) return candidate.string();
  }
  return "";
}

bool ToolsRequired() { return Environment("VELTRIX_REQUIRE_TOOLS") == "1"; }

std::string MissingToolLine(const std::string& name) {
  std::string where;
  const std::string tools_dir = Environment("VELTRIX_TOOLS_DIR");
  if (!tools_dir.empty()) where = "$VELTRIX_TOOLS_DIR (" + tools_dir + "), ";
  return "needs the tool " + name + ", found in none of " + where +
         "build/toolchain/bin and PATH: bash scripts/toolchain.sh builds it";
}

}  // namespace veltrix::test
