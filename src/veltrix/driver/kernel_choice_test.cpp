// kernel_choice_test.cpp - the choice of the kernel template against directories of files.

#include "veltrix/driver/kernel_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {

// A successful choice yields a base name spelled from the option text, not from the file on disk:
// MyKern.Spin asked for as MYKERN comes back as "MYKERN".
TEST(ChooseKernel, PicksTheNamedOrTheNewestKernel) {
  struct Case {
    std::vector<std::string> files;
    std::string options;
    std::string want;
  };
  // Precedence shows where two answers are possible. With both 117.Spin and Kernel_117.Spin
  // present, the name as given is tried before the prefixed one. /KERNEL: beats /KERNAL: even when
  // it stands later, so 005 is ignored, and a bare /KERNEL after a named one is not an error.
  const Case cases[] = {
      {{}, "", "Kernel"},  // the default need not exist here
      {{"Kernel.Spin"}, "/SPIN", "Kernel"},
      {{"Kernel.Spin", "Kernel_100.Spin", "Kernel_117.Spin"}, "", "Kernel_117"},
      {{"Kernel_117.Spin"}, "/KERNEL:117", "Kernel_117"},
      {{"117.Spin", "Kernel_117.Spin"}, "/KERNEL:117", "117"},
      {{"MyKern.Spin"}, "/KERNEL:MYKERN", "MYKERN"},  // found without regard to case
      {{"kernel_abc.spin"}, "/KERNEL:ABC", "Kernel_ABC"},
      {{"Kernel_117.Spin"}, "/KERNEL:117/LOG", "Kernel_117"},  // the name ends at the next "/"
      {{"Kernel_117.Spin"}, "/KERNAL:117", "Kernel_117"},
      {{"Kernel_117.Spin", "Kernel_005.Spin"}, "/KERNAL:005/KERNEL:117", "Kernel_117"},
      {{"Kernel_117.Spin"}, "/KERNEL:117/KERNEL", "Kernel_117"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("options '" + c.options + "', files: " + testing::PrintToString(c.files));
    test::ContextFixture f;
    test::WriteEmptyFiles(f.dir, c.files);
    // Assigned directly, so each case must already be in the form ChooseKernel expects: upper
    // case, without spaces.
    f.ctx.Options = c.options;
    std::string kernel_name;
    Error err;
    EXPECT_TRUE(ChooseKernel(f.ctx, &kernel_name, &err)) << err.text;
    EXPECT_EQ(kernel_name, c.want);
    // The result travels only through kernel_name and err; choosing prints nothing.
    EXPECT_EQ(f.console.out(), "");
  }
}

// A bad option is an error and never falls back to the default, although Kernel.Spin exists in
// each case.
TEST(ChooseKernel, RefusesBadKernelOptions) {
  struct Case {
    std::string options;
    std::string want;
  };
  const Case cases[] = {
      {"/KERNEL:", "No /KERNEL: filename specified"},
      {"/KERNEL:/LOG", "No /KERNEL: filename specified"},
      {"/KERNAL:", "No /KERNEL: filename specified"},
      {"/KERNEL:1?7", "Wildcards not allowed in /KERNEL: filename"},
      {"/KERNEL:*", "Wildcards not allowed in /KERNEL: filename"},
      {"/KERNEL:555", "Cannot find kernel '555'"},
      // The extension is always added: MY.SPIN.Spin and Kernel_MY.SPIN.Spin are looked for.
      {"/KERNEL:MY.SPIN", "Cannot find kernel 'MY.SPIN'"},
      {"/KERNEL", "Incorrect use of /KERNEL - Needs filename or version"},
      {"/KERNEL=117", "Incorrect use of /KERNEL - Needs filename or version"},
      {"/LOG/KERNALX", "Incorrect use of /KERNEL - Needs filename or version"},
      // Only the driver drops this option before the choice.
      {"/KERNEL.SPIN", "Incorrect use of /KERNEL - Needs filename or version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("options '" + c.options + "'");
    test::ContextFixture f;
    // 1x7.Spin fits the pattern 1?7, so that refusal cannot be put down to a missing file. MY.Spin
    // and Kernel_MY.Spin would be found if ".SPIN" were stripped from the option's name.
    test::WriteEmptyFiles(f.dir, {"Kernel.Spin", "MY.Spin", "Kernel_MY.Spin", "1x7.Spin"});
    f.ctx.Options = c.options;
    std::string kernel_name;
    Error err;
    EXPECT_FALSE(ChooseKernel(f.ctx, &kernel_name, &err));
    EXPECT_EQ(err.text, c.want);
    // These errors concern the options, so no file is attached to them.
    EXPECT_EQ(err.file, "");
  }
}

}  // namespace
}  // namespace veltrix
