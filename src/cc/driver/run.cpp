// run.cpp - one run of veltrix-cc: the stages, the results put in place, and the run on spinsim.

#include "cc/driver/run.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "cc/command_line.h"
#include "cc/fault_place.h"
#include "cc/install_layout.h"
#include "cc/machine_output.h"
#include "cc/stage_plan.h"
#include "host/files.h"
#include "host/process.h"
#include "host/program_path.h"

namespace veltrix {
namespace {

namespace fs = std::filesystem;

// The tools in the order of kToolFlags.
std::vector<const std::string*> ToolList(const CcTools& tools) {
  return {&tools.q3cpp,   &tools.q3rcc,    &tools.assembler,
          &tools.veltrix, &tools.openspin, &tools.spinsim};
}
constexpr const char* kToolFlags[] = {"--q3cpp",   "--q3rcc",    "--veltrix-as",
                                      "--veltrix", "--openspin", "--spinsim"};

// A program named with a folder is taken from the current directory, also by the stages
// that run in the work folder.
void AnchorTools(CcTools* tools) {
  for (std::string* tool : {&tools->q3cpp, &tools->q3rcc, &tools->assembler, &tools->veltrix,
                            &tools->openspin, &tools->spinsim}) {
    if (tool->find_first_of("/\\") != std::string::npos) *tool = fs::absolute(*tool).string();
  }
}

// The whole content of a file; false when it cannot be read.
bool ReadWholeFile(const fs::path& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The lines of text, without their line ends.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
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

// The work folder of one run and what it leaves behind.
class WorkFolder {
 public:
  // A fresh temporary folder, or the folder named by --temps, which stays.
  bool Make(const std::string& temps_dir, Error* err) {
    std::error_code ec;
    if (!temps_dir.empty()) {
      path_ = fs::absolute(temps_dir);
      fs::create_directories(path_ / "libc", ec);
      keep_ = true;
    } else {
      const fs::path base = fs::temp_directory_path(ec);
      for (int n = 0; n < 1000 && !ec; ++n) {
        path_ =
            base / ("veltrix-cc-" + std::to_string(RunningProcessId()) + "-" + std::to_string(n));
        if (fs::create_directory(path_, ec)) break;
        path_.clear();
      }
      if (!path_.empty()) fs::create_directory(path_ / "libc", ec);
    }
    if (path_.empty() || ec) {
      err->text = "veltrix-cc: cannot make a folder for the intermediate files" +
                  (temps_dir.empty() ? std::string() : " " + temps_dir);
      return false;
    }
    return true;
  }
  ~WorkFolder() {
    std::error_code ec;
    if (!keep_ && !path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool keep_ = false;
};

// The messages of a captured stage, with the work folder's copy of the kernel template named
// as the user knows it, on the console's screen.
void ShowCaptured(Console& console, const fs::path& capture, const std::string& kernel) {
  std::string text;
  if (!ReadWholeFile(capture, &text)) return;
  for (std::string line : SplitLines(text)) {
    if (line.starts_with("Kernel.Spin")) line = kernel + line.substr(11);
    console.Screen(line);
  }
}

// What a run of the stages needs beside the plan.
struct StageRun {
  const CcCommandLine& line;
  const CcLayout& layout;
  const CcPlan& plan;
  const fs::path& work;
  Console& console;
  const CcTools& given;  // the tools as the command line named them, for messages
};

// A tool of the run as the user named it, and the flag that names it.
std::string ToolName(const StageRun& run, const std::string& program, std::string* flag) {
  const std::vector<const std::string*> tools = ToolList(run.line.tools);
  const std::vector<const std::string*> given = ToolList(run.given);
  for (size_t i = 0; i < tools.size(); ++i) {
    if (*tools[i] != program) continue;
    if (flag != nullptr) *flag = kToolFlags[i];
    return *given[i];
  }
  return program;
}

// The message for a tool that could not be started.
std::string CannotStart(const StageRun& run, const std::string& program) {
  std::string flag;
  const std::string name = ToolName(run, program, &flag);
  return "veltrix-cc: cannot start " + name + " (name it with " + flag + "=PROGRAM)";
}

// Turns openspin's messages about NAME.Spin into the places they came from, through veltrix's
// line map, and shows them.
void ShowSpinMessages(StageRun& run, const CcStage& stage) {
  Host work_host(run.work, run.console);
  const std::string mapped = "openspin.mapped";
  ProcessEnd end;
  const bool mapped_ok =
      RunAndWait(work_host, run.line.tools.veltrix, {"--map-messages=" + run.plan.line_map}, &end,
                 {}, {stage.capture, mapped, ""}) &&
      !end.by_signal && end.number == 0;
  ShowCaptured(run.console, run.work / (mapped_ok ? mapped : stage.capture), run.layout.kernel);
}

// Runs one stage; false, with its messages shown, when it fails.
bool RunStage(StageRun& run, const CcStage& stage) {
  Host host(stage.in_work_dir ? run.work : fs::path(), run.console);
  ProcessEnd end;
  Redirection redirect;
  if (!stage.capture.empty()) redirect = {"", stage.capture, stage.capture};
  if (!RunAndWait(host, stage.program, stage.args, &end, {}, redirect)) {
    run.console.Screen(CannotStart(run, stage.program));
    return false;
  }
  const bool ok = !end.by_signal && end.number == 0;
  if (!stage.capture.empty()) {
    if (stage.kind == CcStage::Kind::kCompileSpin && !ok) {
      ShowSpinMessages(run, stage);
    } else {
      ShowCaptured(run.console, run.work / stage.capture, run.layout.kernel);
    }
  }
  if (ok) return true;
  const std::string name = ToolName(run, stage.program, nullptr);
  if (end.by_signal) {
    run.console.Screen("veltrix-cc: " + name + " ended by signal " + std::to_string(end.number));
  } else if (end.number != 1) {
    run.console.Screen("veltrix-cc: " + name + " ended with status " + std::to_string(end.number));
  }
  return false;
}

// Copies the kernel template into the work folder, where veltrix looks for it, and the first
// C file as the preprocessor left it, which veltrix compiles for /OBJECT's method heads.
bool CopyKernel(StageRun& run, Error* err) {
  std::error_code ec;
  fs::copy_file(run.layout.kernel, run.plan.kernel_copy, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    err->text = "veltrix-cc: cannot copy " + run.layout.kernel + " into the work folder";
    return false;
  }
  fs::copy_file(run.plan.object_source_from, run.plan.object_source,
                fs::copy_options::overwrite_existing, ec);
  if (ec) err->text = "veltrix-cc: cannot copy " + run.plan.object_source_from;
  return !ec;
}

// Puts every result in place together: all of them or none.
bool PutResults(Console& console, const CcPlan& plan, Error* err) {
  if (plan.results.empty()) return true;
  const fs::path dir = fs::absolute(plan.results.front().second).parent_path();
  Host host(dir, console);
  host.HoldCommits();
  std::vector<std::unique_ptr<AtomicFile>> files;
  for (const auto& [from, to] : plan.results) {
    std::string bytes;
    if (!ReadWholeFile(from, &bytes)) {
      err->text = "veltrix-cc: cannot read " + from;
      host.DropHeld();
      return false;
    }
    auto file = std::make_unique<AtomicFile>(host, fs::path(to).filename().string());
    if (!file->ok()) {
      err->text = "veltrix-cc: cannot write " + to;
      host.DropHeld();
      return false;
    }
    file->writer().Write(bytes);
    file->Commit();
    files.push_back(std::move(file));
  }
  std::string failed;
  if (!host.CommitHeld(&failed)) {
    err->text =
        "veltrix-cc: cannot write " + (failed.empty() ? plan.results.front().second : failed);
    return false;
  }
  return true;
}

// The first long of a Propeller binary: the clock frequency the program runs at.
uint32_t ClockFrequency(const std::string& binary) {
  if (binary.size() < 4) return 80000000;
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(binary[i]);
  return value == 0 ? 80000000 : value;
}

// Runs the binary on spinsim and ends as the program did; returns the exit status.
int RunOnEmulator(StageRun& run, const CcEnvironment& env) {
  const std::string binary = run.plan.name + ".binary";
  std::string image;
  if (!ReadWholeFile(run.work / binary, &image)) {
    run.console.Screen("veltrix-cc: cannot read " + binary);
    return kCcFailed;
  }
  // spinsim steps four clock cycles at a time.
  const uint64_t steps =
      uint64_t{ClockFrequency(image)} / 4 * uint64_t(run.line.time_limit_ms) / 1000;
  const uint64_t max_steps = 0x7fffffff;
  std::ofstream(run.work / "no-input", std::ios::binary).flush();
  Host host(run.work, run.console);
  ProcessEnd end;
  // The serial port goes to spinsim's standard output: its -B, which would name a file for
  // it, also turns on the trace of every instruction.
  const std::vector<std::string> args = {
      "-b", "-" + std::to_string(steps < max_steps ? steps : max_steps), binary};
  if (!RunAndWait(host, run.line.tools.spinsim, args, &end, {},
                  {"no-input", "serial.out", "spinsim.out"})) {
    run.console.Screen(CannotStart(run, run.line.tools.spinsim));
    return kCcFailed;
  }
  std::string stream;
  ReadWholeFile(run.work / "serial.out", &stream);
  std::string output;
  const MachineEnd machine = DecodeMachineOutput(stream, &output);
  run.console.Flush();
  if (!output.empty()) {
    std::fwrite(output.data(), 1, output.size(), env.program_output);
  }
  std::fflush(env.program_output);
  if (end.by_signal || end.number != 0) {
    ShowCaptured(run.console, run.work / "spinsim.out", run.layout.kernel);
    run.console.Screen("veltrix-cc: " + run.given.spinsim + " ended with " +
                       (end.by_signal ? "signal " : "status ") + std::to_string(end.number));
    return kCcFailed;
  }
  switch (machine.kind) {
    case MachineEnd::Kind::kExit:
      return machine.status & 0xFF;
    case MachineEnd::Kind::kFault: {
      char address[8];
      std::snprintf(address, sizeof address, "$%04X", static_cast<unsigned>(machine.address));
      std::string listing;
      ReadWholeFile(run.work / (run.plan.name + ".Lst"), &listing);
      const FaultPlace place = FindFaultPlace(listing, machine.address, run.plan.sources);
      const std::string where = place.file.empty() ? "veltrix-cc: " + binary
                                                   : place.file + ":" + std::to_string(place.line);
      run.console.Screen(where + ": error: the machine stopped on " + FaultText(machine.cause) +
                         " (image address " + address + ")");
      return kCcFault;
    }
    case MachineEnd::Kind::kBroken:
      run.console.Screen("veltrix-cc: " + binary +
                         ": the machine's serial output breaks off in an end marker");
      return kCcFault;
    case MachineEnd::Kind::kNone:
      break;
  }
  run.console.Screen("veltrix-cc: " + binary + ": the program did not end within " +
                     run.line.time_limit_text + " s of the emulated machine " +
                     "(--time-limit=SECONDS)");
  return kCcTimeLimit;
}

}  // namespace

int RunCc(const std::vector<std::string>& args, const CcEnvironment& env, Console& console) {
  CcCommandLine line;
  Error err;
  if (!ParseCcCommandLine(args, &line, &err)) {
    console.Screen(err.text);
    return kCcUsage;
  }
  if (line.help) {
    for (const std::string& help : CcHelpLines()) console.Line(help);
    return 0;
  }
  if (line.version) {
    console.Line("veltrix-cc " VELTRIX_VERSION);
    return 0;
  }
  const CcTools given = line.tools;
  AnchorTools(&line.tools);
  CcLayout layout;
  if (!FindCcLayout(line, ShareCandidates(env.program, env.source_dir), &layout, &err)) {
    console.Screen(err.text);
    return kCcFailed;
  }
  WorkFolder work;
  if (!work.Make(line.temps_dir, &err)) {
    console.Screen(err.text);
    return kCcFailed;
  }
  const CcPlan plan = PlanCcRun(line, layout, work.path().string());
  StageRun run{line, layout, plan, work.path(), console, given};
  for (const CcStage& stage : plan.stages) {
    if (stage.kind == CcStage::Kind::kBuildSpin && !CopyKernel(run, &err)) {
      console.Screen(err.text);
      return kCcFailed;
    }
    if (!RunStage(run, stage)) return kCcFailed;
  }
  if (!PutResults(console, plan, &err)) {
    console.Screen(err.text);
    return kCcFailed;
  }
  if (!line.run) return 0;
  return RunOnEmulator(run, env);
}

}  // namespace veltrix
