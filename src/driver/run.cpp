// run.cpp - the run driver: from the command line to the finished program.

#include "driver/run.h"

#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ascii.h"
#include "driver/command_line.h"
#include "driver/depfile.h"
#include "driver/map_messages.h"
#include "host/line_writer.h"
#include "kernel/build.h"
#include "line_map.h"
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
// Sets *kernel_used to the kernel template's file name once it is known.
int ChooseAndBuild(RunContext& ctx, const std::string& log_name = {}, bool* log_refused = nullptr,
                   std::string* kernel_used = nullptr) {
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
  if (kernel_used != nullptr) *kernel_used = kernel_file;
  if (ctx.Map != nullptr) {
    // The names as they are on disk, as the program's own is.
    ctx.MapKernel = ctx.Map->AddFile(ctx.host.FindFile(kernel_file).value_or(kernel_file));
    const std::string listing = ctx.SourceName + ".Lst";
    ctx.MapListing = ctx.Map->AddFile(ctx.host.FindFile(listing).value_or(listing));
  }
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
  for (const std::string& name : {ctx.SourceName + ".Lst", kernel_file}) {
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
// each held for the run's commit. False, with the name in *failed, when one cannot be written;
// a name that the file cannot express gives a console line and no file.
bool WriteBuildLoopFiles(RunContext& ctx, const RunFlags& flags, const LineMap& map,
                         const std::string& kernel_file, const std::string& log_name,
                         std::string* failed) {
  Host& host = ctx.host;
  const std::string program = host.NameForWriting(ctx.SourceName + ".Spin");
  // Neither file may take the place of a file that the run reads or writes.
  for (const std::string* name : {&flags.depfile, &flags.line_map}) {
    if (name->empty()) continue;
    const std::string upper = UpperAscii(host.NameForWriting(*name));
    if (upper == UpperAscii(program) || upper == UpperAscii(log_name) ||
        LogIsRunFile(ctx, *name, kernel_file) ||
        (name == &flags.line_map && UpperAscii(flags.depfile) == upper)) {
      *failed = *name;
      return false;
    }
  }
  if (!flags.depfile.empty()) {
    std::vector<std::string> targets = {program};
    if (!log_name.empty()) targets.push_back(log_name);
    std::string text;
    if (!DependencyText(targets, FilesRead(ctx, kernel_file), &text)) {
      host.console().Line(flags.depfile + " not written: a file name holds a line end");
    } else if (!WriteHeld(host, flags.depfile, text, failed)) {
      return false;
    }
  }
  if (!flags.line_map.empty()) {
    const std::string text = map.Text(program);
    if (text.empty()) {
      host.console().Line(flags.line_map + " not written: a file name holds a line end");
    } else if (!WriteHeld(host, flags.line_map, text, failed)) {
      return false;
    }
  }
  return true;
}

// A run that writes more than the program: the log goes to a temporary file as the program
// does, the dependency file and the line map are written after a finished build, and all are
// put in place at the end of the run, when all were written (see Note [run commit]). A run
// that ends before it writes the program still leaves its log, and nothing else.
int RunHeld(RunContext& ctx, const RunFlags& flags) {
  Host& host = ctx.host;
  host.HoldCommits();
  std::optional<AtomicFile> log;
  std::string log_name;
  if (HasOption(ctx, "LOG")) {
    log.emplace(host, ctx.SourceName + ".Log");
    log_name = log->name();
    if (!log->ok() || LogIsRunFile(ctx, log_name, {})) {
      host.console().Line("Cannot write " + log_name);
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
  std::string failed = log_name;
  bool written = true;
  if (status == 0) written = WriteBuildLoopFiles(ctx, flags, map, kernel_file, log_name, &failed);
  if (!written || (log && !log->Commit()) || !host.CommitHeld(&failed)) {
    host.console().Line("Cannot write " + failed);
    host.DropHeld();
    return 1;
  }
  return status;
}

int RunParsed(RunContext& ctx, const RunFlags& flags) {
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
  if (!HasOption(ctx, "LOG") && flags.depfile.empty() && flags.line_map.empty()) {
    return ChooseAndBuild(ctx);
  }
  return RunHeld(ctx, flags);
}

}  // namespace

int Run(Host& host, std::string_view command_line, const RunFlags& flags) {
  if (!flags.map_messages.empty()) {
    if (!command_line.empty()) {
      host.console().Screen("veltrix: --map-messages takes no name and no option");
      return 2;
    }
    return RunMapMessages(host, flags.map_messages, stdin, stdout);
  }
  host.KeepUnchanged(flags.if_changed);
  if (command_line == "--version") {
    host.console().Line("veltrix " VELTRIX_VERSION);
    return 0;
  }
  // Running out of memory ends the run as an error does: every temporary file goes with the
  // objects that own it, and every old file stays.
  try {
    RunContext ctx(host);
    ParseCommandLine(ctx, command_line == "--help" ? "/?" : command_line);
    return RunParsed(ctx, flags);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  host.DropHeld();
  host.console().Line("Out of memory");
  return 1;
}

bool TakeRunFlags(const std::vector<std::string>& args, RunFlags* flags, size_t* taken,
                  std::string* err) {
  struct Valued {
    std::string_view prefix;
    std::string RunFlags::*value;
  };
  static const Valued kValued[] = {{"--depfile=", &RunFlags::depfile},
                                   {"--line-map=", &RunFlags::line_map},
                                   {"--map-messages=", &RunFlags::map_messages}};
  *taken = 0;
  for (const std::string& arg : args) {
    if (arg == "--") {
      ++*taken;
      return true;
    }
    if (arg == "--if-changed") {
      flags->if_changed = true;
      ++*taken;
      continue;
    }
    const Valued* found = nullptr;
    for (const Valued& valued : kValued) {
      if (arg.starts_with(valued.prefix) ||
          arg == valued.prefix.substr(0, valued.prefix.size() - 1)) {
        found = &valued;
      }
    }
    if (found == nullptr) return true;
    if (arg.size() <= found->prefix.size()) {
      *err = "veltrix: " + std::string(found->prefix.substr(0, found->prefix.size() - 1)) +
             " takes a file name (" + std::string(found->prefix) + "FILE)";
      return false;
    }
    flags->*(found->value) = arg.substr(found->prefix.size());
    ++*taken;
  }
  return true;
}

}  // namespace veltrix
