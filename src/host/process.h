// process.h - starts an outside program in the run's directory and waits for it to end.

#pragma once

#include <string>
#include <vector>

#include "host/files.h"

namespace veltrix {

// Starts program with the arguments args, one argument each, in host.dir() (the current
// directory when that is empty), and waits without a time limit until it has ended. No shell
// takes part: an argument reaches the program byte for byte, whatever it holds. A program
// that names a directory ("./x", "/bin/x") is started from that path, taken from host.dir();
// a bare name is looked up in the directories of PATH, by this function and not by the
// system, so on Windows neither veltrix.exe's own folder nor the system folders are tried
// unless PATH names them; there the name is tried as it is when it ends in ".exe" or ".com",
// else with each of those endings in the order PATHEXT gives them. On Windows the arguments
// are UTF-8 and reach the program as the wide command line of CreateProcessW, quoted so that
// its C runtime splits off each one unchanged. The child shares the console; whoever
// has console lines waiting flushes them first. Returns false when the program could not be
// started; when it was, and end is not null, *end tells how it ended. The child gets no file
// of the run beyond the standard three. An interruption of the run while the child runs ends
// the child, waits for it and then deletes output_file (a name in host.dir(), when not empty),
// which the child may have begun to write (see Note [interrupt record]).
// With redirect, the child reads its standard input from the file redirect.input and writes
// its standard output and standard error to the files redirect.output and redirect.errors
// (created or emptied; both may name the same file), names in host.dir(); an empty name
// leaves that channel shared. A file that cannot be opened means the program is not started.
struct ProcessEnd {
  bool by_signal = false;  // ended by a signal (never on Windows)
  int number = 0;          // the exit status, or the number of the signal
};
struct Redirection {
  std::string input;   // "" for the run's own standard input
  std::string output;  // "" for the run's own standard output
  std::string errors;  // "" for the run's own standard error
};
bool RunAndWait(const Host& host, const std::string& program, const std::vector<std::string>& args,
                ProcessEnd* end = nullptr, const std::string& output_file = {},
                const Redirection& redirect = {});

// True when RunAndWait would find a file to start for program: program itself when it names
// a directory, else a program file of that name in a directory of PATH.
bool ProgramFound(const Host& host, const std::string& program);

// The Windows command line that hands argv over unchanged to a program whose C runtime splits
// it by the rules of CommandLineToArgvW: each argument quoted when it is empty or holds a
// blank or a quote, each quote escaped, and the backslashes before a quote and before the
// closing quote doubled. (argv[0], which the runtime splits without escapes, holds no quote.)
std::string WindowsCommandLine(const std::vector<std::string>& argv);

}  // namespace veltrix
