// stage_run.cpp - what the steps of a veltrix-cc run share.

#include "cc/driver/stage_run.h"

#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace veltrix {
namespace {

namespace fs = std::filesystem;

// The name of the kernel template's copy in the work folder, as veltrix's messages give it.
constexpr std::string_view kKernelCopy = "Kernel.Spin";

// The tools in the order of kToolFlags.
std::vector<const std::string*> ToolList(const CcTools& tools) {
  return {&tools.q3cpp,   &tools.q3rcc,    &tools.assembler,
          &tools.veltrix, &tools.openspin, &tools.spinsim};
}
// ToolName uses one index for this array and for both lists from ToolList, so a tool added or
// moved in one must be added or moved in the other.
constexpr const char* kToolFlags[] = {"--q3cpp",   "--q3rcc",    "--veltrix-as",
                                      "--veltrix", "--openspin", "--spinsim"};

// The lines of text, without their line ends.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A line end closes a line and opens none: "a\n\nb\n" gives "a", "" and "b", with no empty line
  // after the last. A last line without a line end is still kept.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

// When the file cannot be opened, *bytes keeps what it held. RunOnEmulator ignores the result for
// the listing and relies on its string then staying empty.
bool ReadWholeFile(const fs::path& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void ShowCaptured(Console& console, const fs::path& capture, const std::string& kernel) {
  std::string text;
  if (!ReadWholeFile(capture, &text)) return;
  for (std::string line : SplitLines(text)) {
    // Only a name at the very start of a line is replaced, and the rest is kept: "Kernel.Spin(12)"
    // becomes the path in kernel followed by "(12)".
    if (line.starts_with(kKernelCopy)) line = kernel + line.substr(kKernelCopy.size());
    console.Screen(line);
  }
}

std::string ToolName(const StageRun& run, const std::string& program, std::string* flag) {
  const std::vector<const std::string*> tools = ToolList(run.line.tools);
  const std::vector<const std::string*> given = ToolList(run.given);
  for (size_t i = 0; i < tools.size(); ++i) {
    // program is compared with the anchored names, since the stages run with those; the same index
    // then picks the user's own spelling from given. If two flags name the same program, the first
    // in the list wins.
    if (*tools[i] != program) continue;
    if (flag != nullptr) *flag = kToolFlags[i];
    return *given[i];
  }
  return program;
}

std::string CannotStart(const StageRun& run, const std::string& program) {
  std::string flag;
  const std::string name = ToolName(run, program, &flag);
  return "veltrix-cc: cannot start " + name + " (name it with " + flag + "=PROGRAM)";
}

void AnchorTools(CcTools* tools) {
  for (std::string* tool : {&tools->q3cpp, &tools->q3rcc, &tools->assembler, &tools->veltrix,
                            &tools->openspin, &tools->spinsim}) {
    // A bare name has no folder to anchor and stays as given. From /home/u, "tools/spinsim"
    // becomes "/home/u/tools/spinsim". RunCc copies the tools before this call, so that messages
    // can still show the user's spelling.
    if (tool->find_first_of("/\\") != std::string::npos) *tool = fs::absolute(*tool).string();
  }
}

}  // namespace veltrix
