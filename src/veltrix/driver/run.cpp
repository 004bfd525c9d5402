// run.cpp - the run driver: from the command line to the finished program.

#include "veltrix/driver/run.h"

#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "host/line_writer.h"
#include "veltrix/driver/command_line.h"
#include "veltrix/driver/depfile.h"
#include "veltrix/driver/flags.h"
#include "veltrix/driver/map_messages.h"
#include "veltrix/kernel/build.h"
#include "veltrix/line_map.h"
#include "veltrix/messages.h"
#include "veltrix/options.h"

namespace veltrix {
namespace {

constexpr std::string_view kDefaultKernel = "Kernel";
constexpr std::string_view kKernelPrefix = "Kernel_";
constexpr std::string_view kKernelExtension = ".Spin";
// A program of a name that begins with this, in any case, would overwrite a kernel template.
constexpr std::string_view kReservedPrefix = "KERNEL";

// An error of the run about file (empty for none).
void ReportError(const RunContext& ctx, std::string_view text, std::string_view file = {}) {
  ReportAtFile(ctx, Severity::kError, file, text);
}

// The listing and the program of the run, by the names the command line gives them.
std::string ListingName(const RunContext& ctx) { return ctx.SourceName + ".Lst"; }
std::string ProgramName(const RunContext& ctx) {
  return ctx.SourceName + std::string(kKernelExtension);
}

// Opens name once to see that the run can read it. False, with the error reported, when no
// file matches it or the file found cannot be opened.
bool CheckInput(const RunContext& ctx, const std::string& name) {
  FileHandle file;
  const Host::OpenResult opened = ctx.host.OpenForReading(name, &file);
  if (opened == Host::OpenResult::kOpened) return true;
  // A directory that cannot be read hides every file: that is no missing file.
  if (!ctx.host.DirectoryReadable()) {
    const std::string dir = ctx.host.DirectoryName();
    ReportError(ctx, "Cannot open " + dir, dir);
  } else if (opened == Host::OpenResult::kNotFound) {
    ReportError(ctx, "Cannot find " + name, name);
  } else {
    ReportError(ctx, "Cannot open " + name, name);
  }
  return false;
}

// True when writing the program would overwrite the kernel template: by its name, or because
// the output name leads to the kernel file itself (another spelling on a file system that
// ignores case, or a link).
bool OverwritesKernel(const RunContext& ctx, const std::string& kernel_file) {
  if (UpperAscii(std::string_view(ctx.SourceName).substr(0, kReservedPrefix.size())) ==
      kReservedPrefix) {
    return true;
  }
  return ctx.host.SameFile(ProgramName(ctx), kernel_file);
}

// True when a file written beside the program (the log, the dependency file, the line map)
// would be written over a file that the run reads or writes: the listing, NAME.c, the program
// or the kernel template (when known), by another spelling on a file system that ignores case
// or through a link.
bool IsRunFile(const RunContext& ctx, const std::string& name, const std::string& kernel_file) {
  for (const std::string& run_file :
       {ListingName(ctx), ctx.SourceName + ".c", ProgramName(ctx), kernel_file}) {
    if (!run_file.empty() && ctx.host.SameFile(name, run_file)) return true;
  }
  return false;
}

// Everything after the log is open: drops the ignored options, chooses and checks the kernel
// template and builds. Returns the exit status. With a log (log_name not empty), a log that
// would overwrite the kernel template ends the run before the build with *log_refused set.
// Sets *kernel_used to the kernel template's file name once it is known.
int ChooseAndBuild(RunContext& ctx, const std::string& log_name = {}, bool* log_refused = nullptr,
                   std::string* kernel_used = nullptr) {
  // Before the kernel is chosen, so /KERNEL.SPIN never counts as a /KERNEL option.
  RemoveOption(ctx, "NORAM");
  RemoveOption(ctx, "KERNEL.SPIN");
  RemoveOption(ctx, "ALIGN");

  std::string kernel_name;
  std::string err;
  if (!ChooseKernel(ctx, &kernel_name, &err)) {
    ReportError(ctx, err);
    return 1;
  }
  std::string kernel_file = kernel_name + std::string(kKernelExtension);
  if (kernel_used != nullptr) *kernel_used = kernel_file;
  if (ctx.Map != nullptr) {
    // The names as they are on disk, as the program's own is.
    ctx.MapKernel = ctx.Map->AddFile(ctx.host.FindFile(kernel_file).value_or(kernel_file));
    const std::string listing = ListingName(ctx);
    ctx.MapListing = ctx.Map->AddFile(ctx.host.FindFile(listing).value_or(listing));
  }
  if (!CheckInput(ctx, kernel_file)) return 1;
  if (OverwritesKernel(ctx, kernel_file)) {
    const std::string program = ProgramName(ctx);
    ReportError(ctx, "Cannot compile " + program, program);
    return 1;
  }
  if (!log_name.empty() && IsRunFile(ctx, log_name, kernel_file)) {
    ReportError(ctx, "Cannot write " + log_name, log_name);
    *log_refused = true;
    return 1;
  }
  std::string err_file;
  if (!BuildProgram(ctx, kernel_file, &err, &err_file)) {
    if (!err.empty()) ReportError(ctx, err, err_file);
    return 1;
  }
  return 0;
}

}  // namespace

bool ChooseKernel(const RunContext& ctx, std::string* kernel_name, std::string* err) {
  const std::string& options = ctx.Options;
  constexpr std::string_view kKernelOption = "/KERNEL:";
  size_t at = options.find(kKernelOption);
  if (at == std::string::npos) at = options.find("/KERNAL:");
  if (at == std::string::npos) {
    if (options.find("/KERNEL") != std::string::npos ||
        options.find("/KERNAL") != std::string::npos) {
      *err = "Incorrect use of /KERNEL - Needs filename or version";
      return false;
    }
    *kernel_name = FindNewestVersion(ctx.host, kDefaultKernel);
    if (kernel_name->empty()) *kernel_name = std::string(kDefaultKernel);
    return true;
  }
  // The name runs to the next "/"; it is upper case and has no spaces, as the options are.
  size_t begin = at + kKernelOption.size();
  size_t end = options.find('/', begin);
  std::string name = options.substr(begin, end == std::string::npos ? end : end - begin);
  if (name.empty()) {
    *err = "No /KERNEL: filename specified";
    return false;
  }
  if (name.find_first_of("*?") != std::string::npos) {
    *err = "Wildcards not allowed in /KERNEL: filename";
    return false;
  }
  const std::string extension(kKernelExtension);
  if (ctx.host.FileMatches(name + extension)) {
    *kernel_name = name;
    return true;
  }
  std::string numbered = std::string(kKernelPrefix) + name;
  if (ctx.host.FileMatches(numbered + extension)) {
    *kernel_name = numbered;
    return true;
  }
  *err = "Cannot find kernel '" + name + "'";
  return false;
}

namespace {

// With --werror, a run that gave a warning writes no program: said last, as an error.
bool RefusedForWarnings(const RunContext& ctx, const RunFlags& flags) {
  return flags.werror && ctx.host.console().warnings() > 0;
}

void ReportRefused(const RunContext& ctx) {
  ReportError(ctx, ProgramName(ctx) + " not written: warnings are errors");
}

// Writes text to name as the program is written, held for the run's commit. False, with the
// name in *failed, when that fails.
bool WriteHeld(Host& host, const std::string& name, std::string_view text, std::string* failed) {
  AtomicFile file(host, name);
  if (file.ok()) file.writer().Write(text);
  if (file.ok() && file.Commit()) return true;
  *failed = file.name();
  return false;
}

// The files that a finished build read, by the names they have on disk: the listing, the
// kernel template and, when Q3RCC ran on it, the C source.
std::vector<std::string> FilesRead(const RunContext& ctx, const std::string& kernel_file) {
  std::vector<std::string> names;
  for (const std::string& name : {ListingName(ctx), kernel_file}) {
    names.push_back(ctx.host.FindFile(name).value_or(name));
  }
  if (ctx.CompilerRan) {
    if (std::optional<std::string> c = ctx.host.FindFile(ctx.SourceName + ".c")) {
      names.push_back(*c);
    }
  }
  return names;
}

// A file beside the program and its text.
struct LoopFile {
  std::string name;
  std::string text;
};

// The files beside the program of a finished build: the dependency file and the line map.
// False, with the name in *failed, when one would take the place of a file of the run; a name
// that the file cannot express gives a warning and no file.
bool MakeBuildLoopFiles(RunContext& ctx, const RunFlags& flags, const LineMap& map,
                        const std::string& kernel_file, const std::string& log_name,
                        std::vector<LoopFile>* files, std::string* failed) {
  Host& host = ctx.host;
  const std::string program = host.NameForWriting(ProgramName(ctx));
  // Neither file may take the place of a file that the run reads or writes.
  for (const std::string* name : {&flags.depfile, &flags.line_map}) {
    if (name->empty()) continue;
    const std::string upper = UpperAscii(host.NameForWriting(*name));
    if (upper == UpperAscii(program) || upper == UpperAscii(log_name) ||
        IsRunFile(ctx, *name, kernel_file) ||
        (name == &flags.line_map && UpperAscii(flags.depfile) == upper)) {
      *failed = *name;
      return false;
    }
  }
  if (!flags.depfile.empty()) {
    std::vector<std::string> targets = {program};
    if (!log_name.empty()) targets.push_back(log_name);
    std::string text;
    Error err;
    if (!DependencyText(targets, FilesRead(ctx, kernel_file), &text, &err)) {
      ReportNoPlace(ctx, Severity::kWarning, flags.depfile + " not written: " + err.text);
    } else {
      files->push_back({flags.depfile, std::move(text)});
    }
  }
  if (!flags.line_map.empty()) {
    std::string text = map.Text(program);
    if (text.empty()) {
      ReportNoPlace(ctx, Severity::kWarning,
                    flags.line_map + " not written: a file name holds a line end");
    } else {
      files->push_back({flags.line_map, std::move(text)});
    }
  }
  return true;
}

// True when the run's files are held to its end: with the log, the dependency file, the line
// map, or --werror, which may drop the program.
bool HoldsFiles(const RunContext& ctx, const RunFlags& flags) {
  return HasOption(ctx, "LOG") || !flags.depfile.empty() || !flags.line_map.empty() || flags.werror;
}

// A run that holds its files: the log goes to a temporary file as the program does, the
// dependency file and the line map are written after a finished build, and all are put in
// place at the end of the run, when all were written (see Note [run commit]). With --werror a
// run that gave a warning drops the program and the files beside it, and still writes the
// log. A run that ends before it writes the program still leaves its log, and nothing else.
int RunHeld(RunContext& ctx, const RunFlags& flags) {
  Host& host = ctx.host;
  host.HoldCommits();
  std::optional<AtomicFile> log;
  std::string log_name;
  if (HasOption(ctx, "LOG")) {
    log.emplace(host, ctx.SourceName + ".Log");
    log_name = log->name();
    if (!log->ok() || IsRunFile(ctx, log_name, {})) {
      ReportError(ctx, "Cannot write " + log_name, log_name);
      host.DropHeld();
      return 1;
    }
    ctx.LogFile = &log->writer();
  }
  LineMap map;
  if (!flags.line_map.empty()) ctx.Map = &map;
  bool log_refused = false;
  std::string kernel_file;
  int status = ChooseAndBuild(ctx, log_name, &log_refused, &kernel_file);
  ctx.LogFile = nullptr;
  ctx.Map = nullptr;
  if (log_refused || host.HeldFailed()) {
    // The program's own error has been reported.
    host.DropHeld();
    return 1;
  }
  std::string failed = log_name.empty() ? ProgramName(ctx) : log_name;
  // The files beside the program are made before the warnings are counted: a name that one
  // of them cannot express gives a warning too.
  std::vector<LoopFile> loop_files;
  bool written = status != 0 ||
                 MakeBuildLoopFiles(ctx, flags, map, kernel_file, log_name, &loop_files, &failed);
  // A run refused for its warnings drops the program it holds and still writes the log.
  const bool refused = status == 0 && RefusedForWarnings(ctx, flags);
  if (refused) host.DropHeld();
  for (const LoopFile& file : loop_files) {
    if (!written || refused) break;
    written = WriteHeld(host, file.name, file.text, &failed);
  }
  if (!written || (log && !log->Commit()) || !host.CommitHeld(&failed)) {
    ReportError(ctx, "Cannot write " + failed, failed);
    host.DropHeld();
    if (refused) ReportRefused(ctx);
    return 1;
  }
  if (refused) {
    ReportRefused(ctx);
    return 1;
  }
  return status;
}

int RunParsed(RunContext& ctx, const RunFlags& flags) {
  if (HasOption(ctx, "?")) {
    PrintHelp(ctx);
    return 0;
  }
  // The listing is checked before the log is opened, so a run without one leaves no log.
  if (!CheckInput(ctx, ListingName(ctx))) return 1;
  return HoldsFiles(ctx, flags) ? RunHeld(ctx, flags) : ChooseAndBuild(ctx);
}

}  // namespace

int Run(Host& host, const RunFlags& flags, std::string_view command_line) {
  Console& console = host.console();
  // --help counts over --version.
  if (flags.version && !flags.help) {
    console.Line("veltrix " VELTRIX_VERSION);
    return 0;
  }
  console.SetMessages(flags.message_format, flags.quiet);
  if (!flags.map_messages.empty() && !flags.help) {
    if (!command_line.empty()) {
      console.Screen("veltrix: --map-messages takes no name and no option");
      return kFlagErrorStatus;
    }
    return RunMapMessages(host, flags.map_messages, stdin);
  }
  host.KeepUnchanged(flags.if_changed);
  // Running out of memory ends the run as an error does: every temporary file goes with the
  // objects that own it, and every old file stays.
  try {
    RunContext ctx(host);
    if (flags.help) {
      ParseCommandLine(ctx, "/?");
      PrintHelp(ctx);
      PrintFlagHelp(ctx);
      return 0;
    }
    ParseCommandLine(ctx, command_line);
    return RunParsed(ctx, flags);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  host.DropHeld();
  console.Report(Severity::kError, {}, 0, "Out of memory");
  return 1;
}

int RunArguments(Host& host, const std::vector<std::string>& args) {
  RunFlags flags;
  size_t rest = 0;
  Error err;
  if (!ParseFlags(args, &flags, &rest, &err)) {
    host.console().Screen(err.text);
    return kFlagErrorStatus;
  }
  // The command-line text is the arguments after the flags joined by single spaces.
  std::string command_line;
  for (size_t i = rest; i < args.size(); ++i) {
    if (i > rest) command_line += ' ';
    command_line += args[i];
  }
  return Run(host, flags, command_line);
}

int Run(Host& host, std::string_view command_line) {
  std::vector<std::string> args;
  size_t at = 0;
  while (at <= command_line.size()) {
    size_t space = command_line.find(' ', at);
    if (space == std::string_view::npos) space = command_line.size();
    args.emplace_back(command_line.substr(at, space - at));
    at = space + 1;
  }
  if (command_line.empty()) args.clear();
  return RunArguments(host, args);
}

}  // namespace veltrix
