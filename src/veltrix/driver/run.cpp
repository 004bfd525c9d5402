// run.cpp - the run driver: from the command line to the finished program.

#include "veltrix/driver/run.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/error.h"
#include "host/atomic_file.h"
#include "host/line_writer.h"
#include "host/paths.h"
#include "veltrix/driver/command_line.h"
#include "veltrix/driver/depfile.h"
#include "veltrix/driver/flags.h"
#include "veltrix/driver/kernel_choice.h"
#include "veltrix/driver/map_messages.h"
#include "veltrix/driver/name_hints.h"
#include "veltrix/driver/output_files.h"
#include "veltrix/kernel/build.h"
#include "veltrix/line_map.h"
#include "veltrix/message_codes.h"
#include "veltrix/messages.h"
#include "veltrix/options.h"

namespace veltrix {
namespace {

// A program of a name that begins with this, in any case, would overwrite a kernel template.
constexpr std::string_view kReservedPrefix = "KERNEL";
// The listing's ending, as a name may be typed with it.
constexpr std::string_view kListingExtension = ".LST";

// Prints a stopping error of the run: about its file, when it has one.
void ReportError(const RunContext& ctx, const Error& err) {
  ReportAtFile(ctx, Severity::kError, err.file, err.text);
}

// Fills *err with text about file (empty for none) and returns false.
bool Fail(Error* err, std::string text, std::string file = {}) {
  err->text = std::move(text);
  err->file = std::move(file);
  err->line = 0;
  return false;
}

// The listing and the program of the run, by the names the command line gives them.
std::string ListingName(const RunContext& ctx) { return ctx.SourceName + ".Lst"; }
std::string ProgramName(const RunContext& ctx) { return ctx.SourceName + ".Spin"; }

// Opens name once to see that the run can read it. False, with the error in *err, when no
// file matches it or the file found cannot be opened.
bool CheckInput(const RunContext& ctx, const std::string& name, Error* err) {
  FileHandle file;
  const Host::OpenResult opened = ctx.host.OpenForReading(name, &file);
  if (opened == Host::OpenResult::kOpened) return true;
  // A directory that cannot be read hides every file: that is no missing file.
  if (!ctx.host.DirectoryReadable()) {
    const std::string dir = ctx.host.DirectoryName();
    return Fail(err, "Cannot open " + dir, dir);
  }
  if (opened == Host::OpenResult::kNotFound) return Fail(err, "Cannot find " + name, name);
  return Fail(err, "Cannot open " + name, name);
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
// would take the place of a file that the run reads or writes: the listing, NAME.c, the
// program, the kernel template (when known) or one of others, whatever the spelling of either
// name (see SameFileOnDisk).
bool IsRunFile(const RunContext& ctx, const std::string& name, const std::string& kernel_file,
               const std::vector<std::string>& others = {}) {
  std::vector<std::string> run_files = {ListingName(ctx), ctx.SourceName + ".c", ProgramName(ctx),
                                        kernel_file};
  run_files.insert(run_files.end(), others.begin(), others.end());
  for (const std::string& run_file : run_files) {
    if (!run_file.empty() && ctx.host.SameFile(name, run_file)) return true;
  }
  return false;
}

// Everything after the log is open: drops the ignored options, chooses and checks the kernel
// template and builds. False, with the error in *err (its text empty when the build said it
// already), when the run ends on an error. With a log (log_name not empty), a log that would
// overwrite the kernel template ends the run before the build with *log_refused set. Sets
// *kernel_used to the kernel template's file name once it is known.
bool ChooseAndBuild(RunContext& ctx, const std::string& log_name, bool* log_refused,
                    std::string* kernel_used, Error* err) {
  // Before the kernel is chosen, so /KERNEL.SPIN never counts as a /KERNEL option.
  RemoveOption(ctx, "NORAM");
  RemoveOption(ctx, "KERNEL.SPIN");
  RemoveOption(ctx, "ALIGN");

  std::string kernel_name;
  if (!ChooseKernel(ctx, &kernel_name, err)) return false;
  const std::string kernel_file = KernelFileName(kernel_name);
  *kernel_used = kernel_file;
  if (ctx.Map != nullptr) {
    // The names as they are on disk, as the program's own is.
    ctx.MapKernel = ctx.Map->AddFile(ctx.host.FindFile(kernel_file).value_or(kernel_file));
    const std::string listing = ListingName(ctx);
    ctx.MapListing = ctx.Map->AddFile(ctx.host.FindFile(listing).value_or(listing));
  }
  if (!CheckInput(ctx, kernel_file, err)) return false;
  if (OverwritesKernel(ctx, kernel_file)) {
    const std::string program = ProgramName(ctx);
    return Fail(err, "Cannot compile " + program, program);
  }
  if (!log_name.empty() && IsRunFile(ctx, log_name, kernel_file)) {
    *log_refused = true;
    return Fail(err, "Cannot write " + log_name, log_name);
  }
  return BuildProgram(ctx, kernel_file, err);
}

// One warning for each option of the command line that no option test of the finished
// build looked at: a typing error such as /SPNI would otherwise build the default program.
void ReportUnusedOptions(const RunContext& ctx) {
  for (const std::string& option : ctx.Options.Unused()) {
    ReportNoPlace(ctx, Severity::kWarning, "Option " + option + " was not used");
  }
}

// With --werror, a run that gave a warning writes no program: said last, as an error.
bool RefusedForWarnings(const RunContext& ctx, const RunFlags& flags) {
  return flags.werror && ctx.host.console().warnings() > 0;
}

void ReportRefused(const RunContext& ctx) {
  ReportError(ctx, {ProgramName(ctx) + " not written: warnings are errors", {}, 0});
}

// Writes text to name as the program is written and adds it to outputs. False, with the
// error in *err, when that fails.
bool WriteBeside(const Host& host, const std::string& name, std::string_view text,
                 OutputFiles& outputs, Error* err) {
  auto file = std::make_unique<AtomicFile>(host, name);
  if (!file->ok()) return Fail(err, "Cannot write " + file->name(), file->name());
  file->writer().Write(text);
  if (!file->Finish(err)) return false;
  outputs.Add(std::move(file));
  return true;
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

// The files beside the program of a finished build: the dependency file and the line map,
// each added to outputs. False, with the error in *err, when one cannot be written or would
// take the place of a file of the run; a name that the file cannot express gives a warning
// and no file.
bool WriteBuildLoopFiles(RunContext& ctx, const RunFlags& flags, const LineMap& map,
                         const std::string& kernel_file, const std::string& log_name,
                         OutputFiles& outputs, Error* err) {
  Host& host = ctx.host;
  const std::string program = host.NameForWriting(ProgramName(ctx));
  // Neither file may take the place of a file that the run reads or writes, nor the map the
  // place of the dependency file.
  for (const std::string* name : {&flags.depfile, &flags.line_map}) {
    if (name->empty()) continue;
    std::vector<std::string> others = {log_name};
    if (name == &flags.line_map) others.push_back(flags.depfile);
    if (IsRunFile(ctx, *name, kernel_file, others))
      return Fail(err, "Cannot write " + *name, *name);
  }
  if (!flags.depfile.empty()) {
    std::vector<std::string> targets = {program};
    if (!log_name.empty()) targets.push_back(log_name);
    std::string text;
    Error name_err;
    if (!DependencyText(targets, FilesRead(ctx, kernel_file), &text, &name_err)) {
      ReportNoPlace(ctx, Severity::kWarning, flags.depfile + " not written: " + name_err.text);
    } else if (!WriteBeside(host, flags.depfile, text, outputs, err)) {
      return false;
    }
  }
  if (!flags.line_map.empty()) {
    std::string text = map.Text(program);
    if (text.empty()) {
      ReportNoPlace(ctx, Severity::kWarning,
                    flags.line_map + " not written: a file name holds a line end");
    } else if (!WriteBeside(host, flags.line_map, text, outputs, err)) {
      return false;
    }
  }
  return true;
}

// One build and the files it writes. The log goes to a temporary file as the program does,
// the dependency file and the line map are written after a finished build, and all are put in
// place at the end of the run, when all were written, the program last (see Note [run
// commit]). With --werror a run that gave a warning drops the program and the files beside
// it, and still writes the log. A run that ends before it writes the program still leaves its
// log, and nothing else; one whose program could not be written leaves no file.
int RunBuild(RunContext& ctx, const RunFlags& flags) {
  Host& host = ctx.host;
  OutputFiles outputs(host.dir());
  std::unique_ptr<AtomicFile> log;
  std::string log_name;
  Error err;
  if (HasOption(ctx, "LOG")) {
    log = std::make_unique<AtomicFile>(host, ctx.SourceName + ".Log");
    log_name = log->name();
    if (!log->ok() || IsRunFile(ctx, log_name, {})) {
      ReportError(ctx, {"Cannot write " + log_name, log_name, 0});
      return 1;
    }
    ctx.LogFile = &log->writer();
  }
  LineMap map;
  if (!flags.line_map.empty()) ctx.Map = &map;
  std::unique_ptr<AtomicFile> program;
  ctx.FinishedProgram = &program;
  bool log_refused = false;
  std::string kernel_file;
  const bool built = ChooseAndBuild(ctx, log_name, &log_refused, &kernel_file, &err);
  ctx.LogFile = nullptr;
  ctx.Map = nullptr;
  ctx.FinishedProgram = nullptr;
  if (!built && !err.text.empty()) ReportError(ctx, err);
  // A refused log, or a program that could not be written, leaves every old file.
  if (log_refused || (!built && program != nullptr)) return 1;
  if (built) ReportUnusedOptions(ctx);
  // The files beside the program are made before the warnings are counted: a name that one
  // of them cannot express gives a warning too.
  if (built && !WriteBuildLoopFiles(ctx, flags, map, kernel_file, log_name, outputs, &err)) {
    ReportError(ctx, err);
    return 1;
  }
  // A run refused for its warnings drops the program and the files beside it, and still
  // writes the log.
  const bool refused = built && RefusedForWarnings(ctx, flags);
  if (refused) outputs.DropAll();
  if (log) outputs.Add(std::move(log));
  if (built && !refused) outputs.Add(std::move(program));
  if (!outputs.CommitAll(&err)) {
    ReportError(ctx, err);
    if (refused) ReportRefused(ctx);
    return 1;
  }
  if (refused) {
    ReportRefused(ctx);
    return 1;
  }
  return built ? 0 : 1;
}

// True when the name was typed with its listing's ending and the listing is there by that
// name: "hello.Lst" for hello.Lst.
bool NamedWithExtension(const RunContext& ctx) {
  const std::string_view name = ctx.SourceName;
  return name.size() > kListingExtension.size() &&
         EqualsUpperAscii(name.substr(name.size() - kListingExtension.size()), kListingExtension) &&
         ctx.host.FileMatches(name);
}

// typed is the command-line text after the flags, for what a missing listing adds.
int RunParsed(RunContext& ctx, const RunFlags& flags, std::string_view typed) {
  if (HasOption(ctx, "?")) {
    PrintHelp(ctx);
    return 0;
  }
  // The listing is checked before the log is opened, so a run without one leaves no log.
  Error err;
  if (!CheckInput(ctx, ListingName(ctx), &err)) {
    if (!NamedWithExtension(ctx)) {
      ReportError(ctx, err);
      for (const std::string& line : NameHints(ctx.host, typed)) {
        ReportNoPlace(ctx, Severity::kNote, line);
      }
      return 1;
    }
    ctx.SourceName.resize(ctx.SourceName.size() - kListingExtension.size());
  }
  return RunBuild(ctx, flags);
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
  console.SetCodes(&MessageCode);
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
    return RunParsed(ctx, flags, command_line);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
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
  if (flags.directory.empty()) return Run(host, flags, command_line);
  // --directory: the run's folder is DIR, taken from the folder the run was started in.
  const std::filesystem::path dir = host.dir() / PathOfName(flags.directory);
  if (!IsFolder(dir)) {
    host.console().Screen("veltrix: cannot run in " + flags.directory + ": no such folder");
    return kFlagErrorStatus;
  }
  Host there(dir, host.console());
  return Run(there, flags, command_line);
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
