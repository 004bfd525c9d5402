// record_args.cpp - a stand-in for an outside program: it records how it was started and does
// what the file standin.txt in its current directory asks.
//
// Each run appends its arguments to argv.txt, its own name first, one "[arg]" line each.
// Then, when symbols.in is there and an argument "-f" is followed by a name, it copies
// symbols.in to that name, as the compiler writes its symbolic file there. standin.txt, one
// command a line, changes that:
//   cwd          writes the current directory to cwd.txt
//   say TEXT     prints TEXT and a line end on standard output
//   warn TEXT    prints TEXT and a line end on standard error
//   copy-input   copies standard input to standard output
//   sleep MS     waits MS milliseconds
//   end          appends "end" to argv.txt (after a sleep: proof that the caller waited)
//   write NAME   copies symbols.in to NAME instead of the name after "-f"
//   exit N       ends with status N (0 otherwise)
//   signal N     ends at once by signal N (where the system has no such signal, goes on)

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "stand_in.h"

namespace {

using veltrix::stand_in::PathOf;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Append(const std::string& name, const std::string& text) {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::app);
  out << text;
}

void CopySymbols(const std::string& to) {
  if (!std::filesystem::exists(PathOf("symbols.in"))) return;
  std::ofstream out(PathOf(to), std::ios::binary | std::ios::trunc);
  out << ReadFile(PathOf("symbols.in"));
}

}  // namespace

int Main(const std::vector<std::string>& args) {
  std::string record;
  for (const std::string& arg : args) record += "[" + arg + "]\n";
  Append("argv.txt", record);

  int status = 0;
  bool written = false;
  std::istringstream commands(ReadFile(PathOf("standin.txt")));
  std::string line;
  while (std::getline(commands, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string word = line.substr(0, line.find(' '));
    std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
    if (word == "cwd") {
      std::ofstream(PathOf("cwd.txt"), std::ios::binary)
          << veltrix::stand_in::NameOf(std::filesystem::current_path());
    } else if (word == "say") {
      std::fwrite(rest.data(), 1, rest.size(), stdout);
      std::fputs("\n", stdout);
    } else if (word == "warn") {
      std::fwrite(rest.data(), 1, rest.size(), stderr);
      std::fputs("\n", stderr);
    } else if (word == "copy-input") {
      for (int c; (c = std::getchar()) != EOF;) std::putchar(c);
    } else if (word == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(rest)));
    } else if (word == "end") {
      Append("argv.txt", "end\n");
    } else if (word == "write") {
      CopySymbols(rest);
      written = true;
    } else if (word == "exit") {
      status = std::stoi(rest);
    } else if (word == "signal") {
      std::fflush(stdout);
      std::raise(std::stoi(rest));
    }
  }
  if (!written) {
    for (size_t i = 1; i + 1 < args.size(); ++i) {
      if (args[i] == "-f") CopySymbols(args[i + 1]);
    }
  }
  return status;
}
