// generators_test.cpp - runs of the built program whose kernel templates ask for the version
// and source name statements, the opcode tables and the variable names table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {
using test::CrLf;
using test::KernelTemplate;
using test::Lst;
using test::Opc;
using test::RunResult;
using test::RunVeltrix;
using test::Sp;
using test::TempDir;

const std::string kEnd = test::ListingEnd();

struct Built {
  RunResult run;
  std::string spin;
};

Built BuildProgram(const std::string& name, const std::vector<std::string>& listing,
                   const std::vector<std::string>& kernel_body,
                   const std::vector<std::string>& args) {
  TempDir dir;
  dir.Write(name + ".Lst", CrLf(listing));
  dir.Write("Kernel.Spin", KernelTemplate(kernel_body));
  Built built{RunVeltrix(dir.path(), args), dir.Read(name + ".Spin")};
  return built;
}

TEST(GeneratorsRun, BytecodeVersionAndSourceName) {
  const std::string ver03 = Lst(Sp(8) + "03", Sp(8) + "VER     3");
  const std::string code = Lst("0000    C0", Sp(8) + "PUSH");
  const std::vector<std::string> kernel = {
      "PUB Version", "' <<INSERT BYTECODEVERSION>>", "' <<END>>",
      "PUB Source",  "' <<INSERT SOURCEFILE>>",      "' <<END>>",
  };
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> listing;
    std::vector<std::string> version;  // the version block, empty when there is none
  };
  // One row per way through the program: the name from one argument or from several joined
  // by spaces. Which version line counts is the unit tests' table.
  const Case cases[] = {
      {"one version line",
       {"prog"},
       {Opc("C0", "PUSH"), ver03, code, kEnd},
       {"  return String( \"03\" )", ""}},
      {"name with spaces",
       {"My", "Prog", "/spin"},
       {ver03, kEnd},
       {"  return String( \"03\" )", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = c.args.size() > 1 ? "My Prog" : "prog";
    Built built = BuildProgram(name, c.listing, kernel, c.args);
    std::vector<std::string> want = {"", "PUB Version", ""};
    want.insert(want.end(), c.version.begin(), c.version.end());
    want.insert(want.end(), {"PUB Source", "", "  return String( \"" + name + ".c\" )", ""});
    EXPECT_EQ(built.spin, CrLf(want));
    // This template tests no SPIN.
    EXPECT_EQ(built.run.out,
              c.args.size() > 1 ? CrLf({"", "Option /SPIN was not used"}) : CrLf({""}));
    EXPECT_EQ(built.run.err, "");
    EXPECT_EQ(built.run.status, 0);
  }
}

TEST(GeneratorsRun, OpcodeTables) {
  const std::vector<std::string> kernel = {
      "CON",       "' <<INSERT OPCVALUES>>", "' <<END>>", "DAT", "' <<INSERT OPCTABLE>>",
      "' <<END>>", "' <<INSERT OPCNAMES>>",  "' <<END>>",
  };
  const std::string end_of_names = "byte" + Sp(4) + "$00 , \"?\"" + Sp(7) + ", 0";
  struct Case {
    const char* what;
    std::vector<std::string> opcodes;  // opcode lines of the listing
    std::vector<std::string> values;   // the OPCVALUES block
    std::vector<std::string> tables;   // the OPCTABLE and OPCNAMES blocks
  };
  // The opcode lines read from the listing reach all three tables; the ranges of each table
  // are the unit tests' cases.
  const Case cases[] = {
      {"a gap at $C1 and a 10-character name",
       {Opc("C2", "CALLINDIRX"), Opc("C0", "ADD")},
       {"  VAL_ADD" + Sp(7) + "= $C0", "  VAL_CALLINDIRX = $C2", ""},
       {
           "OpcTable" + Sp(8) + "jmp" + Sp(5) + "#ADD" + Sp(20) + "' $C0",
           Sp(16) + "jmp" + Sp(5) + "#Crash" + Sp(18) + "' $C1 - Missing Opcode",
           Sp(16) + "jmp" + Sp(5) + "#CALLINDIRX" + Sp(13) + "' $C2",
           "",
           "OpcNames" + Sp(8) + "byte" + Sp(4) + "$C0 , \"ADD\"" + Sp(5) + ", 0",
           Sp(16) + "byte" + Sp(4) + "$C2 , \"CALLINDIRX\" , 0",
           Sp(16) + end_of_names,
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> listing = c.opcodes;
    listing.push_back(Lst("0000    C0", Sp(8) + "ADD"));
    listing.push_back(kEnd);
    Built built = BuildProgram("prog", listing, kernel, {"prog"});
    std::vector<std::string> want = {"", "CON", ""};
    want.insert(want.end(), c.values.begin(), c.values.end());
    want.insert(want.end(), {"DAT", ""});
    want.insert(want.end(), c.tables.begin(), c.tables.end());
    want.push_back("");
    EXPECT_EQ(built.spin, CrLf(want));
    // The kernel holds none of the routines that its table jumps to.
    EXPECT_EQ(built.run.out,
              CrLf({"", "No routine ADD for opcode $C0", "No routine CALLINDIRX for opcode $C2"}));
    EXPECT_EQ(built.run.err, "");
  }
}

TEST(GeneratorsRun, VariableNames) {
  const std::vector<std::string> kernel = {"DAT", "' <<INSERT VARNAMES>>", "' <<END>>"};
  const std::string byte = "byte" + Sp(4);

  Built built = BuildProgram(
      "prog",
      {
          Lst("00FF    07", "small:  BYTE    7"), Lst("0100    00 01", "count:  WORD    256"),
          Lst("0102    00", Sp(8) + "BYTE    0"),  // no label: no variable
          Lst("10000   00 00 00 00", "big:    LONG    0"), kEnd,
          Lst("10004   00", "late:   BYTE    0"),  // behind the end line
      },
      kernel, {"prog"});
  EXPECT_EQ(built.spin, CrLf({
                            "",
                            "DAT",
                            "",
                            "VarNames" + Sp(8) + byte + "1, $00, $FF, \"small\", 0",
                            Sp(16) + byte + "2, $01, $00, \"count\", 0",
                            Sp(16) + byte + "4, $00, $00, \"big\", 0",
                            Sp(16) + byte + "0",
                            "",
                        }));
  EXPECT_EQ(built.run.out, "\r\n");
}

}  // namespace
}  // namespace veltrix

namespace veltrix {
namespace {

// A routine label missing from the kernel is said at the listing's opcode line that names
// it, in any letter case of the label; a kernel without a jump table is not asked.
TEST(GeneratorsRun, ANamedOpcodeWithoutItsRoutineIsAWarningAtItsOpcodeLine) {
  const std::vector<std::string> listing = {Opc("C0", "CNSTI4"), Opc("C8", "ADDI4"),
                                            Lst("0000    C0 01", Sp(8) + "CNSTI4 1"), kEnd};
  const std::vector<std::string> kernel = {"DAT", "' <<INSERT OPCTABLE>>", "' <<END>>",
                                           "cnsti4          mov     x, #1",
                                           "Crash       jmp     #Crash"};
  Built built = BuildProgram("prog", listing, kernel, {"--message-format=gnu", "prog"});
  EXPECT_EQ(built.run.err, CrLf({"prog.Lst:2: warning: No routine ADDI4 for opcode $C8"}));
  EXPECT_EQ(built.run.status, 0);
  built = BuildProgram("prog", listing, {"DAT", "x long 0"}, {"--message-format=gnu", "prog"});
  EXPECT_EQ(built.run.err, "");
}

// Only a label of the same name counts: one that shares its first letter and length, one that
// only begins like it, and one in a part of the kernel that the options hide do not.
TEST(GeneratorsRun, OnlyAShownLabelOfTheSameNameIsARoutine) {
  const std::vector<std::string> listing = {Opc("C0", "ADDI4"),
                                            Opc("C1", "ADDU4"),
                                            Opc("C2", "SUBI4"),
                                            Opc("C3", "MULI4"),
                                            Opc("C4", "LOAD"),
                                            Lst("0000    C0", Sp(8) + "ADDI4"),
                                            kEnd};
  const std::vector<std::string> kernel = {"DAT",
                                           "' <<INSERT OPCTABLE>>",
                                           "' <<END>>",
                                           "addu4           add     x, y",
                                           "SUBI4_x         sub     x, y",
                                           "' <<IF NOPE>>",
                                           "MULI4           mov     x, y",
                                           "' <<END>>",
                                           "Load",
                                           "Crash           jmp     #Crash"};
  Built built = BuildProgram("prog", listing, kernel, {"--message-format=gnu", "prog"});
  EXPECT_EQ(built.run.err, CrLf({"prog.Lst:1: warning: No routine ADDI4 for opcode $C0",
                                 "prog.Lst:3: warning: No routine SUBI4 for opcode $C2",
                                 "prog.Lst:4: warning: No routine MULI4 for opcode $C3"}));
}

}  // namespace
}  // namespace veltrix
