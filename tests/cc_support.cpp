// cc_support.cpp - runs the built veltrix-cc on the real tools, for the tests of whole C
// programs.

#include "cc_support.h"

#include <cstdlib>
#include <system_error>

#include "tool_support.h"

namespace veltrix::test {

// Puts together the command line for the veltrix-cc under test, runs it, and finds LCC's sources
// for the tests that use them. CcToolFlags yields flags that the caller hands to RunCc, which puts
// them before the test's own arguments. Both lookups report failure by an empty result, which the
// caller has to check. LccSources tries folders that are already unpacked before it turns to
// UnpackLccTests, whose temporary folder is kept for the rest of the process.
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
      // Flags gathered so far are dropped, because VELTRIX_NEED_CC_TOOLS takes any list that is
      // not empty as complete.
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
                const std::vector<std::string>& args, const Launch& launch) {
  // Works on a copy, so a test can use the same tool flags for several runs.
  std::vector<std::string> all = tool_flags;
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(dir, VELTRIX_CC_BINARY, all, launch);
}

namespace {

// The test programs and LCC's expected files, unpacked once per test process from the archive
// of LCC's sources in folder into a temporary folder; empty when there is none or tar fails.
std::filesystem::path UnpackLccTests(const std::filesystem::path& folder) {
  // Static because result points into this folder, which must outlive the call.
  static const TempDir unpacked;
  static std::filesystem::path result;
  static bool tried = false;
  if (tried) return result;
  // Set before the work, so a failed attempt is not repeated. It also means that the folder of the
  // first call settles the answer for later ones.
  tried = true;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with("lcc-") || !name.ends_with(".tar.gz")) continue;
    const std::string tar_program = FindTool("tar");
    if (tar_program.empty()) break;
    const RunResult tar = RunProgram(unpacked.path(), tar_program,
                                     {"xzf", it->path().string(), "lcc/tst", "lcc/x86/linux/tst"});
    // Any other outcome of tar leaves result empty, so a partial unpacking is not handed out.
    if (tar.exited && tar.status == 0) result = unpacked.path() / "lcc";
    break;
  }
  return result;
}

}  // namespace

std::filesystem::path LccSources() {
  std::error_code ec;
  const std::filesystem::path built =
      std::filesystem::path(VELTRIX_SOURCE_DIR) / "build" / "toolchain" / "src" / "lcc";
  // Looks for tst inside the folder, so an lcc folder without the test programs does not end the
  // search.
  if (std::filesystem::is_directory(built / "tst", ec)) return built;
  const char* sources = std::getenv("VELTRIX_SOURCES");
  if (sources == nullptr || *sources == '\0') return {};
  const std::filesystem::path given = std::filesystem::path(sources) / "lcc";
  if (std::filesystem::is_directory(given / "tst", ec)) return given;
  return UnpackLccTests(sources);
}

}  // namespace veltrix::test
