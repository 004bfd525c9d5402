// many_options_test.cpp - a template of very many SETs builds in time in proportion to its
// size, with the answers of the substring rule.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {
using test::CrLf;
using test::KernelTemplate;

// A hundred thousand distinct SETs, each tested at once: a scan of all options per test took
// half a minute; the whole run now takes well under the bound even in a checked build. The
// tests at the end show the substring rule: a SET of one name satisfies a test of its start
// and of a text that runs across two entries, but not of a longer name.
TEST(ManySets, CostInProportionToTheTemplate) {
  constexpr int kSets = 100000;
  std::vector<std::string> body = {"PUB main"};
  for (int i = 0; i < kSets; ++i) {
    const std::string name = "OPTION" + std::to_string(i);
    body.push_back("' <<SET " + name + ">>");
    body.push_back("' <<IFN " + name + ">>");
    body.push_back("  missing " + name);
    body.push_back("' <<END>>");
  }
  for (std::string test : {"OPTION9999", "OPTION99998/OPTION", "OPTION100000", "PTION1"}) {
    body.push_back("' <<IF " + test + ">>");
    body.push_back("  has " + test);
    body.push_back("' <<END>>");
  }
  test::TempDir dir;
  dir.Write("prog.Lst", test::EndOnlyListing());
  dir.Write("Kernel.Spin", KernelTemplate(body));
  const auto start = std::chrono::steady_clock::now();
  test::RunResult run = test::RunVeltrix(dir.path(), {"prog"});
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read("prog.Spin"),
            CrLf({"", "PUB main", "  has OPTION9999", "  has OPTION99998/OPTION", ""}));
  EXPECT_LT(seconds, 10.0);
}

}  // namespace
}  // namespace veltrix
