// run.cpp - one run of veltrix-cc: the work folder, the stages one after another, and the
// results put in place together.

#include "cc/driver/run.h"

#include <memory>
#include <system_error>

#include "base/ascii.h"
#include "cc/command_line.h"
#include "cc/driver/emulator_run.h"
#include "cc/driver/stage_run.h"
#include "cc/install_layout.h"
#include "cc/stage_plan.h"
#include "host/atomic_file.h"
#include "host/files.h"
#include "host/folder_lock.h"
#include "host/interrupt_cleanup.h"
#include "host/process.h"
#include "host/program_path.h"

namespace veltrix {
namespace {

namespace fs = std::filesystem;

// text with its first letter in lower case: the host's "Cannot write NAME" inside a message of
// veltrix-cc.
std::string LowerFirst(std::string text) {
  if (!text.empty()) text[0] = LowerAsciiChar(text[0]);
  return text;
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
  // The float cog's object sits beside the kernel template, which names it in its OBJ section
  // when the program uses floats; the Spin compilers look for it with a lower-case extension.
  const fs::path float_cog = fs::path(run.layout.kernel).parent_path() / "float_cog.spin";
  if (fs::exists(float_cog, ec)) {
    fs::copy_file(float_cog, fs::path(run.plan.kernel_copy).parent_path() / "float_cog.spin",
                  fs::copy_options::overwrite_existing, ec);
    if (ec) {
      err->text = "veltrix-cc: cannot copy " + float_cog.string() + " into the work folder";
      return false;
    }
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
  std::vector<std::unique_ptr<AtomicFile>> files;
  for (const auto& [from, to] : plan.results) {
    std::string bytes;
    if (!ReadWholeFile(from, &bytes)) {
      err->text = "veltrix-cc: cannot read " + from;
      return false;
    }
    auto file = std::make_unique<AtomicFile>(host, fs::path(to).filename().string());
    if (file->ok()) file->writer().Write(bytes);
    if (!file->ok() || !file->Finish(err)) {
      err->text = "veltrix-cc: cannot write " + to;
      InterruptsHeld held;
      file->Drop();
      for (std::unique_ptr<AtomicFile>& done : files) done->Drop();
      return false;
    }
    files.push_back(std::move(file));
  }
  // The lock is waited for while an interruption still ends the run.
  FolderLock lock(dir);
  InterruptsHeld held;
  bool ok = true;
  for (std::unique_ptr<AtomicFile>& file : files) {
    if (ok && !file->Prepare(err)) ok = false;
  }
  for (std::unique_ptr<AtomicFile>& file : files) {
    if (ok && !file->Replace(err)) ok = false;
    file->Drop();
  }
  if (!ok) err->text = "veltrix-cc: " + LowerFirst(err->text);
  return ok;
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
