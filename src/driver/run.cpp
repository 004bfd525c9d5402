// run.cpp - the run driver: from the command line to the finished program.

#include "driver/run.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "ascii.h"
#include "driver/command_line.h"
#include "driver/flags.h"
#include "host/line_writer.h"
#include "kernel/build.h"
#include "messages.h"
#include "options.h"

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

// Opens name once to see that the run can read it. False, with the console line in *err, when
// no file matches it or the file found cannot be opened; *file is then the file it names.
bool CheckInput(const Host& host, const std::string& name, std::string* err, std::string* named) {
  *named = name;
  // A directory that cannot be read hides every file: that is no missing file.
  if (!host.DirectoryReadable()) {
    *err = "Cannot open " + host.DirectoryName();
    *named = host.DirectoryName();
    return false;
  }
  FileHandle file;
  switch (host.OpenForReading(name, &file)) {
    case Host::OpenResult::kOpened:
      return true;
    case Host::OpenResult::kNotFound:
      *err = "Cannot find " + name;
      return false;
    case Host::OpenResult::kCannotOpen:
      *err = "Cannot open " + name;
      return false;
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
  return ctx.host.SameFile(ctx.SourceName + std::string(kKernelExtension), kernel_file);
}

// True when the log would be written over a file that the run reads or writes: the listing,
// NAME.c, the program or the kernel template (when known), by another spelling on a file
// system that ignores case or through a link.
bool LogIsRunFile(const RunContext& ctx, const std::string& log_name,
                  const std::string& kernel_file) {
  for (const std::string& name :
       {ctx.SourceName + ".Lst", ctx.SourceName + ".c", ctx.SourceName + ".Spin", kernel_file}) {
    if (!name.empty() && ctx.host.SameFile(log_name, name)) return true;
  }
  return false;
}

// The file that an error of the build names: the listing, the kernel template or the
// program; "" for another error.
std::string BuildErrorFile(const RunContext& ctx, const std::string& kernel_file,
                           std::string_view err) {
  for (const std::string& file :
       {ctx.SourceName + ".Lst", kernel_file, ctx.host.NameForWriting(ctx.SourceName + ".Spin")}) {
    if (err == "Cannot open " + file || err == "Cannot write " + file ||
        err == "File " + file + " is not a Kernel file") {
      return file;
    }
  }
  return {};
}

// Everything after the log is open: drops the ignored options, chooses and checks the kernel
// template and builds. Returns the exit status. With a log (log_name not empty), a log that
// would overwrite the kernel template ends the run before the build with *log_refused set.
int ChooseAndBuild(RunContext& ctx, const std::string& log_name = {}, bool* log_refused = nullptr) {
  // Before the kernel is chosen, so /KERNEL.SPIN never counts as a /KERNEL option.
  RemoveOption(ctx, "NORAM");
  RemoveOption(ctx, "KERNEL.SPIN");
  RemoveOption(ctx, "ALIGN");

  std::string kernel_name;
  std::string err;
  std::string file;
  if (!ChooseKernel(ctx, &kernel_name, &err)) {
    ReportError(ctx, err);
    return 1;
  }
  std::string kernel_file = kernel_name + std::string(kKernelExtension);
  if (!CheckInput(ctx.host, kernel_file, &err, &file)) {
    ReportError(ctx, err, file);
    return 1;
  }
  if (OverwritesKernel(ctx, kernel_file)) {
    const std::string program = ctx.SourceName + std::string(kKernelExtension);
    ReportError(ctx, "Cannot compile " + program, program);
    return 1;
  }
  if (!log_name.empty() && LogIsRunFile(ctx, log_name, kernel_file)) {
    ReportError(ctx, "Cannot write " + log_name, log_name);
    *log_refused = true;
    return 1;
  }
  if (!BuildProgram(ctx, kernel_file, &err)) {
    if (!err.empty()) ReportError(ctx, err, BuildErrorFile(ctx, kernel_file, err));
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
bool RefusedForWarnings(const RunContext& ctx) {
  return ctx.Flags.werror && ctx.host.console().warnings() > 0;
}

void ReportRefused(const RunContext& ctx) {
  ReportError(ctx,
              ctx.SourceName + std::string(kKernelExtension) + " not written: warnings are errors");
}

// The run without the log. With --werror the program is held until the run has ended, and
// dropped when it gave a warning.
int RunWithoutLog(RunContext& ctx) {
  Host& host = ctx.host;
  if (!ctx.Flags.werror) return ChooseAndBuild(ctx);
  host.HoldCommits();
  const int status = ChooseAndBuild(ctx);
  if (status != 0 || host.HeldFailed()) {
    host.DropHeld();
    return status != 0 ? status : 1;
  }
  if (RefusedForWarnings(ctx)) {
    host.DropHeld();
    ReportRefused(ctx);
    return 1;
  }
  std::string failed = ctx.SourceName + std::string(kKernelExtension);
  if (!host.CommitHeld(&failed)) {
    ReportError(ctx, "Cannot write " + failed, failed);
    return 1;
  }
  return 0;
}

// The run with the log: the log goes to a temporary file as the program does, and both are
// put in place at the end of the run, when both were written (see Note [run commit]). A run
// that ends before it writes the program still leaves its log.
int RunWithLog(RunContext& ctx) {
  Host& host = ctx.host;
  host.HoldCommits();
  AtomicFile log(host, ctx.SourceName + ".Log");
  const std::string& log_name = log.name();
  if (!log.ok() || LogIsRunFile(ctx, log_name, {})) {
    ReportError(ctx, "Cannot write " + log_name, log_name);
    host.DropHeld();
    return 1;
  }
  ctx.LogFile = &log.writer();
  bool log_refused = false;
  int status = ChooseAndBuild(ctx, log_name, &log_refused);
  ctx.LogFile = nullptr;
  if (log_refused || host.HeldFailed()) {
    // The program's own error has been reported.
    host.DropHeld();
    return 1;
  }
  // A run refused for its warnings drops the program it holds and still writes the log.
  const bool refused = status == 0 && RefusedForWarnings(ctx);
  if (refused) host.DropHeld();
  std::string failed = log_name;
  if (!log.Commit() || !host.CommitHeld(&failed)) {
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

int RunParsed(RunContext& ctx) {
  Host& host = ctx.host;
  if (HasOption(ctx, "?")) {
    PrintHelp(ctx);
    return 0;
  }
  // The listing is checked before the log is opened, so a run without one leaves no log.
  std::string err;
  std::string file;
  if (!CheckInput(host, ctx.SourceName + ".Lst", &err, &file)) {
    ReportError(ctx, err, file);
    return 1;
  }
  if (!HasOption(ctx, "LOG")) return RunWithoutLog(ctx);
  return RunWithLog(ctx);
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
  // Running out of memory ends the run as an error does: every temporary file goes with the
  // objects that own it, and every old file stays.
  try {
    RunContext ctx(host);
    ctx.Flags = flags;
    if (flags.help) {
      ParseCommandLine(ctx, "/?");
      PrintHelp(ctx);
      PrintFlagHelp(ctx);
      return 0;
    }
    ParseCommandLine(ctx, command_line);
    return RunParsed(ctx);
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
  std::string err;
  if (!ParseFlags(args, &flags, &rest, &err)) {
    host.console().Screen(err);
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
