// stand_in.h - what the stand-in programs of the tests share: their arguments as UTF-8, paths
// from UTF-8 names, and standard output in binary mode.

#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "host/utf16.h"
#endif

namespace veltrix::stand_in {

// The path of a file named in UTF-8.
inline std::filesystem::path PathOf(std::string_view name) {
#ifdef _WIN32
  return std::filesystem::path(WideFromUtf8(name));
#else
  return std::filesystem::path(std::string(name));
#endif
}

// The UTF-8 name of a path.
inline std::string NameOf(const std::filesystem::path& path) {
#ifdef _WIN32
  return Utf8FromWide(path.native());
#else
  return path.native();
#endif
}

// The arguments as the C runtime split them, in UTF-8, and the standard channels made binary
// so that "\n" is written as it is on every system.
template <typename Char>
std::vector<std::string> Start(int argc, Char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
#ifdef _WIN32
    args.push_back(Utf8FromWide(argv[i]));
#else
    args.emplace_back(argv[i]);
#endif
  }
  return args;
}

}  // namespace veltrix::stand_in

// Each stand-in defines Main(args); the entry takes the arguments in the system's own form.
int Main(const std::vector<std::string>& args);

#ifdef __MINGW32__
// The MinGW runtime may expand wildcards in the arguments; a real compiler gets them as given.
extern "C" {
int _dowildcard = 0;
}
#endif
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return Main(veltrix::stand_in::Start(argc, argv)); }
#else
int main(int argc, char** argv) { return Main(veltrix::stand_in::Start(argc, argv)); }
#endif
