// tool_support.h - finds the outside tools (compilers, the emulator) that some tests run.

#pragma once

#include <gtest/gtest.h>

#include <string>

namespace veltrix::test {

// The path of the outside tool name (bare, as "spinsim"): the first found of the folder that
// $VELTRIX_TOOLS_DIR names, the source tree's build/toolchain/bin and the folders of PATH.
// "" when none of them holds it.
std::string FindTool(const std::string& name);

// True when the environment has VELTRIX_REQUIRE_TOOLS=1: a missing tool is then a failure.
bool ToolsRequired();

// The one line that says which tool is missing, where it was looked for and how to get it.
std::string MissingToolLine(const std::string& name);

}  // namespace veltrix::test

// Inside a TEST body: declares std::string var, the path of the tool name. When the tool is
// missing the test skips with one line that says why, or fails when tools are required.
#define VELTRIX_NEED_TOOL(var, name)                           \
  std::string var = ::veltrix::test::FindTool(name);           \
  if (var.empty()) {                                           \
    if (::veltrix::test::ToolsRequired()) {                    \
      ADD_FAILURE() << ::veltrix::test::MissingToolLine(name); \
      return;                                                  \
    }                                                          \
    GTEST_SKIP() << ::veltrix::test::MissingToolLine(name);    \
  }                                                            \
  static_assert(true, "")
