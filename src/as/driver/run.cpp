// run.cpp - reads the inputs, links them and writes the listing in full or not at all.

#include "as/driver/run.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "as/driver/command_line.h"
#include "as/link/link.h"
#include "as/listing/listing_writer.h"
#include "as/parse/lcc_reader.h"
#include "base/error.h"
#include "host/atomic_file.h"
#include "host/file_name.h"
#include "host/files.h"
#include "host/line_reader.h"

namespace veltrix::as {
namespace {

// Carries one run from arguments to listing: the command line is parsed, every input and library
// is read into a Unit, the units are linked into a Program, and that is written out. Helpers that
// can fail return false with an Error filled in; RunAssembler reports it and stops with status 1,
// so the output file is not touched until linking has succeeded. Only usage errors give 2.
constexpr std::string_view kProgram = "veltrix-as";

// Writes err on standard error as FILE:LINE: error: TEXT, or veltrix-as: error: TEXT.
void ReportError(Console& console, const Error& err) {
  std::string message = err.file.empty() ? std::string(kProgram) : err.file;
  if (!err.file.empty() && err.line > 0) {
    message += ':';
    message += std::to_string(err.line);
  }
  console.Screen(message + ": error: " + err.text);
}

bool ReadInput(Console& console, const std::string& name, const ReadOptions& options, Unit* unit,
               Error* err) {
  const FileNameParts parts = SplitFileName(name);
  // The host is set up on the file's folder and then asked for the leaf alone, so a name with a
  // path and a bare name take the same route.
  Host host(FolderPath(parts.folder), console);
  FileHandle file;
  const Host::OpenResult opened = host.OpenForReading(parts.leaf, &file);
  if (opened != Host::OpenResult::kOpened) {
    *err = {opened == Host::OpenResult::kNotFound ? "no such file" : "cannot open the file", name,
            0};
    return false;
  }
  LineReader lines(file.get());
  return ReadUnit(name, lines, options, unit, err);
}

// Gives the C lines that LCC left without text (it could not open their file) the text of the
// C file, where veltrix-as can read it; a line it cannot find stays a line number alone.
void FillCLines(Console& console, std::vector<Unit>& units) {
  // The lines of each C file by name, so that a file named by many statements or units is read
  // once per call.
  std::map<std::string, std::vector<std::string>> files;
  for (Unit& u : units) {
    for (auto& list : u.segments) {
      for (Statement& st : list) {
        if (st.kind != Statement::Kind::kComment || !st.operand.empty() || st.place.c_file < 0) {
          continue;
        }
        const std::string& name = u.c_files[static_cast<size_t>(st.place.c_file)];
        // The entry is made before the file is opened: one that cannot be read leaves an empty
        // list, is not tried again, and gives no line any text.
        auto [it, fresh] = files.try_emplace(name);
        if (fresh) {
          const FileNameParts parts = SplitFileName(name);
          Host host(FolderPath(parts.folder), console);
          FileHandle file;
          if (host.OpenForReading(parts.leaf, &file) == Host::OpenResult::kOpened) {
            LineReader lines(file.get());
            for (std::string_view line; lines.Next(&line);) it->second.emplace_back(line);
          }
        }
        const auto n = static_cast<size_t>(st.place.c_line);
        if (n >= 1 && n <= it->second.size()) st.operand = it->second[n - 1];
      }
    }
  }
}

bool WriteListingFile(Console& console, const std::string& name, const Program& program,
                      Error* err) {
  const FileNameParts parts = SplitFileName(name);
  Host host(FolderPath(parts.folder), console);
  AtomicFile file(host, parts.leaf);
  if (file.ok()) WriteListing(program, parts.leaf, file.writer());
  Error commit;
  // Commit runs only when the file could be set up. Its own error is dropped; the message carries
  // the name as the user gave it.
  if (!file.ok() || !file.Commit(&commit)) {
    *err = {"cannot write the listing", name, 0};
    return false;
  }
  return true;
}

}  // namespace

int RunAssembler(Console& console, const std::vector<std::string>& args) {
  CommandLine cl;
  std::string usage;
  if (!ParseCommandLine(args, &cl, &usage)) {
    console.Screen(std::string(kProgram) + ": " + usage);
    console.Screen("usage: veltrix-as [-o NAME.Lst] [-g] [-l LIBFILE]... FILE...  (--help)");
    return 2;
  }
  // Help and version end the run before any file is opened; with both given, help wins.
  if (cl.help) {
    for (const std::string& line : HelpLines()) console.Line(line);
    return 0;
  }
  if (cl.version) {
    console.Line(std::string(kProgram) + " " + VELTRIX_VERSION);
    return 0;
  }
  Error err;
  std::vector<Unit> inputs(cl.inputs.size());
  // One slot per name keeps the order of the command line, which matters to the linker: of several
  // libraries that export a symbol, the first eligible one supplies it.
  std::vector<Unit> libraries(cl.libraries.size());
  for (size_t i = 0; i < cl.inputs.size(); ++i) {
    if (!ReadInput(console, cl.inputs[i], {cl.debug, false}, &inputs[i], &err)) {
      ReportError(console, err);
      return 1;
    }
  }
  for (size_t i = 0; i < cl.libraries.size(); ++i) {
    if (!ReadInput(console, cl.libraries[i], {cl.debug, true}, &libraries[i], &err)) {
      ReportError(console, err);
      return 1;
    }
  }
  // Must come before the link, which takes the units by move and leaves nothing here to fill in.
  if (cl.debug) {
    FillCLines(console, inputs);
    FillCLines(console, libraries);
  }
  Program program;
  if (!LinkProgram(std::move(inputs), std::move(libraries), &program, &err)) {
    ReportError(console, err);
    return 1;
  }
  // inputs[0] exists: the parser refuses an empty list unless help or version was asked for, and
  // both have returned by now. The name comes from the command line because the units have been
  // moved away.
  const std::string output = cl.output.empty() ? DefaultOutputName(cl.inputs[0]) : cl.output;
  if (!WriteListingFile(console, output, program, &err)) {
    ReportError(console, err);
    return 1;
  }
  return 0;
}

}  // namespace veltrix::as
