// main.cpp - the program's entry: joins the arguments and runs one build here.

#include <string>

#include "driver/run.h"
#include "host/console.h"
#include "host/files.h"

int main(int argc, char** argv) {
  // The command-line text is the arguments joined by single spaces.
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  veltrix::Console console;
  veltrix::Host host({}, console);
  int status = veltrix::Run(host, command_line);
  console.Flush();
  return status;
}
