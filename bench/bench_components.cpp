// Recomputing the connected components of a SyncCharts chart must grow linearly
// with the number of states and transitions: charts of 1k, 10k and 100k states
// with about two transitions per state.
#include <list>

#include <benchmark/benchmark.h>

#include "model/plx_tpen_fichier.hpp"

namespace {

// A chart of `states` states: a chain through all of them, plus one transition
// from every state to a state drawn from a fixed pseudo-random sequence, and a
// few initial transitions. Built in one go, as the chart file reader does.
plx_tpen_fichier make_chart(int states) {
  plx_tpen_fichier c;
  c.def_modele(plx_tpen_fichier::model_synccharts);
  c.parse_etats(std::list<plx_tpen_etat>(states));
  std::list<plx_tpen_transition> transitions;
  unsigned seed = 1;
  for (int s = 0; s < states; ++s) {
    // Cut the chain every 1000 states so that there are several components.
    if ((s + 1) % 1000 != 0 && s + 1 < states) {
      transitions.emplace_back(s, s + 1, 1, std::list<double>{}, 0, 0);
    }
    seed = seed * 1103515245u + 12345u;
    const int other = static_cast<int>((seed >> 8) % static_cast<unsigned>(states));
    // Stay within the same block of 1000 so the cuts still separate components.
    const int target = s - s % 1000 + other % 1000;
    if (target < states) {
      transitions.emplace_back(target, s, 1, std::list<double>{}, 0, 0);
    }
    if (s % 1000 == 0) {
      transitions.emplace_back(-1, s, 1, std::list<double>{}, 0, 0);
    }
  }
  c.parse_transitions(transitions);
  c.raj_pre_post_transitions();
  return c;
}

void BM_update_simple_connexite(benchmark::State& state) {
  plx_tpen_fichier c = make_chart(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    c.update_simple_connexite();
    benchmark::DoNotOptimize(c.mes_composantes().data());
  }
  state.counters["transitions"] = c.nbr_transitions();
  state.counters["components"] = static_cast<double>(c.mes_composantes().size());
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_update_simple_connexite)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
