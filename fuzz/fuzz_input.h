// fuzz_input.h - how one input of the build fuzz target holds a command line, a listing and a
// kernel template, and the checks that every finished run must pass.

#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Ends the process with the failed condition on standard error: a finding for the fuzzer.
#define FUZZ_CHECK(condition)                                                              \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "check failed: %s at %s:%d\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)

namespace veltrix::fuzz {

// An input of the build target: the option text up to the first line feed, then the source
// listing up to the separator line, then the kernel template.
inline constexpr std::string_view kKernelSeparator = "\n=====KERNEL=====\n";
// The source name every build input is built under.
inline constexpr std::string_view kSourceName = "prog";

struct BuildInput {
  std::string options;  // appended to "prog "; NUL bytes dropped (no argument holds one)
  std::string listing;
  std::string kernel;
};

// Splits data into its three parts. Without a separator the rest is the listing and the
// kernel template is empty. INSERT METHODS would start the compiler for every input, so
// "METHODS" in the kernel template is spelled "METHOD$" (which is an unknown INSERT).
inline BuildInput SplitBuildInput(std::string_view data) {
  BuildInput input;
  size_t line_end = data.find('\n');
  std::string_view options = data.substr(0, line_end);
  for (char c : options) {
    if (c != '\0') input.options += c;
  }
  data = line_end == std::string_view::npos ? std::string_view() : data.substr(line_end + 1);
  size_t separator = data.find(kKernelSeparator);
  input.listing = std::string(data.substr(0, separator));
  if (separator != std::string_view::npos) {
    input.kernel = std::string(data.substr(separator + kKernelSeparator.size()));
  }
  for (size_t at = input.kernel.find("METHODS"); at != std::string::npos;
       at = input.kernel.find("METHODS", at)) {
    input.kernel[at + 6] = '$';
  }
  return input;
}

// The inverse, for making seeds from fixture files.
inline std::string JoinBuildInput(std::string_view options, std::string_view listing,
                                  std::string_view kernel) {
  std::string data(options);
  data += '\n';
  data += listing;
  data += kKernelSeparator;
  data += kernel;
  return data;
}

// True when text is whole lines, each ended by CR LF, with no other CR or LF in it: what every
// file that the program writes from lines of its inputs must look like.
inline bool IsCrLfLines(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return text.empty() || text.back() == '\n';
}

// True when text is empty or ends with CR LF. Console lines can hold a CR or LF that came in
// with the command line, so only their ends are known.
inline bool EndsWithCrLf(std::string_view text) {
  return text.empty() || (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n");
}

}  // namespace veltrix::fuzz
