// program_entry.h - what each program does first: its process made ready, its arguments read.

#pragma once

#include <string>
#include <vector>

namespace veltrix {

// Makes the process ready for a run that ends by itself, never by a signal: a console whose
// reader has gone (SIGPIPE) or a file-size limit (SIGXFSZ) makes the write fail instead, which
// the run reports. A standard channel that was closed is opened on the null device, so no file
// the run opens takes its place and receives console text. An interruption (Ctrl-C, SIGTERM,
// SIGHUP) still ends the run, but first deletes the temporary files being written. On Windows
// the standard channels are put in binary mode: the C runtime's text mode would add a CR to
// each CR LF that a program writes, and the console bytes are those of Linux.
void PrepareProcess();

// The arguments after the command's own name, as UTF-8. On Windows they come from the wide
// command line, so a name outside the ANSI code page arrives whole.
std::vector<std::string> ProgramArguments(int argc, char** argv);
#ifdef _WIN32
std::vector<std::string> ProgramArguments(int argc, wchar_t** argv);
#endif

// What each program's main (wmain on Windows) returns: run with the program's arguments, in a
// process made ready.
template <typename Char>
int RunProgram(int argc, Char** argv, int (*run)(const std::vector<std::string>& args)) {
  PrepareProcess();
  return run(ProgramArguments(argc, argv));
}

}  // namespace veltrix
