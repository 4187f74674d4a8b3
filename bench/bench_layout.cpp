// Arranging a chart with Graphviz: 200 states well under 0.2 s, 2,000 states
// under 3 s, in one automaton or in many side by side. The peak memory of the
// process is reported after repeated arrangements: it stays where the first
// one left it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <list>
#include <string>

#include "layout/chart_layout.hpp"
#include "model/plx_tpen_fichier.hpp"

namespace {

// An automaton of rows × columns states, each joined to its right and lower
// neighbours, the last one back to the first, a loop every fifth state, an initial transition into
// the first state, a final transition from every seventh; labels with conditions and actions, all
// at the origin (a chart to be arranged). Copies of it side by side when `automata` > 1.
plx_tpen_fichier chart_of(int rows, int columns, int automata) {
  std::list<String> actions = {"open", "close", "ring"};
  plx_tpen_fichier chart("big", plx_tpen_fichier::model_light_esterel, {"boolean"}, {}, {}, {}, {},
                         {}, {}, {}, {}, {}, actions);
  std::list<plx_tpen_etat> state_list;
  std::list<plx_tpen_transition> transitions;
  int kind = 0;
  const auto add = [&](int from, int to, const String& condition) {
    const std::list<double> points;
    const std::list<int> acts = {kind % 3};
    const double zero = 0;
    transitions.emplace_back(from, to, kind % 4, &points, &zero, &zero, kind % 3, &condition,
                             &acts);
    ++kind;
  };
  const int per = rows * columns;
  for (int a = 0; a < automata; ++a) {
    const int first = a * per;
    for (int i = 0; i < per; ++i) {
      const String name = "state" + std::to_string(first + i);
      const std::list<int> acts = {i % 3};
      const double zero = 0;
      state_list.emplace_back(plx_tpen_etat::kind_normal, &name, &zero, &zero, nullptr, &acts);
    }
    add(-1, first, "");
    // Back to the start from the last state.
    add(first + per - 1, first, "reset");
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const int s = first + r * columns + c;
        if (c + 1 < columns) {
          add(s, s + 1, "a and not b");
        }
        if (r + 1 < rows) {
          add(s, s + columns, "c");
        }
        if (s % 5 == 0) {
          add(s, s, "not a");
        }
        if (s % 7 == 6) {
          add(s, -1, "done");
        }
      }
    }
  }
  chart.parse_etats(state_list);
  chart.parse_transitions(transitions);
  chart.raj_pre_post_transitions();
  chart.update_simple_connexite();
  return chart;
}

long peak_kilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void arrange(benchmark::State& state) {
  const plx_tpen_fichier chart =
      chart_of(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int>(state.range(2)));
  for (auto _ : state) {
    plx_tpen_fichier arranged;
    String why;
    if (!pellox::layout::arrange(chart, {}, arranged, why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    benchmark::DoNotOptimize(arranged);
  }
  state.counters["states"] = chart.nbr_etats();
  state.counters["transitions"] = chart.nbr_transitions();
  state.counters["peak_MB"] = static_cast<double>(peak_kilobytes()) / 1024;
}

} // namespace

// {rows, columns, automata}
BENCHMARK(arrange)
    ->Args({10, 20, 1})
    ->Args({2, 10, 10})
    ->Args({40, 50, 1})
    ->Args({5, 10, 40})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
