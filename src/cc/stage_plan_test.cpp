// stage_plan_test.cpp - the commands of a veltrix-cc run for each last stage.

#include "cc/stage_plan.h"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

// Checks the plans as plain data: no stage is run and the paths need not exist. The tests build a
// command line, plan it against this fixed layout with /w as the work folder, and compare the
// commands, stage counts and copied results. The layout's two library files add four stages to
// each plan that goes as far as the assembler, and the stage indexes and counts below depend on
// that.
const CcLayout kLayout = {"/share/libc/include",
                          {"/share/libc/src/puts.c", "/share/libc/src/strlen.c"},
                          "/share/machine/Kernel.Spin"};

CcCommandLine Line(std::vector<std::string> inputs, CcStop stop = CcStop::kBinary) {
  CcCommandLine line;
  line.inputs = std::move(inputs);
  line.stop = stop;
  return line;
}

// The program and arguments of a stage in one text.
std::string CommandText(const CcStage& stage) {
  std::string text = stage.program;
  for (const std::string& arg : stage.args) text += " " + arg;
  return text;
}

// Compares the full command texts, so the order of stages and of arguments both count. The user's
// objects come before the -l members, and the user's options follow /BATCH.
TEST(PlanCcRun, WholeChainWithTheLibrary) {
  CcCommandLine line = Line({"src/hello.c", "util.c"});
  line.defines = {"N=3"};
  line.include_dirs = {"inc"};
  line.options = {"/SPIN"};
  const CcPlan plan = PlanCcRun(line, kLayout, "/w");
  EXPECT_EQ(plan.name, "hello");
  std::vector<std::string> commands;
  for (const CcStage& stage : plan.stages) commands.push_back(CommandText(stage));
  const std::vector<std::string> want = {
      "q3cpp -N -D__LCC__ -D__VELTRIX__ -DN=3 -Iinc -I/share/libc/include src/hello.c /w/hello.i",
      "q3rcc -target=bytecode -little_endian=1 -g /w/hello.i /w/hello.asm",
      "q3cpp -N -D__LCC__ -D__VELTRIX__ -DN=3 -Iinc -I/share/libc/include util.c /w/util.i",
      "q3rcc -target=bytecode -little_endian=1 -g /w/util.i /w/util.asm",
      // The library sees neither -D nor -I of the user.
      "q3cpp -N -D__LCC__ -D__VELTRIX__ -I/share/libc/include /share/libc/src/puts.c "
      "/w/libc/puts.i",
      "q3rcc -target=bytecode -little_endian=1 -g /w/libc/puts.i /w/libc/puts.asm",
      "q3cpp -N -D__LCC__ -D__VELTRIX__ -I/share/libc/include /share/libc/src/strlen.c "
      "/w/libc/strlen.i",
      "q3rcc -target=bytecode -little_endian=1 -g /w/libc/strlen.i /w/libc/strlen.asm",
      "veltrix-as -o /w/hello.Lst /w/hello.asm /w/util.asm -l /w/libc/puts.asm -l "
      "/w/libc/strlen.asm",
      "veltrix --quiet --message-format=gnu --line-map=hello.map hello /BATCH /SPIN",
      "openspin -q -o hello.binary hello.Spin",
  };
  EXPECT_EQ(commands, want);
  // Four C files take two stages each, 0 to 7, and the assembler is 8. Stages 9 and 10 are veltrix
  // and openspin, which get bare file names and so must run in the work folder.
  EXPECT_TRUE(plan.stages[9].in_work_dir);
  EXPECT_TRUE(plan.stages[10].in_work_dir);
  EXPECT_FALSE(plan.stages[0].in_work_dir);
  EXPECT_EQ(plan.kernel_copy, "/w/Kernel.Spin");
  // /OBJECT's method heads come from the first C file as the preprocessor left it.
  EXPECT_EQ(plan.object_source_from, "/w/hello.i");
  EXPECT_EQ(plan.object_source, "/w/hello.c");
  // The result's name comes from the stem of src/hello.c, so it lands in the current directory and
  // not in src.
  EXPECT_EQ(
      plan.results,
      (std::vector<std::pair<std::string, std::string>>{{"/w/hello.binary", "hello.binary"}}));
}

TEST(PlanCcRun, EachStopWritesItsFile) {
  struct Case {
    CcStop stop;
    std::string output;
    size_t stages;
    std::vector<std::pair<std::string, std::string>> results;
  };
  // Stage counts follow from two user files and two library files. Stopping at the preprocessor
  // gives 2 and at the compiler 4, with the library left out. A listing takes 4 + 4 + 1 = 9, and
  // the Spin and binary stops add one each. For out/x.lst, CcStem drops only the folder, as the
  // extension is longer than one character; the planner then cuts at the last dot, so the work
  // file is x.Lst.
  const Case cases[] = {
      {CcStop::kPreprocess, "", 2, {{"/w/a.i", "a.i"}, {"/w/b.i", "b.i"}}},
      {CcStop::kCompile, "", 4, {{"/w/a.asm", "a.asm"}, {"/w/b.asm", "b.asm"}}},
      {CcStop::kListing, "", 9, {{"/w/a.Lst", "a.Lst"}}},
      {CcStop::kListing, "out/x.lst", 9, {{"/w/x.Lst", "out/x.lst"}}},
      {CcStop::kSpin, "", 10, {{"/w/a.Spin", "a.Spin"}}},
      {CcStop::kBinary, "prog.binary", 11, {{"/w/prog.binary", "prog.binary"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stop " + std::to_string(static_cast<int>(c.stop)) + " -o " + c.output);
    CcCommandLine line = Line({"a.c", "b.c"}, c.stop);
    line.output = c.output;
    if (c.stop == CcStop::kPreprocess || c.stop == CcStop::kCompile) line.inputs = {"a.c", "b.c"};
    const CcPlan plan = PlanCcRun(line, kLayout, "/w");
    EXPECT_EQ(plan.stages.size(), c.stages);
    EXPECT_EQ(plan.results, c.results);
  }
}

TEST(PlanCcRun, DebugAndRunAndNamesThatMeet) {
  CcCommandLine line = Line({"one/x.c", "two/x.c"});
  line.debug = true;
  line.run = true;
  line.tools.assembler = "/opt/as";
  const CcPlan plan = PlanCcRun(line, kLayout, "/w");
  // Two C files of one name get work files of their own.
  EXPECT_EQ(plan.stages[1].output, "/w/x.asm");
  // The second x finds its stem taken and gets the suffix _2. Without it, its output would
  // overwrite the first file's before the assembler reads either.
  EXPECT_EQ(plan.stages[3].output, "/w/x_2.asm");
  const CcStage& assemble = plan.stages[8];
  EXPECT_EQ(assemble.kind, CcStage::Kind::kAssemble);
  // The first 31 characters end just after the first object. They cover the replaced assembler
  // path and the -g that debug or run adds.
  EXPECT_EQ(CommandText(assemble).substr(0, 31), "/opt/as -g -o /w/x.Lst /w/x.asm");
  // A run without -o leaves no binary behind.
  EXPECT_TRUE(plan.results.empty());
  // Naming an output makes the same run keep its binary, as the one result.
  line.output = "keep.binary";
  EXPECT_EQ(PlanCcRun(line, kLayout, "/w").results.size(), 1u);
}

TEST(CcStem, DropsFolderAndExtension) {
  EXPECT_EQ(CcStem("a/b/hello.c"), "hello");
  // A backslash separates folders too, and a one-character extension is dropped whatever its
  // letter, so .C goes like .c.
  EXPECT_EQ(CcStem("C:\\x\\Main.C"), "Main");
  EXPECT_EQ(CcStem("plain"), "plain");
}

}  // namespace
}  // namespace veltrix
