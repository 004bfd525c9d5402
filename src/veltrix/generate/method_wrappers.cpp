// method_wrappers.cpp - INSERT METHODS: a Spin method head for each function of the C program.
//
// The functions are not in the source listing. The compiler Q3RCC, run on SourceName + ".c" for
// its symbolic target, writes one line per C function into SourceName + ".$sy", such as
//   function sum type=int function(int,char) sclass=auto scope=GLOBAL ref=0.000000 ncalls=0
// and each such line becomes
//   PUB sum( arg1, arg2 )                           ' int(int,char)
// followed by an empty line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "base/numbers.h"
#include "host/line_reader.h"
#include "host/process.h"
#include "veltrix/columns.h"
#include "veltrix/generate/generators.h"
#include "veltrix/messages.h"
#include "veltrix/options.h"

namespace veltrix {
namespace {

constexpr std::string_view kFunctionWord = "function ";

// The file in the run's directory that stands for the LCC program base + ".Exe": its name
// matched without regard to case, with or without the ".Exe".
std::optional<std::string> FindLccProgram(const Host& host, std::string_view base) {
  std::optional<std::string> found = host.FindFile(std::string(base) + ".Exe");
  return found ? found : host.FindFile(base);
}

// The name under which Q3RCC is looked for in the directories of PATH.
constexpr char kPathCompiler[] = "q3rcc";

// Where Q3RCC is taken from: the file found for it in the run's directory, else q3rcc from
// PATH. The one in the directory is used even when it cannot be started.
struct Compiler {
  std::optional<std::string> in_directory;
  bool on_path = false;
  bool found() const { return in_directory || on_path; }
};

// Runs Q3RCC in its symbolic mode on the C source and waits for it. False when it could not
// be started; otherwise *end tells how it ended.
bool RunCompiler(const RunContext& ctx, const Compiler& compiler, ProcessEnd* end) {
  // A name that begins with "-" would read as an option of the compiler.
  std::string file = (ctx.SourceName.starts_with('-') ? "./" : "") + ctx.SourceName;
  std::vector<std::string> args = {"-target=symbolic", "-g", file + ".c", "-f", file + ".$sy"};
  // Lines written so far come before anything the compiler prints.
  ctx.host.console().Flush();
  const std::string program =
      compiler.in_directory ? "./" + *compiler.in_directory : std::string(kPathCompiler);
  // An interruption while the compiler runs deletes what it wrote of the symbolic file.
  return RunAndWait(ctx.host, program, args, end, ctx.SourceName + ".$sy");
}

// The wrapper line for one line of the symbolic file, or nothing when the line does not
// describe a function. Only "function " at the very start of a line counts; the name runs to
// the first space, the result type is the first word after the first "=", and the parameter
// list is what the first "(" after it encloses.
std::optional<std::string> WrapperLine(std::string_view line) {
  if (!line.starts_with(kFunctionWord)) return std::nullopt;
  std::string_view rest = line.substr(kFunctionWord.size());
  size_t space = rest.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view name = rest.substr(0, space);
  size_t equals = rest.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view type = TrimLeadingSpaces(rest.substr(equals + 1));
  space = type.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view result_type = type.substr(0, space);
  size_t open = type.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view after = type.substr(open + 1);

  // A parameter can itself be a function type, "pointer to int function(int,int)": its
  // parentheses are passed over and its commas separate no arguments of this function.
  size_t depth = 0;
  size_t commas = 0;
  size_t close = std::string_view::npos;
  for (size_t i = 0; i < after.size() && close == std::string_view::npos; ++i) {
    char c = after[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0)
        close = i;
      else
        --depth;
    } else if (c == ',' && depth == 0) {
      ++commas;
    }
  }
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view params = after.substr(0, close);

  std::string head = "PUB ";
  head += name;
  if (params != "void") {
    head += "( arg1";
    for (size_t n = 2; n <= commas + 1; ++n) head += ", arg" + NumberText(static_cast<int32_t>(n));
    head += " )";
  }
  std::string wrapper = PadToColumn(kCommentColumn, std::move(head));
  wrapper += "' ";
  wrapper += result_type;
  wrapper += '(';
  wrapper += params;
  wrapper += ')';
  return wrapper;
}

}  // namespace

// Reports each missing LCC program on every call; Q3RCC is missing only when it is neither
// in the directory nor on PATH. With OBJECT it runs the compiler once per call, reports a
// compiler that failed, writes the wrappers from whatever symbolic file it left, and deletes
// the symbolic file, found or not.
void WriteMethodWrappers(const RunContext& ctx, ProgramWriter& out) {
  // Without OBJECT a missing program is only a note: nothing is compiled.
  const bool object = HasOption(ctx, "OBJECT");
  const Severity missing = object ? Severity::kWarning : Severity::kNote;
  Compiler compiler;
  for (std::string_view base : {"Lcc", "Q3Cpp", "Q3Rcc"}) {
    std::optional<std::string> found = FindLccProgram(ctx.host, base);
    if (base == "Q3Rcc") {
      compiler.in_directory = std::move(found);
      if (!compiler.in_directory) compiler.on_path = ProgramFound(ctx.host, kPathCompiler);
      if (!compiler.found()) ReportNoPlace(ctx, missing, "Cannot find Q3Rcc.Exe");
    } else if (!found) {
      ReportNoPlace(ctx, Severity::kNote, "Cannot find " + std::string(base) + ".Exe");
    }
  }
  if (!object) return;

  const std::string symbolic = ctx.SourceName + ".$sy";
  // The compiler's failures are about the C source it was given.
  const std::string source = ctx.SourceName + ".c";
  ProcessEnd end;
  const bool ran = compiler.found() && RunCompiler(ctx, compiler, &end);
  ctx.CompilerRan = ctx.CompilerRan || ran;
  if (compiler.found() && !ran) {
    // A symbolic file left from an earlier run says nothing about this C source.
    ReportNoPlace(ctx, Severity::kWarning, "Cannot start Q3Rcc.Exe");
    ctx.host.RemoveFile(symbolic);
    return;
  }
  if (end.by_signal) {
    ReportAtFile(ctx, Severity::kWarning, source,
                 "Q3RCC ended by signal " + NumberText(end.number));
  } else if (end.number != 0) {
    ReportAtFile(ctx, Severity::kWarning, source,
                 "Q3RCC failed with exit status " + NumberText(end.number));
  }
  // Without a compiler the symbolic file is taken as missing, as when it wrote none; the
  // missing compiler was said already, so that one cause gives one warning.
  FileHandle file;
  const Host::OpenResult opened =
      ran ? ctx.host.OpenForReading(symbolic, &file) : Host::OpenResult::kNotFound;
  if (opened == Host::OpenResult::kNotFound) {
    if (ran) ReportAtFile(ctx, Severity::kWarning, source, "Q3RCC wrote no " + symbolic);
  } else if (opened == Host::OpenResult::kOpened) {
    LineReader reader(file.get());
    std::string_view line;
    while (reader.Next(&line)) {
      std::optional<std::string> wrapper = WrapperLine(line);
      if (!wrapper) continue;
      out.WriteLine(*wrapper, kFromBlock);
      out.WriteLine("", kFromBlock);
    }
    file.reset();
  }
  ctx.host.RemoveFile(symbolic);
}

}  // namespace veltrix
