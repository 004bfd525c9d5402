// run.cpp - the run driver: from the command line to the finished program.

#include "driver/run.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "ascii.h"
#include "driver/command_line.h"
#include "host/line_writer.h"
#include "kernel/build.h"
#include "options.h"

namespace veltrix {
namespace {

constexpr std::string_view kDefaultKernel = "Kernel";
constexpr std::string_view kKernelPrefix = "Kernel_";
constexpr std::string_view kKernelExtension = ".Spin";
// A program of a name that begins with this, in any case, would overwrite a kernel template.
constexpr std::string_view kReservedPrefix = "KERNEL";

// Opens name once to see that the run can read it. False, with the console line in *err, when
// no file matches it or the file found cannot be opened.
bool CheckInput(const Host& host, const std::string& name, std::string* err) {
  // A directory that cannot be read hides every file: that is no missing file.
  if (!host.DirectoryReadable()) {
    *err = "Cannot open " + host.DirectoryName();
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

// Everything after the log is open: drops the ignored options, chooses and checks the kernel
// template and builds. Returns the exit status. With a log (log_name not empty), a log that
// would overwrite the kernel template ends the run before the build with *log_refused set.
int ChooseAndBuild(RunContext& ctx, const std::string& log_name = {}, bool* log_refused = nullptr) {
  Console& console = ctx.host.console();
  // Before the kernel is chosen, so /KERNEL.SPIN never counts as a /KERNEL option.
  RemoveOption(ctx, "NORAM");
  RemoveOption(ctx, "KERNEL.SPIN");
  RemoveOption(ctx, "ALIGN");

  std::string kernel_name;
  std::string err;
  if (!ChooseKernel(ctx, &kernel_name, &err)) {
    console.Line(err);
    return 1;
  }
  std::string kernel_file = kernel_name + std::string(kKernelExtension);
  if (!CheckInput(ctx.host, kernel_file, &err)) {
    console.Line(err);
    return 1;
  }
  if (OverwritesKernel(ctx, kernel_file)) {
    console.Line("Cannot compile " + ctx.SourceName + std::string(kKernelExtension));
    return 1;
  }
  if (!log_name.empty() && LogIsRunFile(ctx, log_name, kernel_file)) {
    console.Line("Cannot write " + log_name);
    *log_refused = true;
    return 1;
  }
  if (!BuildProgram(ctx, kernel_file, &err)) {
    if (!err.empty()) console.Line(err);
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

// The run with the log: the log goes to a temporary file as the program does, and both are
// put in place at the end of the run, when both were written (see Note [run commit]). A run
// that ends before it writes the program still leaves its log.
int RunWithLog(RunContext& ctx) {
  Host& host = ctx.host;
  host.HoldCommits();
  AtomicFile log(host, ctx.SourceName + ".Log");
  const std::string& log_name = log.name();
  if (!log.ok() || LogIsRunFile(ctx, log_name, {})) {
    host.console().Line("Cannot write " + log_name);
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
  std::string failed = log_name;
  if (!log.Commit() || !host.CommitHeld(&failed)) {
    host.console().Line("Cannot write " + failed);
    host.DropHeld();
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
  if (!CheckInput(host, ctx.SourceName + ".Lst", &err)) {
    host.console().Line(err);
    return 1;
  }
  if (!HasOption(ctx, "LOG")) return ChooseAndBuild(ctx);
  return RunWithLog(ctx);
}

}  // namespace

int Run(Host& host, std::string_view command_line) {
  if (command_line == "--version") {
    host.console().Line("veltrix " VELTRIX_VERSION);
    return 0;
  }
  // Running out of memory ends the run as an error does: every temporary file goes with the
  // objects that own it, and every old file stays.
  try {
    RunContext ctx(host);
    ParseCommandLine(ctx, command_line == "--help" ? "/?" : command_line);
    return RunParsed(ctx);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  host.DropHeld();
  host.console().Line("Out of memory");
  return 1;
}

}  // namespace veltrix
