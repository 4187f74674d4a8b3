// For random charts of every model (parallel automata, runs with renamings, normal
// terminations and nesting, strong and weak transitions, priorities, pres, locals,
// final states, conditions that make instants fail) and random traces, the
// compiled driver writes exactly what the engine writes, with the same status.
//
// The charts and the charts they run are written to a temporary folder, exported
// with export_c, and compiled together into one program. PELLOX_CODEGEN_CASES sets the
// number of charts (150 by default; thousands by hand), PELLOX_CODEGEN_SEED another
// set of them, PELLOX_CODEGEN_CC_FLAGS more compiler flags (the sanitizers).
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "codegen_support.hpp"
#include "test_chart.hpp"

namespace {

using test_chart::sig;

class chart_maker {
public:
  explicit chart_maker(unsigned seed) : gen_(seed) {}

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

  // A chart of module `module` whose states may run the charts `runs` (files
  // beside it, by name).
  plx_tpen_fichier chart(const String& module, const std::vector<String>& runs) {
    test_chart::declarations d;
    d.module = module;
    d.model = runs.empty() ? pick(0, 3) : pick(2, 3);
    const bool automaton = d.model <= plx_tpen_fichier::model_parallel;
    std::vector<String> names = {"a", "b", "c", "pa"};
    d.inputs = {sig("a"), sig("b"), sig("c")};
    d.outputs = {sig("o"), sig("p")};
    d.locals = {sig("l"), sig("m")};
    d.pres = {plx_declaration_pres("pa", "a"), plx_declaration_pres("pl", "l")};
    d.actions = {"o", "p", "l", "m", "o(3)", "say", "p(x y)"};
    names.insert(names.end(), {"a", "b", "c", "l", "m", "pl"});
    for (const String& run : runs) {
      d.runs.push_back(plx_declaration_progs(".", run, run, {sig("a"), sig("b"), sig("c")}, {},
                                             {sig("o"), sig("p")}));
    }
    plx_tpen_fichier chart(d.module, d.model, d.types, d.inputs, d.sensors, d.outputs, d.locals,
                           d.variables, d.runs, d.functions, d.constants, d.pres, d.actions);
    const int states = pick(2, 6);
    static const char* const renamings[] = {"", "", "b\\a", "l\\o", "m\\a,l\\p", "c\\b"};
    std::list<plx_tpen_etat> state_list;
    std::vector<bool> runs_chart;
    for (int s = 0; s < states; ++s) {
      std::list<int> acts;
      for (int k = pick(0, 2); k > 0; --k) {
        acts.push_back(pick(0, static_cast<int>(d.actions.size()) - 1));
      }
      const int run =
          !runs.empty() && pick(0, 2) == 0 ? pick(0, static_cast<int>(runs.size()) - 1) : -1;
      runs_chart.push_back(run >= 0);
      state_list.push_back(test_chart::state(pick(0, 7) == 0 ? 2 : 1, "S" + std::to_string(s),
                                             2.0 * s, 0, acts, run, renamings[pick(0, 5)]));
    }
    std::list<plx_tpen_transition> transitions;
    const int split = d.model == plx_tpen_fichier::model_basic || states < 4 ? states : states / 2;
    transitions.push_back(test_chart::transition(-1, 0, 1, {}, 0, 0, 0, "", initial_actions()));
    if (split < states) {
      transitions.push_back(
          test_chart::transition(-1, split, 1, {}, 0, 0, 0, "", initial_actions()));
    }
    // Each state reached from one before it in its automaton, then any transitions.
    const int count = pick(states, 3 * states);
    for (int t = 0; t < count + states; ++t) {
      const bool joins = t < states && t != 0 && t != split;
      const bool first = joins ? t < split : pick(0, 1) == 0 || split == states;
      const int low = first ? 0 : split;
      const int high = first ? split - 1 : states - 1;
      if (t < states && !joins) {
        continue;
      }
      const int source = joins ? pick(low, t - 1) : pick(low, high);
      const int target = joins ? t : pick(0, 8) == 0 ? -1 : pick(low, high);
      std::list<int> acts;
      for (int k = pick(0, 2); k > 0; --k) {
        acts.push_back(pick(0, static_cast<int>(d.actions.size()) - 1));
      }
      int kind = pick(0, 1);
      if (!automaton && runs_chart[static_cast<std::size_t>(source)] && pick(0, 1) == 0) {
        kind = plx_tpen_transition::kind_normal_termination;
      }
      const int priorities[] = {-1, 0, 0, 1, 2, 3};
      transitions.push_back(
          test_chart::transition(source, target, kind, {}, 0, 0, priorities[pick(0, 5)],
                                 pick(0, 9) == 0 ? "" : condition(names, 2), acts));
    }
    test_chart::finish(chart, state_list, transitions);
    return chart;
  }

  String trace(int instants) {
    String text;
    for (int i = 0; i < instants; ++i) {
      if (pick(0, 15) == 0) {
        text += "! reset;\n";
        continue;
      }
      for (const char* name : {"a", "b", "c"}) {
        if (pick(0, 1) == 0) {
          text += String(name) + (pick(0, 6) == 0 ? "(v 1) " : " ");
        }
      }
      text += pick(0, 10) == 0 ? "; % a comment\n" : ";\n";
    }
    // Now and then a trace the reader refuses.
    static const char* const refused[] = {"a a;\n", "x;\n", "b", "a(1;\n", "! reset b;\n"};
    if (pick(0, 19) == 0) {
      text += refused[pick(0, 4)];
    }
    return text;
  }

private:
  std::list<int> initial_actions() {
    std::list<int> acts;
    if (pick(0, 3) == 0) {
      acts.push_back(pick(0, 6));
    }
    return acts;
  }

  std::mt19937 gen_;
};

int cases() {
  const char* text = std::getenv("PELLOX_CODEGEN_CASES");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : 150;
}

TEST(CodegenEquivalence, RandomChartsAndTracesGiveTheEnginesOutputAndStatus) {
  temp_dir dir;
  const int total = cases();
  const char* seed = std::getenv("PELLOX_CODEGEN_SEED");
  chart_maker maker(seed != nullptr ? static_cast<unsigned>(std::atol(seed)) : 20261214u);
  struct compiled {
    int program = -1;
    plx_tpen_fichier chart;
    std::string file;
  };
  std::vector<compiled> charts;
  codegen_test::batch programs(dir.path());
  int refused = 0;
  for (int n = 0; n < total; ++n) {
    // Leaves, charts that run leaves, and charts that run those.
    std::vector<String> runs;
    const int level = maker.pick(0, 2);
    if (level >= 1) {
      const String leaf = "k" + std::to_string(n);
      ASSERT_TRUE(maker.chart(leaf, {}).put_plx(dir / (leaf + ".plx"), leaf));
      runs.push_back(leaf);
      if (level == 2) {
        const String mid = "j" + std::to_string(n);
        ASSERT_TRUE(maker.chart(mid, {leaf}).put_plx(dir / (mid + ".plx"), mid));
        runs.push_back(mid);
      }
    }
    compiled c;
    c.chart = maker.chart("m" + std::to_string(n), runs);
    c.file = dir / ("m" + std::to_string(n) + ".plx");
    const auto loaded = pellox::sim::reactor::load(c.chart, c.file);
    const pellox::codegen::c_export e = pellox::codegen::export_c(c.chart, c.file);
    if (!loaded) {
      // Refused by the engine: refused alike, nothing written.
      ++refused;
      EXPECT_FALSE(e.ok);
      EXPECT_EQ(e.message, loaded.message);
      EXPECT_FALSE(std::filesystem::exists(dir / ("m" + std::to_string(n) + ".c")));
      continue;
    }
    ASSERT_TRUE(e.ok) << e.message;
    c.program = programs.add(dir / ("m" + std::to_string(n)), "m" + std::to_string(n));
    charts.push_back(std::move(c));
  }
  // PELLOX_CODEGEN_CC_FLAGS: e.g. the sanitizers, for a run by hand.
  const char* flags = std::getenv("PELLOX_CODEGEN_CC_FLAGS");
  ASSERT_EQ(programs.build("gcc", std::string("-std=c99 -O0 ") + (flags != nullptr ? flags : "")),
            "");
  int statuses[4] = {0, 0, 0, 0};
  int several = 0;
  int cycles = 0;
  for (const compiled& c : charts) {
    const auto loaded = pellox::sim::reactor::load(c.chart, c.file);
    for (int t = 0; t < 4; ++t) {
      const std::string esi = maker.trace(maker.pick(1, 16));
      const codegen_test::run_result expected =
          codegen_test::engine_run(*loaded.engine, c.chart, esi);
      const codegen_test::run_result got = programs.run(c.program, esi);
      ASSERT_EQ(got, expected) << c.file << " on\n" << esi;
      ++statuses[expected.status];
      several += expected.out.find("% Error: several") != std::string::npos ? 1 : 0;
      cycles += expected.out.find("% Error: causality") != std::string::npos ? 1 : 0;
    }
  }
  // The cases cover what they claim to: instants that fail both ways, and runs.
  std::cout << charts.size() << " charts compiled, " << refused << " refused; traces ending "
            << statuses[0] << " well, " << several << " on several transitions, " << cycles
            << " on a causality cycle\n";
  EXPECT_GT(several, 0);
  EXPECT_GT(cycles, 0);
  EXPECT_GT(statuses[0], 0);
}

} // namespace
