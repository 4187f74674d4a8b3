// The reaction rules, one small chart each, run on short traces. Each expectation
// lists the instants as "outputs | configuration", worked out from the rules.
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
using test_chart::state_row;
using test_chart::transition_row;

constexpr int weak = plx_tpen_transition::kind_weak;
constexpr int strong = plx_tpen_transition::kind_strong;
constexpr int suspend = plx_tpen_transition::kind_suspend;
constexpr int termination = plx_tpen_transition::kind_normal_termination;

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

struct rule_case {
  const char* name;
  plx_tpen_fichier (*chart)();
  const char* trace;
  const char* expected;
};

// S (emits s) goes to T (emits t) strongly on a, weakly on b.
plx_tpen_fichier strong_and_weak() {
  declarations d;
  d.model = plx_tpen_fichier::model_synccharts;
  d.inputs = {sig("a"), sig("b")};
  d.outputs = {sig("s"), sig("t")};
  d.actions = {"s", "t"};
  return make_chart(d, {{"S", 0, 0, false, -1, "", {0}}, {"T", 4, 0, false, -1, "", {1}}},
                    {tr(-1, 0, strong), tr(0, 1, strong, 1, "a"), tr(0, 1, weak, 2, "b")});
}

// Priorities 2 and 1, a Default and a "No priority" transition from S.
plx_tpen_fichier priorities() {
  declarations d;
  d.model = plx_tpen_fichier::model_synccharts;
  d.inputs = {sig("a"), sig("b"), sig("c")};
  return make_chart(d, {{"S"}, {"A"}, {"B"}, {"C"}, {"D"}},
                    {tr(-1, 0, strong), tr(0, 1, strong, 2, "a"), tr(0, 2, strong, 1, "a and b"),
                     tr(0, 3, strong, -1, "1"), tr(0, 4, strong, 0, "c")});
}

// Two transitions of S on a and on b, without priorities.
plx_tpen_fichier overlapping() {
  declarations d;
  d.model = plx_tpen_fichier::model_synccharts;
  d.inputs = {sig("a"), sig("b")};
  return make_chart(d, {{"S"}, {"A"}, {"B"}},
                    {tr(-1, 0, strong), tr(0, 1, weak, 0, "a"), tr(0, 2, weak, 0, "b")});
}

// Two automata: X ends by a final transition on a (emitting x), Y enters the final
// state Z on b (Z emits z).
plx_tpen_fichier finals() {
  declarations d;
  d.model = plx_tpen_fichier::model_light_esterel;
  d.inputs = {sig("a"), sig("b")};
  d.outputs = {sig("x"), sig("z")};
  d.actions = {"x", "z"};
  return make_chart(d, {{"X"}, {"Y", 4}, {"Z", 6, 0, true, -1, "", {1}}},
                    {tr(-1, 0, strong), tr(0, -1, weak, 0, "a", {0}), tr(-1, 1, strong),
                     tr(1, 2, strong, 0, "b")});
}

// S goes to T when a was present in the instant before.
plx_tpen_fichier pres() {
  declarations d;
  d.model = plx_tpen_fichier::model_light_esterel;
  d.inputs = {sig("a")};
  d.pres = {plx_declaration_pres("pa", "a")};
  return make_chart(d, {{"S"}, {"T"}}, {tr(-1, 0, strong), tr(0, 1, strong, 0, "pa")});
}

// A emits the local l on x; B moves on l, emitting o; C moves on "not l".
plx_tpen_fichier locals() {
  declarations d;
  d.model = plx_tpen_fichier::model_light_esterel;
  d.inputs = {sig("x")};
  d.outputs = {sig("o")};
  d.locals = {sig("l")};
  d.actions = {"l", "o"};
  return make_chart(d, {{"A1"}, {"A2"}, {"B1", 4}, {"B2", 6}, {"C1", 8}, {"C2", 10}},
                    {tr(-1, 0, strong), tr(0, 1, strong, 0, "x", {0}), tr(-1, 2, strong),
                     tr(2, 3, strong, 0, "l", {1}), tr(-1, 4, strong),
                     tr(4, 5, strong, 0, "not l")});
}

// S emits l (and o) when l is absent: no status is consistent.
plx_tpen_fichier cycle() {
  declarations d;
  d.model = plx_tpen_fichier::model_light_esterel;
  d.outputs = {sig("o")};
  d.locals = {sig("l")};
  d.actions = {"l", "o"};
  return make_chart(d, {{"S"}, {"T"}}, {tr(-1, 0, strong), tr(0, 1, strong, 0, "not l", {0, 1})});
}

// S emits l when l is present: nothing makes l present first.
plx_tpen_fichier self_justified() {
  declarations d;
  d.model = plx_tpen_fichier::model_light_esterel;
  d.locals = {sig("l")};
  d.actions = {"l"};
  return make_chart(d, {{"S"}, {"T"}}, {tr(-1, 0, strong), tr(0, 1, strong, 0, "l", {0})});
}

// The state S reacts for sure (its only transition is weak), so its action l
// counts before its choice, which tests l.
plx_tpen_fichier state_action_first() {
  declarations d;
  d.model = plx_tpen_fichier::model_light_esterel;
  d.outputs = {sig("o")};
  d.locals = {sig("l")};
  d.actions = {"l", "o(1)", "say hello"};
  return make_chart(d, {{"S", 0, 0, false, -1, "", {0, 2}}, {"T"}},
                    {tr(-1, 0, strong), tr(0, 1, weak, 0, "l", {1})});
}

// Basic Automaton: the whole chart is one automaton, whatever its drawing; the
// transitions are all weak since the model does not store kinds.
plx_tpen_fichier basic() {
  declarations d;
  d.model = plx_tpen_fichier::model_basic;
  d.inputs = {sig("a")};
  d.outputs = {sig("s")};
  d.actions = {"s"};
  return make_chart(d, {{"S", 0, 0, false, -1, "", {0}}, {"T"}},
                    {tr(-1, 0, strong), tr(0, 1, strong, 0, "a"), tr(1, 1, strong, 0, "not a")});
}

const rule_case cases[] = {
    {"strong: the state does not act", strong_and_weak, "; a; ;", "s | S / t | T / t | T"},
    {"weak: the state acts, then leaves", strong_and_weak, "; b;", "s | S / s t | T"},
    {"nothing fires: the state acts", strong_and_weak, "; ;", "s | S / s | S"},
    {"priority 1 masks priority 2", priorities, "; a b; ! reset; ; a;",
     "| S / | B / ! reset; / | S / | A"},
    {"Default only when nothing else", priorities, "; ; ! reset; ; b;",
     "| S / | C / ! reset; / | S / | C"},
    {"no priority before numbered ones", priorities, "; a b c;", "| S / | D"},
    {"one of two may fire", overlapping, "; b;", "| S / | B"},
    {"several transitions can fire", overlapping, "; a b; a;",
     "| S / Error: several transitions can fire in state S: 1, 2"},
    {"final transition and final state", finals, "; a; b; a b;",
     "| X Y / x | - Y / z | - - / | - -"},
    {"final state at once", finals, "; a b;", "| X Y / x z | - -"},
    {"pre: the previous instant", pres, "; a; ;", "| S / | S / | T"},
    {"pre: present after the first instant", pres, "a; ;", "| S / | T"},
    {"a local seen by the other automata", locals, "; x;", "| A1 B1 C1 / o | A2 B2 C1"},
    {"a local absent when nothing emits it", locals, "; ;", "| A1 B1 C1 / | A1 B1 C2"},
    {"causality cycle under a negation", cycle, "; ;",
     "| S / Error: causality cycle: the statuses of o, l cannot be decided"},
    {"a local that only justifies itself", self_justified, "; ;",
     "| S / Error: causality cycle: the statuses of l cannot be decided"},
    {"a state's own actions count first", state_action_first, "; ;", "| S / o | T"},
    {"basic automaton: one automaton, weak", basic, "; a; ; a;", "s | S / s | T / | T / | T"},
};

class Rules : public testing::TestWithParam<rule_case> {};

TEST_P(Rules, Trace) {
  const rule_case& c = GetParam();
  EXPECT_EQ(outline(simulate(c.chart(), c.trace)), c.expected) << simulate(c.chart(), c.trace);
}

INSTANTIATE_TEST_SUITE_P(Each, Rules, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<rule_case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != 0; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

TEST(Rules, TheOutputTraceListsInputsOutputsStatesAndFiredTransitions) {
  EXPECT_EQ(simulate(strong_and_weak(), "; b a;"), "\n% Output: s\n% State: S\n% Fired: 0\n;\n"
                                                   "a b\n% Output: t\n% State: T\n% Fired: 1\n;\n");
}

} // namespace

namespace {

TEST(Rules, AFailedInstantNamesItsStateAndTransitionsAndChangesNothing) {
  const auto loaded = pellox::sim::reactor::load(overlapping(), "");
  ASSERT_TRUE(loaded) << loaded.message;
  pellox::sim::reactor& engine = *loaded.engine;
  engine.step({});
  const auto failed = engine.step({{0, std::nullopt}, {1, std::nullopt}});
  ASSERT_TRUE(failed.failed);
  EXPECT_EQ(failed.failure_states, (std::vector<pellox::sim::element_ref>{{0, 0}}));
  EXPECT_EQ(failed.failure_transitions, (std::vector<pellox::sim::element_ref>{{0, 1}, {0, 2}}));
  // Still in S: b alone goes to B.
  const auto next = engine.step({{1, std::nullopt}});
  ASSERT_FALSE(next.failed);
  EXPECT_EQ(next.configuration[0].name, "B");
  EXPECT_EQ(next.fired, (std::vector<pellox::sim::element_ref>{{0, 2}}));
}

TEST(Rules, TheReportListsLocalsAndEveryActionPerformed) {
  const auto loaded = pellox::sim::reactor::load(state_action_first(), "");
  ASSERT_TRUE(loaded) << loaded.message;
  loaded.engine->step({});
  const auto r = loaded.engine->step({});
  EXPECT_EQ(r.present_locals, (std::vector<int>{0}));
  EXPECT_EQ(r.present_outputs, (std::vector<int>{0}));
  // S's "l" and "say hello" (which emits nothing), then the transition's "o(1)".
  EXPECT_EQ(r.actions, (std::vector<pellox::sim::performed_action>{
                           {0, true, 0, 0}, {0, true, 0, 2}, {0, false, 1, 1}}));
}

} // namespace
