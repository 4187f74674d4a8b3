// On random charts without runs that the Determinism check passes, random traces
// never fail with "several transitions can fire": the check and the engine mask
// conditions by priority alike. The charts use weak and strong transitions only:
// without a child chart a normal-termination transition is never a candidate, so
// it would mask others in the check and not in the engine.
#include <random>

#include <gtest/gtest.h>

#include "sim_support.hpp"
#include "test_chart.hpp"

namespace {

using test_chart::declarations;
using test_chart::sig;

class generator {
public:
  explicit generator(unsigned seed) : gen_(seed) {}

  int pick(int low, int high) {
    return low + static_cast<int>(gen_() % static_cast<unsigned>(high - low + 1));
  }

  String condition(const std::vector<String>& names, int depth) {
    const int kind = depth == 0 ? pick(0, 3) : pick(0, 6);
    switch (kind) {
    case 0:
    case 1:
    case 2:
      return names[static_cast<std::size_t>(pick(0, static_cast<int>(names.size()) - 1))];
    case 3:
      return "not " + condition(names, 0);
    case 4:
      return "(" + condition(names, depth - 1) + " and " + condition(names, depth - 1) + ")";
    case 5:
      return "(" + condition(names, depth - 1) + " or " + condition(names, depth - 1) + ")";
    default:
      return "not (" + condition(names, depth - 1) + ")";
    }
  }

  plx_tpen_fichier chart() {
    declarations d;
    d.model = pick(0, 3);
    const bool automaton = d.model <= plx_tpen_fichier::model_parallel;
    std::vector<String> names = {"a", "b", "c"};
    d.inputs = {sig("a"), sig("b"), sig("c")};
    d.outputs = {sig("o")};
    d.actions = {"o"};
    if (!automaton) {
      d.locals = {sig("l"), sig("m")};
      d.actions.push_back("l");
      d.actions.push_back("m");
      names.push_back("l");
      names.push_back("m");
    }
    plx_tpen_fichier chart(d.module, d.model, d.types, d.inputs, d.sensors, d.outputs, d.locals,
                           d.variables, d.runs, d.functions, d.constants, d.pres, d.actions);
    const int states = pick(2, 6);
    std::list<plx_tpen_etat> state_list;
    for (int s = 0; s < states; ++s) {
      std::list<int> acts;
      if (pick(0, 2) == 0) {
        acts.push_back(pick(0, static_cast<int>(d.actions.size()) - 1));
      }
      state_list.push_back(
          test_chart::state(pick(0, 5) == 0 ? 2 : 1, "S" + std::to_string(s), 2.0 * s, 0, acts));
    }
    std::list<plx_tpen_transition> transitions;
    // Two automata for the models that have several: states below `split` and the rest.
    const int split = automaton || states < 4 ? states : states / 2;
    transitions.push_back(test_chart::transition(-1, 0, 1, {}, 0, 0, 0, ""));
    if (split < states) {
      transitions.push_back(test_chart::transition(-1, split, 1, {}, 0, 0, 0, ""));
    }
    const int count = pick(states, 3 * states);
    for (int t = 0; t < count; ++t) {
      const bool first = pick(0, 1) == 0 || split == states;
      const int low = first ? 0 : split;
      const int high = first ? split - 1 : states - 1;
      const int source = pick(low, high);
      const int target = pick(0, 8) == 0 ? -1 : pick(low, high);
      std::list<int> acts;
      if (pick(0, 1) == 0) {
        acts.push_back(pick(0, static_cast<int>(d.actions.size()) - 1));
      }
      const int priorities[] = {-1, 0, 1, 2, 3, 4};
      transitions.push_back(test_chart::transition(
          source, target, pick(0, 1), {}, 0, 0, priorities[pick(0, 5)], condition(names, 2), acts));
    }
    test_chart::finish(chart, state_list, transitions);
    return chart;
  }

  String trace(int instants) {
    String text;
    for (int i = 0; i < instants; ++i) {
      for (const char* name : {"a", "b", "c"}) {
        if (pick(0, 1) == 0) {
          text += String(name) + " ";
        }
      }
      text += ";\n";
    }
    return text;
  }

private:
  std::mt19937 gen_;
};

TEST(DeterminismProperty, ChartsTheCheckPassesNeverHaveSeveralTransitionsToFire) {
  generator g(20261214);
  int passed = 0;
  int caught = 0; // charts the check refuses that do fail: the traces reach conflicts
  for (int n = 0; n < 1500 && passed < 120; ++n) {
    const plx_tpen_fichier chart = g.chart();
    String report;
    if (chart.test_determinisme(report, [](const String&) {}) != 1) {
      if (caught < 5 && report.find("several behaviors") != String::npos &&
          sim_test::simulate(chart, g.trace(25)).find("several transitions can fire") !=
              String::npos) {
        ++caught;
      }
      continue;
    }
    const String eso = sim_test::simulate(chart, g.trace(25));
    if (eso.rfind("refused: ", 0) == 0) {
      // A part of the drawing without an initial transition: not a chart to run.
      EXPECT_NE(eso.find("initial transition"), String::npos) << eso;
      continue;
    }
    ++passed;
    ASSERT_EQ(eso.find("several transitions can fire"), String::npos) << "chart " << n << "\n"
                                                                      << eso;
  }
  EXPECT_GE(passed, 100);
  EXPECT_EQ(caught, 5);
}

} // namespace
