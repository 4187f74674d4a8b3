// Charts that run other charts, read from files beside them, and the charts and
// traces that cannot be simulated, with their messages.
#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "sim_support.hpp"
#include "test_chart.hpp"

namespace {

using sim_test::outline;
using sim_test::simulate;
using test_chart::declarations;
using test_chart::make_chart;
using test_chart::sig;
using test_chart::transition_row;

// Short names for the transition kinds tr() takes. A termination transition waits for the chart
// that its source state runs to reach a final state, as the tests below show.
constexpr int weak = plx_tpen_transition::kind_weak;
constexpr int strong = plx_tpen_transition::kind_strong;
constexpr int termination = plx_tpen_transition::kind_normal_termination;

// Builds one transition row. A source of -1 makes the initial transition of an automaton, and a
// target of -1 goes to "the end", as the refusal messages below word it. actions holds indexes
// into the chart's declared actions.
transition_row tr(int source, int target, int kind, int priority = 0, const String& condition = "",
                  std::list<int> actions = {}) {
  transition_row t;
  t.source = source;
  t.target = target;
  t.kind = kind;
  t.priority = priority;
  t.condition = condition;
  t.actions = std::move(actions);
  return t;
}

// The child: W waits for done and enters the final state F, which emits fin.
plx_tpen_fichier child_chart() {
  declarations d;
  d.module = "child";
  d.model = plx_tpen_fichier::model_synccharts;
  d.inputs = {sig("done")};
  d.outputs = {sig("fin")};
  d.actions = {"fin"};
  // W is entered by the initial transition. F's true marks it final, and its {0} performs action
  // 0, fin, on entry, which is why fin shows in the instant that done arrives.
  return make_chart(d, {{"W"}, {"F", 2, 0, true, -1, "", {0}}},
                    {tr(-1, 0, strong), tr(0, 1, strong, 0, "done")});
}

// The parent: P runs the child (its input done bound to the parent's `done_name`)
// and leaves on its normal termination under `condition` to Q, which emits q; a
// strong transition on stop goes to R.
plx_tpen_fichier parent_chart(const String& folder, const String& renaming = "",
                              const String& condition = "") {
  declarations d;
  d.module = "parent";
  d.model = plx_tpen_fichier::model_synccharts;
  d.inputs = {sig("go"), sig("done"), sig("stop"), sig("end")};
  d.outputs = {sig("fin"), sig("q")};
  // The run looks for child.plx in `folder`, taken relative to the declaring chart's own folder.
  // It lists done as the child's input and fin as its output, the names that a renaming may bind
  // to other signals.
  d.runs = {plx_declaration_progs(folder, "child", "child", {sig("done")}, {}, {sig("fin")})};
  d.actions = {"q"};
  // P's fifth field 0 names run 0, the child, and its sixth field holds the renaming; Q runs
  // nothing (-1) and performs action 0, q.
  return make_chart(
      d, {{"P", 0, 0, false, 0, renaming}, {"Q", 4, 0, false, -1, "", {0}}, {"R"}},
      {tr(-1, 0, strong), tr(0, 1, termination, 2, condition), tr(0, 2, strong, 1, "stop")});
}

// Each test gets a fresh folder, with child.plx written in SetUp. It simulates the parent as if
// the parent were read from dir/parent.plx, so a run path such as "." resolves to that folder;
// parent.plx itself is never written.
class Runs : public testing::Test {
protected:
  // ASSERT in SetUp stops the test before its body when child.plx cannot be written.
  void SetUp() override { ASSERT_TRUE(child_chart().put_plx(dir / "child.plx", "child")); }
  std::string run(const plx_tpen_fichier& chart, const std::string& trace) {
    return simulate(chart, trace, dir / "parent.plx");
  }
  temp_dir dir;
};

// The instants are: none, go (which nothing here reads), done, none. done moves the child from W
// to F and emits fin, and in the same instant the termination leaves P for Q and emits q. q shows
// again in the fourth instant while Q stays active.
TEST_F(Runs, NormalTerminationFiresInTheInstantTheChildEnds) {
  EXPECT_EQ(outline(run(parent_chart("."), "; go; done; ;")),
            "| P{W} / | P{W} / fin q | Q / q | Q");
}

// With the condition go, the termination cannot fire on done. The child ends (P{-}, no child state
// active) and P stays until go arrives in the fourth instant.
TEST_F(Runs, NormalTerminationWaitsForItsConditionOnceTheChildHasEnded) {
  EXPECT_EQ(outline(run(parent_chart(".", "", "go"), "; done; ; go;")),
            "| P{W} / fin | P{-} / | P{-} / q | Q");
}

TEST_F(Runs, AStrongTransitionLeavesTheChildWithoutItsReaction) {
  // stop has priority 1 over the termination: the child's fin is not emitted.
  EXPECT_EQ(outline(run(parent_chart("."), "; done stop;")), "| P{W} / | R");
}

// The renaming "end\done" is written parent signal, then child signal. The parent's done no longer
// reaches the child, so only end in the third instant ends it.
TEST_F(Runs, TheRenamingBindsTheChildsInputToAnotherSignal) {
  EXPECT_EQ(outline(run(parent_chart(".", "end\\done"), "; done; end;")),
            "| P{W} / | P{W} / fin q | Q");
}

TEST_F(Runs, ARelativeRunPathIsTakenFromTheFolderOfTheDeclaringChart) {
  // The test runs elsewhere: only the chart's own folder can find child.plx.
  std::filesystem::create_directory(dir.path() / "lib");
  // child.plx now exists only under dir/lib, so the relative "lib" works only when it is resolved
  // against the parent's folder; the next check gives the same folder as an absolute path.
  std::filesystem::rename(dir / "child.plx", dir / "lib/child.plx");
  EXPECT_EQ(outline(run(parent_chart("lib"), "; done;")), "| P{W} / fin q | Q");
  EXPECT_EQ(outline(run(parent_chart(dir / "lib"), "; done;")), "| P{W} / fin q | Q");
}

// Loads the engine directly to read the report per instance: instance 0 is the parent, and
// instance 1 is the child that it runs from state 0, P. An element_ref pairs an instance with a
// transition index.
TEST_F(Runs, TheReportNamesTheChildsTransitionsAndActionsWithItsInstance) {
  const auto loaded = pellox::sim::reactor::load(parent_chart("."), dir / "parent.plx");
  ASSERT_TRUE(loaded) << loaded.message;
  pellox::sim::reactor& engine = *loaded.engine;
  ASSERT_EQ(engine.instance_count(), 2);
  EXPECT_EQ(engine.parent_instance(1), 0);
  EXPECT_EQ(engine.parent_state(1), 0);
  EXPECT_EQ(engine.chart(1).mon_nom_module(), "child");
  // The first instant fires both initial transitions, the parent's before the child's.
  const auto first = engine.step({});
  EXPECT_EQ(first.fired, (std::vector<pellox::sim::element_ref>{{0, 0}, {1, 0}}));
  // The snapshot taken between the two instants lets restore() replay the second instant from the
  // same configuration.
  const pellox::sim::reactor_snapshot before = engine.snapshot();
  // Input 1 of the parent is done (the inputs are go, done, stop, end); nullopt gives it no value.
  const auto second = engine.step({{1, std::nullopt}}); // done
  // The child's W to F fires before the parent's termination, which it enables.
  EXPECT_EQ(second.fired, (std::vector<pellox::sim::element_ref>{{1, 1}, {0, 1}}));
  EXPECT_EQ(second.actions, (std::vector<pellox::sim::performed_action>{
                                {1, true, 1, 0}, // F entered: fin
                                {0, true, 1, 0}, // Q entered: q
                            }));
  // Output indexes 0 and 1 are fin and q, in the parent's declaration order.
  EXPECT_EQ(second.present_outputs, (std::vector<int>{0, 1}));
  EXPECT_EQ(pellox::sim::configuration_text(second.configuration[0]), "Q");
  // Back one instant: the same input gives the same instant again.
  engine.restore(before);
  const auto again = engine.step({{1, std::nullopt}});
  EXPECT_EQ(again.fired, second.fired);
  EXPECT_EQ(pellox::sim::configuration_text(again.configuration[0]), "Q");
}

// Each refusal names the parent file, the run's index and name and the child's path, then the
// reason.
TEST_F(Runs, RefusedRuns) {
  const String parent = "\"" + dir / "parent.plx" + "\": the run 0 \"child\" ";
  const String child = "(\"" + dir / "child.plx" + "\")";
  // A run folder that does not exist gives the read failure, with the path that was tried.
  EXPECT_EQ(run(parent_chart("nowhere"), ";"), "refused: " + parent + "(\"" +
                                                   dir / "nowhere/child.plx" +
                                                   "\") cannot be read: FILE NOT FOUND !");
  // A child input may be bound to any input, local or output of the parent; "nothing" is none of
  // them.
  EXPECT_EQ(run(parent_chart(".", "nothing\\done"), ";"),
            "refused: " + parent + child +
                " binds its input \"done\" to \"nothing\", which is not an input, local or "
                "output of the chart");
  // A child output may be bound only to a local or output, and go is a parent input.
  EXPECT_EQ(run(parent_chart(".", "go\\fin"), ";"),
            "refused: " + parent + child +
                " binds its output \"fin\" to \"go\", which is not a local or output of the "
                "chart");
  // A chart that runs itself.
  ASSERT_TRUE(parent_chart(".").put_plx(dir / "child.plx", "parent"));
  EXPECT_EQ(run(parent_chart("."), ";"),
            "refused: \"" + dir / "child.plx" + "\": the run 0 \"child\" " + child +
                " runs a chart that runs it: a chart cannot run itself");
}

// A one-state chart of the model with the transitions given.
plx_tpen_fichier small(int model, std::vector<transition_row> transitions,
                       std::vector<test_chart::state_row> states = {{"S"}, {"T", 2}}) {
  declarations d;
  d.model = model;
  d.inputs = {sig("a")};
  d.outputs = {sig("o")};
  return make_chart(d, states, transitions);
}

TEST(RefusedCharts, EachWithItsMessage) {
  const int sc = plx_tpen_fichier::model_synccharts;
  struct refused {
    plx_tpen_fichier chart;
    std::string message;
  };
  // Each case breaks one rule. Transitions are numbered by their place in the list, so the initial
  // one is 0.
  const std::vector<refused> cases = {
      {small(-1, {tr(-1, 0, strong)}),
       "the chart \"M\": a chart without model cannot be simulated"},
      {small(7, {tr(-1, 0, strong)}),
       "the chart \"M\": a chart of the model 7 cannot be simulated"},
      {small(sc, {tr(-1, 0, strong), tr(0, 1, plx_tpen_transition::kind_suspend, 0, "a")}),
       "the chart \"M\": the transition 1 from S to T with the condition \"a\" is a suspend "
       "transition, which cannot be simulated (nor exported to LE)"},
      {small(sc, {tr(-1, 0, strong), tr(0, 1, 5, 0, "a")}),
       "the chart \"M\": the transition 1 from S to T with the condition \"a\" has the kind 5, "
       "which cannot be simulated"},
      {small(sc, {tr(-1, 0, strong), tr(0, 1, weak, 0, "a and o")}),
       "the chart \"M\": the transition 1 from S to T with the condition \"a and o\" cannot be "
       "read: parsing error in expression: name \"o\" not identificated ..."},
      {small(sc, {tr(-1, 0, strong), tr(0, 1, weak, 0, "a"), tr(0, -1, weak, 0, "(a")}),
       "the chart \"M\": the transition 2 from S to the end with the condition \"(a\" cannot be "
       "read: PARSING ERROR about expression: \"(a\": bad parenthesing!"},
      {small(sc, {tr(0, 1, weak, 0, "a")}),
       "the chart \"M\": the automaton of the states S, T has no initial transition"},
      {small(sc, {tr(-1, 0, strong), tr(-1, 1, strong), tr(0, 1, weak)}),
       "the chart \"M\": the automaton of the states S, T has more than one initial transition "
       "(0, 1)"},
  };
  // No file is given, so each message names only the chart.
  for (const refused& c : cases) {
    EXPECT_EQ(simulate(c.chart, ";"), "refused: " + c.message);
  }
}

TEST(RefusedCharts, APriorityPrefixIsAConditionThatNeverFires) {
  const plx_tpen_fichier chart =
      small(plx_tpen_fichier::model_synccharts, {tr(-1, 0, strong), tr(0, 1, weak, 0, "<2> a")});
  // "<2> a" is read as a whole condition, which a present a does not satisfy, so S is kept.
  EXPECT_EQ(outline(simulate(chart, "; a;")), "| S / | S");
}

TEST(RefusedTraces, EachWithItsLineAndText) {
  const plx_tpen_fichier chart =
      small(plx_tpen_fichier::model_synccharts, {tr(-1, 0, strong), tr(0, 1, weak, 0, "a")});
  const std::vector<std::pair<std::string, std::string>> cases = {
      {";\nb;", "line 2: \"b\" is not an input of the chart"},
      {"a\t% comment\n a;", "line 2: \"a\" is given twice in one instant"},
      {"; a", "line 1: \"a\" follows the last ';': end every instant with ';'"},
      {";\n\na(1)\n", "line 3: \"a(1)\" follows the last ';': end every instant with ';'"},
      {"! stop;", "line 1: \"! stop;\" is not a command: the only command is \"! reset;\""},
      {"!reset", "line 1: \"!reset\" is not a command: the only command is \"! reset;\""},
      {"a ! reset;", "line 1: \"! reset;\": \"! reset;\" stands alone between two ';'"},
      {"a(1;", "line 1: \"a(1\": a value ends with its matching ')' on the same line, before any "
               "';'"},
      {"a(1\n);", "line 1: \"a(1\": a value ends with its matching ')' on the same line, before "
                  "any ';'"},
      {"a(1)b;", "line 1: \"a(1)b\": a value is followed by white space or ';'"},
      {"(1);", "line 1: \"(1);\": a value in parentheses follows a signal name"},
  };
  // Streaming the trace names the failing case.
  for (const auto& [trace, message] : cases) {
    EXPECT_EQ(simulate(chart, trace), "refused: " + message) << trace;
  }
}

TEST(Traces, CommentsBlanksValuesAndResets) {
  const plx_tpen_fichier chart =
      small(plx_tpen_fichier::model_synccharts, {tr(-1, 0, strong), tr(0, 1, weak, 0, "a")});
  // The trace mixes a leading comment, CRLF, a tab, a value with nested parentheses and a comment
  // right after it, and a reset written with a tab and a space before ';'. Each instant is echoed
  // (blank for no inputs, the value as typed) with its Output, State and Fired lines. The reset is
  // written as "! reset;", and the next instant fires initial transition 0 again; the final "%
  // end" with no ';' is not refused.
  EXPECT_EQ(simulate(chart, "% start\n;\r\n\ta(f(x) y)%v\n;!\treset ;\n;% end"),
            "\n% Output:\n% State: S\n% Fired: 0\n;\n"
            "a(f(x) y)\n% Output:\n% State: T\n% Fired: 1\n;\n"
            "! reset;\n"
            "\n% Output:\n% State: S\n% Fired: 0\n;\n");
  // An empty trace has no instants and gives empty output, not a refusal.
  EXPECT_EQ(simulate(chart, ""), "");
}

} // namespace
