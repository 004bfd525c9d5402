// directives_test.cpp - template directives on the visibility stack, options and the log.

#include "veltrix/kernel/directives.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {
using test::CrLf;
using test::TextContext;

// A run at the top level of a Spin section: the stack holds the mode entry alone.
struct DirectiveRun : TextContext {
  explicit DirectiveRun(std::string options) {
    ctx.Options = std::move(options);
    ctx.HideStack.Push(Level::kSpin);
  }
  void Run(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      ++ctx.LineNumber;
      ProcessDirective(ctx, line);
    }
  }
};

struct StackCase {
  const char* name;
  std::string options;
  std::vector<std::string> lines;
  std::string stack;         // HideStack.Text() afterwards
  std::string console = "";  // console text afterwards
};

// A row shows as its name, in test listings and in failures.
void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class DirectiveStack : public testing::TestWithParam<StackCase> {};

TEST_P(DirectiveStack, LeavesTheStackAndConsole) {
  const StackCase& c = GetParam();
  DirectiveRun run(c.options);
  run.Run(c.lines);
  EXPECT_EQ(run.ctx.HideStack.Text(), c.stack);
  EXPECT_EQ(run.console.out(), c.console);
}

const StackCase kStackCases[] = {
    {"IfTrueCopiesTheTop", "/DEBUG", {"' <<IF DEBUG>>"}, "SPINSPIN"},
    {"IfFalseHides", "/SPIN", {"' <<IF DEBUG>>"}, "HIDESPIN"},
    {"IfLongerOptionCounts", "/DEBUGALL", {"' <<IF DEBUG>>"}, "SPINSPIN"},
    {"IfArgumentIsUpperCased", "/DEBUG", {"' <<IF debug>>"}, "SPINSPIN"},
    {"IfWithoutClosingBrackets", "/DEBUG", {"'<<IF DEBUG"}, "SPINSPIN"},
    {"TextEndsAtFirstGreaterSign", "/A", {"' <<IF A>B>> comment"}, "SPINSPIN"},
    {"IfnTrueHides", "/DEBUG", {"' <<IFN DEBUG>>"}, "HIDESPIN"},
    {"IfnFalseCopies", "", {"' <<IFN DEBUG>>"}, "SPINSPIN"},
    {"IfInsideHiddenLevelStaysHidden",
     "/B",
     {"' <<IF A>>", "' <<IF B>>", "' <<ELSE>>"},
     "HIDEHIDESPIN"},
    {"OrKeepsVisibleLevelVisible", "/A", {"' <<IF A>>", "' <<OR B>>"}, "SPINSPIN"},
    {"OrOpensHiddenLevel", "/B", {"' <<IF A>>", "' <<OR B>>"}, "SPINSPIN"},
    {"OrOfNoneStaysHidden", "", {"' <<IF A>>", "' <<OR B>>"}, "HIDESPIN"},
    {"ElseAfterNoneIsVisible", "", {"' <<IF A>>", "' <<OR B>>", "' <<ELSE>>"}, "SPINSPIN"},
    {"ElseAfterVisibleHides", "/A", {"' <<IF A>>", "' <<ELSE>>"}, "HIDESPIN"},
    {"EndClosesWhateverIsOnTop", "", {"' <<INSERT HEADER>>", "' <<END>>"}, "SPIN"},
    {"LongerWordsCount", "", {"' <<IF A>>", "' <<ELSEWHERE>>", "' <<ENDIF>>"}, "SPIN"},
    {"SelectIsVisibleInHiddenLevel", "", {"' <<IF A>>", "' <<SELECT>>"}, "CASEHIDESPIN"},
    {"CaseTrueCopiesLevelBelowSelect", "/A", {"' <<SELECT>>", "' <<CASE A>>"}, "SPINSPIN"},
    {"CaseFalseHides", "/A", {"' <<SELECT>>", "' <<CASE B>>"}, "HIDESPIN"},
    // Nothing remembers an earlier branch: both true branches are visible.
    {"EveryTrueCaseIsVisible",
     "/A/B",
     {"' <<SELECT>>", "' <<CASE A>>", "' <<CASE B>>"},
     "SPINSPIN"},
    {"CaseInHiddenLevelIsHidden",
     "/A",
     {"' <<IF X>>", "' <<SELECT>>", "' <<CASE A>>"},
     "HIDEHIDESPIN"},
    {"SelectEndsWithEnd", "/A", {"' <<SELECT>>", "' <<CASE A>>", "' <<END>>"}, "SPIN"},
    // CASE ELSE closes the branch and opens none, so the END of the SELECT finds no level
    // above the mode entry.
    {"CaseElseIsRefused",
     "/A",
     {"' <<SELECT>>", "' <<CASE A>>", "' <<CASE else>>", "' <<END>>"},
     "SPIN",
     CrLf({"Case Else not supported", "Nesting Error in line 4"})},
    {"DefineCopiesTheTop", "", {"' <<DEFINE LMMCODE>>"}, "SPINSPIN"},
    {"FinishClosesTheDefine", "", {"' <<DEFINE X>>", "' <<FINISH>>"}, "SPIN"},
    {"InsertHidesThePlaceholder", "", {"' <<INSERT OPCTABLE>>"}, "HIDESPIN"},
    {"RemoveHidesItsLines", "", {"' <<REMOVE>>"}, "HIDESPIN"},
    // A pop never takes the mode entry: each one that finds no level above it is a nesting
    // error, and the rest of the directive still runs.
    {"EndWithoutOpenLevelIsNestingError",
     "",
     {"' <<END>>", "' <<END>>"},
     "SPIN",
     CrLf({"Nesting Error in line 1", "Nesting Error in line 2"})},
    {"FinishWithoutDefineIsNestingError",
     "",
     {"' <<FINISH>>"},
     "SPIN",
     CrLf({"Nesting Error in line 1"})},
    {"OrWithoutOpenLevelStillOpensOne",
     "/A",
     {"' <<OR A>>"},
     "SPINSPIN",
     CrLf({"Nesting Error in line 1"})},
    {"ElseWithoutOpenLevelStillOpensOne",
     "",
     {"' <<ELSE>>"},
     "HIDESPIN",
     CrLf({"Nesting Error in line 1"})},
    {"CaseWithoutSelectStillOpensOne",
     "",
     {"' <<IF A>>", "' <<END>>", "' <<CASE A>>"},
     "HIDESPIN",
     CrLf({"Nesting Error in line 3"})},
    {"ListingWordDoesNothing", "", {"' <<LIST OFF>>"}, "SPIN"},
    {"LowerCaseWordDoesNothing", "/DEBUG", {"' <<if DEBUG>>", "' <<end>>"}, "SPIN"},
    {"UnknownWordDoesNothing", "", {"' <<IFDEF DEBUG>>", "' <<ORG>>", "' <<>>"}, "SPIN"},
};

INSTANTIATE_TEST_SUITE_P(Directives, DirectiveStack, testing::ValuesIn(kStackCases),
                         [](const testing::TestParamInfo<StackCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(Directives, SetAddsAnOptionForLaterConditions) {
  DirectiveRun run("/SPIN");
  // The SET lies in a hidden level and still acts.
  run.Run({"' <<IF DEBUG>>", "' <<SET turbo>>", "' <<END>>", "' <<IF TURBO>>"});
  EXPECT_EQ(run.ctx.Options, "/SPIN/TURBO");
  EXPECT_EQ(run.ctx.HideStack.Text(), "SPINSPIN");
}

TEST(Directives, SetOfPresentOptionLeavesOptions) {
  DirectiveRun run("/TURBOCHARGED");
  run.Run({"' <<SET TURBO>>"});
  EXPECT_EQ(run.ctx.Options, "/TURBOCHARGED");
}

TEST(Directives, PushOnEmptyStackLeavesItEmpty) {
  TextContext f;
  PushCopy(f.ctx, "IF A");
  EXPECT_TRUE(f.ctx.HideStack.empty());
  PushHidden(f.ctx, "IF B");
  EXPECT_EQ(f.ctx.HideStack.Text(), "HIDE");
}

// A run that writes the processing log into memory.
struct LoggedRun : DirectiveRun {
  explicit LoggedRun(std::string options) : DirectiveRun(std::move(options)) { ctx.LogFile = &log; }
  LineWriter log;
};

TEST(ProcessingLog, ShowsIfElseEndAtOneColumn) {
  LoggedRun run("/SPIN");
  run.Run({"' <<IF DEBUG>>", "' <<ELSE>>", "' <<END>>"});
  EXPECT_EQ(run.log.text(), CrLf({"IF DEBUG", "    HIDESPIN", "ELSE", "    SPINSPIN", "END"}));
  EXPECT_EQ(run.ctx.LogIndent, 0);
}

TEST(ProcessingLog, NestedBlockStandsEightColumnsIn) {
  LoggedRun run("/A");
  run.Run(
      {"' <<IF A>>", "' <<IFN B>>", "' <<INSERT HEADER>>", "' <<END>>", "' <<END>>", "' <<END>>"});
  EXPECT_EQ(run.log.text(), CrLf({
                                "IF A",
                                "    SPINSPIN",
                                "        IFN B",
                                "            SPINSPINSPIN",
                                "                INSERT HEADER",
                                "                    HIDESPINSPINSPIN",
                                "                END",
                                "        END",
                                "END",
                            }));
}

// SELECT logs at the pop between its two pushes, and each CASE first pops without text, so
// the lines stand to the left of where an IF would be and stay clipped at column 1.
TEST(ProcessingLog, ShowsSelectAsItsOperationsGiveIt) {
  LoggedRun run("/A/B");
  run.Run(
      {"' <<IF A>>", "' <<SELECT>>", "' <<CASE A>>", "' <<CASE C>>", "' <<END>>", "' <<IF B>>"});
  EXPECT_EQ(run.log.text(), CrLf({
                                "IF A",
                                "    SPINSPIN",
                                "SELECT",
                                "CASE A",
                                "    SPINSPINSPIN",
                                "CASE C",
                                "    HIDESPINSPIN",
                                "END",
                                "IF B",
                                "    SPINSPINSPIN",
                            }));
}

// Down to 32 levels the log is as it always was; beyond, a log line no longer grows: the
// indentation stays at that of level 32 and the stack shows its top 32 entries and how many
// are left out. Closing finds the way back.
TEST(ProcessingLog, LinesStopGrowingBelowThirtyTwoLevels) {
  LoggedRun run("/A");
  std::vector<std::string> lines(40, "' <<IF A>>");
  lines.insert(lines.end(), 40, "' <<END>>");
  run.Run(lines);
  std::vector<std::string> want;
  for (int level = 1; level <= 40; ++level) {
    const int stack_entries = level + 1;  // the mode entry below the levels
    const int shown = level <= 32 ? stack_entries : 32;
    const size_t indent = 8 * static_cast<size_t>(level <= 33 ? level - 1 : 32);
    std::string stack;
    for (int i = 0; i < shown; ++i) stack += "SPIN";
    if (shown < stack_entries) stack += " ... " + std::to_string(stack_entries - shown);
    want.push_back(test::Sp(indent) + "IF A");
    want.push_back(test::Sp(indent + 4) + stack);
  }
  for (int level = 40; level >= 1; --level) {
    want.push_back(test::Sp(8 * static_cast<size_t>(level <= 33 ? level - 1 : 32)) + "END");
  }
  EXPECT_EQ(run.log.text(), CrLf(want));
  EXPECT_EQ(run.ctx.LogIndent, 0);
}

TEST(ProcessingLog, NestingErrorNamesTheLine) {
  LoggedRun run("");
  run.Run({"' <<END>>", "' <<CASE A>>"});
  EXPECT_EQ(run.log.text(), CrLf({"Nesting Error in line 1 ", "END", "Nesting Error in line 2 ",
                                  "CASE A", "    HIDESPIN"}));
  EXPECT_EQ(run.console.out(), CrLf({"Nesting Error in line 1", "Nesting Error in line 2"}));
}

// Each level still open is named by the line of the directive that opened it, outermost
// first: an ELSE, OR or CASE opens the level that follows it, a SELECT the one before its
// first CASE.
TEST(ReportOpenLevels, NamesTheLineThatOpenedEachLevel) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {{"' <<IF A>>", "' <<END>>"}, {}},
      {{"' <<IF A>>"}, {"Nesting Error: no END for line 1"}},
      {{"' <<IF A>>", "' <<IFN B>>", "' <<INSERT HEADER>>"},
       {"Nesting Error: no END for line 1", "Nesting Error: no END for line 2",
        "Nesting Error: no END for line 3"}},
      {{"' <<IF A>>", "' <<ELSE>>"}, {"Nesting Error: no END for line 2"}},
      {{"' <<IF A>>", "' <<OR B>>"}, {"Nesting Error: no END for line 2"}},
      {{"' <<SELECT>>"}, {"Nesting Error: no END for line 1"}},
      {{"' <<IF A>>", "' <<SELECT>>", "' <<CASE A>>", "' <<CASE B>>"},
       {"Nesting Error: no END for line 1", "Nesting Error: no END for line 4"}},
      {{"' <<SELECT>>", "' <<CASE ELSE>>"}, {"Case Else not supported"}},
      {{"' <<DEFINE LMMCODE>>", "' <<REMOVE>>", "' <<END>>"}, {"Nesting Error: no END for line 1"}},
      // A stray END closes nothing, so the level below it stays open.
      {{"' <<END>>", "' <<IF A>>"},
       {"Nesting Error in line 1", "Nesting Error: no END for line 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.lines));
    DirectiveRun run("/A");
    run.Run(c.lines);
    ReportOpenLevels(run.ctx);
    EXPECT_EQ(run.console.out(), CrLf(c.want));
  }
}

TEST(ReportOpenLevels, WritesEachLineToTheLogAtColumnOne) {
  LoggedRun run("");
  run.Run({"' <<IF A>>", "' <<IF B>>"});
  ReportOpenLevels(run.ctx);
  EXPECT_EQ(run.log.text(),
            CrLf({"IF A", "    HIDESPIN", "        IF B", "            HIDEHIDESPIN",
                  "Nesting Error: no END for line 1", "Nesting Error: no END for line 2"}));
  EXPECT_EQ(run.console.out(),
            CrLf({"Nesting Error: no END for line 1", "Nesting Error: no END for line 2"}));
}

TEST(ProcessingLog, WithoutLogIndentStaysZero) {
  DirectiveRun run("");
  run.Run({"' <<IF A>>", "' <<IF B>>"});
  EXPECT_EQ(run.ctx.LogIndent, 0);
}

}  // namespace
}  // namespace veltrix
