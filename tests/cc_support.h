// cc_support.h - runs the built veltrix-cc on the real tools, for the tests of whole C programs.

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix::test {

// The flags that name every tool of the chain for veltrix-cc: the built veltrix and
// veltrix-as, and the outside tools where FindTool finds them. Empty, with the tool that is
// missing in *missing, when one is not there.
std::vector<std::string> CcToolFlags(std::string* missing);

// Runs the built veltrix-cc in dir with the tool flags and args, as RunProgram does.
RunResult RunCc(const std::filesystem::path& dir, const std::vector<std::string>& tool_flags,
                const std::vector<std::string>& args, const Launch& launch = {});

// The folder of LCC's unpacked sources: build/toolchain/src/lcc of the source tree, else
// lcc/ in the folder that VELTRIX_SOURCES names, else its test programs and expected files
// unpacked from the archive lcc-*.tar.gz in that folder. Empty when none of them is there.
std::filesystem::path LccSources();

}  // namespace veltrix::test

// Inside a TEST body: declares std::vector<std::string> var, the tool flags for veltrix-cc, or
// skips (fails when tools are required) with the line of the tool that is missing.
#define VELTRIX_NEED_CC_TOOLS(var)                                             \
  std::string var##_missing;                                                   \
  std::vector<std::string> var = ::veltrix::test::CcToolFlags(&var##_missing); \
  if (var.empty()) {                                                           \
    if (::veltrix::test::ToolsRequired()) {                                    \
      ADD_FAILURE() << ::veltrix::test::MissingToolLine(var##_missing);        \
      return;                                                                  \
    }                                                                          \
    GTEST_SKIP() << ::veltrix::test::MissingToolLine(var##_missing);           \
  }                                                                            \
  static_assert(true, "")
