// The "Determinism" check: parse errors, priorities, completeness and conflicts.
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/plx_tpen_fichier.hpp"
#include "stream_recorder.hpp"
#include "test_chart.hpp"

namespace {

using test_chart::add_state;
using test_chart::add_transition;
using test_chart::chart_of_model;
using test_chart::sig;

// A transition from state `source` (-1: an initial transition) to state 0.
struct arc {
  // Index of the state the transition leaves; -1 makes it an initial transition, which the check
  // skips whatever its condition, as NoOutgoingTransitionSyncCharts shows with an undeclared name.
  int source;
  // Written into the transition as is; an empty text gives a parsing error, as TwoNewTransitions
  // shows.
  const char* condition;
  // Ranks, as the cases below show: no priority (0) masks the numbered ones, a lower number masks
  // a higher one, equal ranks clash, and deflt ranks after the highest number present.
  int priority = 0;
};

constexpr int deflt = -1; // "Default"

// One row of the table: the chart to build and the exact report and result expected. With the
// defaults, one state "S" and inputs a, b and c, which is what most rows need.
struct determinism_case {
  const char* name;
  int model;
  std::vector<arc> arcs;
  // Compared whole with the check's output; a completeness block ends with one line feed, a
  // conflict block with two.
  const char* report;
  // The check returns 1 when it reports nothing and 0 otherwise; every row below keeps that
  // pairing.
  int result;
  // Added in order, so the first name is state 0, the target of every arc.
  std::vector<const char*> states = {"S"};
  std::vector<const char*> inputs = {"a", "b", "c"};
  std::vector<const char*> locals = {};
  // Replaces the pre table as a whole; a pre's name is a signal the conditions may use.
  std::vector<plx_declaration_pres> pres = {};
  // None of these names may appear in a condition; OnlyInputsLocalsAndPresAreSignals gets a
  // parsing error for each.
  std::vector<const char*> others = {}; // each declared as output, variable and sensor
};

// Lets GoogleTest print a failing case by its name instead of dumping the structure's bytes.
void PrintTo(const determinism_case& c, std::ostream* os) {
  *os << c.name;
}

// The model goes in first through chart_of_model, then the declaration tables, then the states,
// and only then the transitions, whose source and target indexes must already name states.
plx_tpen_fichier chart_for(const determinism_case& c) {
  plx_tpen_fichier chart = chart_of_model(c.model);
  for (const char* name : c.inputs) {
    chart.ma_table_inputs().push_back(sig(name));
  }
  for (const char* name : c.locals) {
    chart.ma_table_locals().push_back(sig(name));
  }
  chart.ma_table_pres() = c.pres;
  for (const char* name : c.others) {
    chart.ma_table_outputs().push_back(sig(name));
    // Declared with a value type; being a variable or sensor still does not make the name readable
    // as a signal.
    chart.ma_table_variables().push_back(sig(name, "integer"));
    chart.ma_table_sensors().push_back(sig(name, "integer"));
  }
  for (const char* name : c.states) {
    add_state(chart, name);
  }
  for (const arc& a : c.arcs) {
    // The target is always state 0; the check groups transitions by source alone, so the target
    // never changes the report.
    add_transition(
        chart, {.source = a.source, .target = 0, .priority = a.priority, .condition = a.condition});
  }
  return chart;
}

class DeterminismCheck : public testing::TestWithParam<determinism_case> {};

TEST_P(DeterminismCheck, ReportAndResult) {
  const determinism_case& c = GetParam();
  const plx_tpen_fichier chart = chart_for(c);
  // Starting from stale text proves the check replaces the report instead of appending to it.
  String report = "left over from an earlier check";
  EXPECT_EQ(chart.test_determinisme(report), c.result);
  EXPECT_EQ(report, c.report);
}

// Shared expected blocks: the second ends with an extra blank line, as every conflict block does.
const char* const not_defined_not_a = "ERROR: in state S :\n  behavior not defined when not a\n";
const char* const a_and_b_conflict =
    "ERROR: in state S :\n  several behaviors possible when a and b\n\n";

// Model numbers follow the case names: 0 basic, 1 parallel, 2 light Esterel, 3 SyncCharts, -1
// undefined. Completeness is checked only under 0 and 1; conflicts in all four. Under -1 the check
// prints only the undefined-model line and returns 0.
const determinism_case determinism_cases[] = {
    {"UndefinedModelReportsOnlyThat",
     -1,
     {{0, "a"}, {0, "a"}, {0, ""}},
     "Automaton Model undefined ...",
     0},
    // Initial transitions are never examined, whatever their condition.
    {"NoOutgoingTransitionBasic", 0, {{-1, ""}, {-1, "a/b"}}, "", 1},
    {"NoOutgoingTransitionSyncCharts", 3, {{-1, "x"}}, "", 1},
    // Completeness only in the automaton models.
    {"SingleConditionBasic", 0, {{0, "a"}}, not_defined_not_a, 0},
    {"SingleConditionParallel", 1, {{0, "a"}}, not_defined_not_a, 0},
    {"SingleConditionLightEsterel", 2, {{0, "a"}}, "", 1},
    {"SingleConditionSyncCharts", 3, {{0, "a"}}, "", 1},
    {"CompleteAndDeterministicBasic", 0, {{0, "a"}, {0, "not a"}}, "", 1},
    // The worked example: a before b.
    {"PrioritiesOneTwoBasic",
     0,
     {{0, "a", 1}, {0, "b", 2}},
     "ERROR: in state S :\n  behavior not defined when not a and not b\n",
     0},
    {"NoPrioritiesBasic",
     0,
     {{0, "a"}, {0, "b"}},
     "ERROR: in state S :\n  behavior not defined when not a and not b\n"
     "ERROR: in state S :\n  several behaviors possible when a and b\n\n",
     0},
    {"OverlapEqualNoPriority", 2, {{0, "a"}, {0, "a and b"}}, a_and_b_conflict, 0},
    {"OverlapEqualNumberedPriority", 2, {{0, "a", 3}, {0, "a and b", 3}}, a_and_b_conflict, 0},
    {"OverlapPrioritiesOneTwo", 2, {{0, "a", 1}, {0, "a and b", 2}}, "", 1},
    {"OverlapPrioritiesTwoOne", 2, {{0, "a", 2}, {0, "a and b", 1}}, "", 1},
    // Every overlapping pair gives its own block, in pair order.
    {"ThreePairwiseOverlaps",
     3,
     {{0, "a"}, {0, "b"}, {0, "c"}},
     "ERROR: in state S :\n  several behaviors possible when a and b\n\n"
     "ERROR: in state S :\n  several behaviors possible when a and c\n\n"
     "ERROR: in state S :\n  several behaviors possible when b and c\n\n",
     0},
    {"ConflictOfSeveralProducts",
     2,
     {{0, "a or b"}, {0, "b or c"}},
     "ERROR: in state S :\n  several behaviors possible when b or a and c\n\n",
     0},
    // "Default" ranks after everything else.
    {"DefaultOneBesideABasic", 0, {{0, "1", deflt}, {0, "a"}}, "", 1},
    {"DefaultOneBesideALightEsterel", 2, {{0, "1", deflt}, {0, "a", 10}}, "", 1},
    {"DefaultAfterNoPriority", 2, {{0, "a", deflt}, {0, "a"}}, "", 1},
    {"TwoDefaultsDoNotMaskEachOther",
     2,
     {{0, "a", deflt}, {0, "b", deflt}, {0, "c", 2}},
     "ERROR: in state S :\n  several behaviors possible when a and b and not c\n\n",
     0},
    {"DefaultsAloneRankEqual", 2, {{0, "a", deflt}, {0, "b", deflt}}, a_and_b_conflict, 0},
    {"DefaultAfterTheHighestNumber",
     0,
     {{0, "a", deflt}, {0, "b", 5}, {0, "c"}},
     "ERROR: in state S :\n  behavior not defined when not a and not b and not c\n",
     0},
    // "No priority" ranks before the numbered ones and is never masked.
    {"NoPriorityMasksNumbered", 2, {{0, "a", 1}, {0, "a"}}, "", 1},
    {"NoPriorityNeverMasked",
     2,
     {{0, "a"}, {0, "a", 1}, {0, "a"}},
     "ERROR: in state S :\n  several behaviors possible when a\n\n",
     0},
    // Parsing errors, each by itself; the state is examined without them.
    {"TwoNewTransitions",
     0,
     {{0, ""}, {0, ""}},
     "PARSING ERROR about transition :\nPARSING ERROR about transition :\n",
     0},
    {"BadConditionsThenTheRest",
     0,
     {{0, "a/b"}, {0, "(a"}, {0, "a)"}, {0, "a or"}, {0, "a"}},
     "PARSING ERROR about transition :a/b\n"
     "PARSING ERROR about transition :(a\n"
     "PARSING ERROR about transition :a)\n"
     "PARSING ERROR about transition :a or\n"
     "ERROR: in state S :\n  behavior not defined when not a\n",
     0},
    {"OnlyInputsLocalsAndPresAreSignals",
     2,
     {{0, "o"}, {0, "d"}, {0, "l and pl"}, {0, "l"}},
     "PARSING ERROR about transition :o\n"
     "PARSING ERROR about transition :d\n"
     "ERROR: in state S :\n  several behaviors possible when l and pl\n\n",
     0,
     {"S"},
     {"a"},
     {"l"},
     {plx_declaration_pres("pl", "a")},
     {"o", "d"}},
    {"SignalDeclaredTwiceIsOneVariable",
     0,
     {{0, "a"}, {0, "not a"}},
     "",
     1,
     {"S"},
     {"a"},
     {"a"},
     {plx_declaration_pres("a", "a")}},
    // A priority prefix makes a transition that never fires, without error.
    {"PriorityPrefixNeverFiresBasic",
     0,
     {{0, "<2> a"}, {0, "b"}},
     "ERROR: in state S :\n  behavior not defined when not b\n",
     0},
    {"PriorityPrefixNeverFiresLightEsterel", 2, {{0, "<2> a"}, {0, "a"}}, "", 1},
    {"UnnamedState",
     0,
     {{0, "a"}},
     "ERROR: in state  :\n  behavior not defined when not a\n",
     0,
     {""}},
};

// Each case's name becomes its test name, so names must stay unique and be valid test identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, DeterminismCheck, testing::ValuesIn(determinism_cases),
                         [](const auto& info) { return String(info.param.name); });

// By state in table order; within a state parse errors, completeness, then
// conflicts; transitions are taken in table order whatever their place.
TEST(DeterminismCheck, ReportOrder) {
  // Model 0, so each state is also checked for completeness.
  plx_tpen_fichier chart = chart_of_model(0);
  for (const char* name : {"a", "b", "c"}) {
    chart.ma_table_inputs().push_back(sig(name));
  }
  // S, T and U are states 0, 1 and 2; U has no transition and so gets no block.
  const int s = add_state(chart, "S");
  const int t = add_state(chart, "T");
  add_state(chart, "U");
  // Added first yet reported after S: blocks follow the state order, not the transition order.
  add_transition(chart, {.source = t, .target = s, .condition = "a"});
  add_transition(chart, {.source = s, .target = t, .condition = "b"});
  // q is not declared, so this transition is left out of S and its parsing error heads S's block
  // although it is S's second transition.
  add_transition(chart, {.source = s, .target = s, .condition = "q"});
  add_transition(chart, {.source = t, .target = t, .condition = "a"});
  add_transition(chart, {.source = s, .target = t, .condition = "b and c"});
  // An initial transition with an empty condition, which the check skips without a parsing error.
  add_transition(chart, {.source = -1, .target = s, .condition = ""});
  String report;
  // S keeps b and "b and c": incomplete when not b, and both fire when b and c. T has a twice:
  // incomplete when not a, and both fire when a.
  EXPECT_EQ(chart.test_determinisme(report), 0);
  EXPECT_EQ(report, "PARSING ERROR about transition :q\n"
                    "ERROR: in state S :\n  behavior not defined when not b\n"
                    "ERROR: in state S :\n  several behaviors possible when b and c\n\n"
                    "ERROR: in state T :\n  behavior not defined when not a\n"
                    "ERROR: in state T :\n  several behaviors possible when a\n\n");
}

// A caller that takes the parser's reasons gets each one just before the
// parsing-error line of its transition; the report is otherwise the same.
TEST(DeterminismCheck, ParserReasonsReachTheCaller) {
  // Model 2 has no completeness check, and the one readable transition cannot clash with itself,
  // so only parsing errors appear.
  plx_tpen_fichier chart = chart_of_model(2);
  chart.ma_table_inputs().push_back(sig("a"));
  add_state(chart, "S");
  add_transition(chart, {.source = 0, .target = 0, .condition = "a or zz"});
  add_transition(chart, {.source = 0, .target = 0, .condition = ""});
  add_transition(chart, {.source = 0, .target = 0, .condition = "(a"});
  add_transition(chart, {.source = 0, .target = 0, .condition = "a"});
  const String plain = "PARSING ERROR about transition :a or zz\n"
                       "PARSING ERROR about transition :\n"
                       "PARSING ERROR about transition :(a\n";
  String report;
  // The sink appends each reason to the same string the check is writing, so the expected text
  // shows where each reason arrives: just before its transition's parsing-error line. The empty
  // condition yields no reason line.
  EXPECT_EQ(chart.test_determinisme(report, [&report](const String& why) { report += why + "\n"; }),
            0);
  EXPECT_EQ(report, "parsing error in expression: name \"zz\" not identificated ...\n"
                    "PARSING ERROR about expression: \"a or zz\"\n"
                    "PARSING ERROR about transition :a or zz\n"
                    "PARSING ERROR about transition :\n"
                    "PARSING ERROR about expression: \"(a\": bad parenthesing!\n"
                    "PARSING ERROR about transition :(a\n");
  // Without a sink the reasons go to the standard error stream, as in batch mode.
  const test_streams::stream_recorder err(std::cerr);
  // The report still holds the earlier run's text; ending equal to plain shows it was replaced.
  EXPECT_EQ(chart.test_determinisme(report), 0);
  EXPECT_EQ(err.text(), "parsing error in expression: name \"zz\" not identificated ...\n"
                        "PARSING ERROR about expression: \"a or zz\"\n"
                        "PARSING ERROR about expression: \"(a\": bad parenthesing!\n");
  EXPECT_EQ(report, plain);
}

// A condition over 60,000 signals: the diagrams and the prime search are as
// deep as the signals are many, and the check still gives its report.
TEST(DeterminismCheck, ConditionOverSixtyThousandSignals) {
  // Each of the 60,000 inputs is declared below, so the chain parses.
  const int n = 60000;
  String chain;
  String negations;
  // The chain names the signals from the last down to s0, the reverse of their declaration order.
  for (int i = n - 1; i >= 0; --i) {
    chain += "s";
    chain += std::to_string(i);
    if (i > 0) {
      chain += " or ";
    }
  }
  // Expected in declaration order, s0 first: the printed product follows the variable order, not
  // the order written in the condition.
  for (int i = 0; i < n; ++i) {
    negations += i == 0 ? "not s" : " and not s";
    negations += std::to_string(i);
  }
  // Model 2 skips completeness, so the lone transition is clean; model 0 finds it incomplete.
  for (int model : {2, 0}) {
    SCOPED_TRACE(model);
    plx_tpen_fichier chart = chart_of_model(model);
    for (int i = 0; i < n; ++i) {
      String name = "s";
      name += std::to_string(i);
      chart.ma_table_inputs().push_back(sig(name));
    }
    add_state(chart, "S");
    add_transition(chart, {.source = 0, .target = 0, .condition = chain});
    String report;
    if (model == 2) {
      EXPECT_EQ(chart.test_determinisme(report), 1);
      EXPECT_EQ(report, "");
    } else {
      // Incomplete: never defined when no signal is present.
      EXPECT_EQ(chart.test_determinisme(report), 0);
      // EXPECT_TRUE on the comparison keeps a failure from printing both strings, each hundreds of
      // thousands of characters long.
      EXPECT_TRUE(report == "ERROR: in state S :\n  behavior not defined when " + negations + "\n");
    }
  }
}

} // namespace
