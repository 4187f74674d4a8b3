// Configurations per second of the reachability proof, on generated charts of K
// automata side by side, each a ring of S states read through a few shared
// inputs, so that nearly every combination of states is reachable: S^K
// configurations. The counters give the configurations found, the instants run,
// the bytes of a packed configuration and the bytes the search kept per
// configuration beyond it.
#include <initializer_list>
#include <string_view>

#include <benchmark/benchmark.h>

#include "prove/prove.hpp"

namespace {

String cat(std::initializer_list<std::string_view> parts) {
  String text;
  for (const std::string_view p : parts) {
    text.append(p);
  }
  return text;
}

// Automaton a in state s moves on to s + 1 when the input i((a + s) mod n) is
// present (absent, for every other group of n automata), and back to its first
// state on `reset` (priority 1 before the move); it emits o when it wraps. So at
// most n + 1 inputs matter in a configuration.
plx_tpen_fichier ring_chart(int automata, int states, int inputs) {
  std::list<plx_declaration_variables> in = {plx_declaration_variables("pure", "reset")};
  for (int i = 0; i < inputs; ++i) {
    in.emplace_back("pure", cat({"i", std::to_string(i)}));
  }
  std::list<plx_declaration_variables> out = {plx_declaration_variables("pure", "o")};
  std::list<String> actions = {"o"};
  plx_tpen_fichier chart("rings", plx_tpen_fichier::model_light_esterel, {}, in, {}, out, {}, {},
                         {}, {}, {}, {}, actions);
  std::list<plx_tpen_etat> state_list;
  std::list<plx_tpen_transition> transitions;
  const std::list<double> none;
  const double zero = 0;
  const String empty;
  const String reset = "reset";
  for (int a = 0; a < automata; ++a) {
    const int first = a * states;
    for (int s = 0; s < states; ++s) {
      const String n = cat({"A", std::to_string(a), "S", std::to_string(s)});
      const std::list<int> acts;
      state_list.emplace_back(1, &n, static_cast<double>(s), static_cast<double>(a),
                              plx_run_instance(), &acts);
    }
    transitions.emplace_back(-1, first, 1, &none, &zero, &zero, 0, &empty, nullptr);
    for (int s = 0; s < states; ++s) {
      // Automata of the second group read their input negated, so that two that
      // read one input still drift apart.
      const String input =
          cat({(a / inputs) % 2 == 0 ? "" : "not ", "i", std::to_string((a + s) % inputs)});
      const std::list<int> wrap = {0};
      const std::list<int> nothing;
      transitions.emplace_back(first + s, first + (s + 1) % states, 0, &none, &zero, &zero, 2,
                               &input, s + 1 == states ? &wrap : &nothing);
      if (s > 0) {
        transitions.emplace_back(first + s, first, 1, &none, &zero, &zero, 1, &reset, nullptr);
      }
    }
  }
  chart.parse_etats(state_list);
  chart.parse_transitions(transitions);
  chart.raj_pre_post_transitions();
  chart.update_simple_connexite();
  return chart;
}

void BM_ProveRings(benchmark::State& state) {
  const int automata = static_cast<int>(state.range(0));
  const int states = static_cast<int>(state.range(1));
  const int inputs = static_cast<int>(state.range(2));
  const plx_tpen_fichier chart = ring_chart(automata, states, inputs);
  pellox::prove::prove_result r;
  for (auto _ : state) {
    r = pellox::prove::prove_chart(chart, "", {});
    if (r.status != pellox::prove::proven) {
      state.SkipWithError(r.message.c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(r.configurations));
  state.counters["configurations"] = static_cast<double>(r.configurations);
  state.counters["instants"] = static_cast<double>(r.instants);
  state.counters["packed_bytes"] = static_cast<double>(r.packed_bytes);
  state.counters["bytes_beyond_packed"] =
      static_cast<double>(r.memory_bytes) / static_cast<double>(r.configurations) -
      static_cast<double>(r.packed_bytes);
}
// {automata, states, inputs}: from 4^4 to 10^6 configurations; the time of one
// grows with the inputs that matter (2^(n + 1) instants per configuration).
BENCHMARK(BM_ProveRings)
    ->Args({4, 4, 4})
    ->Args({4, 8, 4})
    ->Args({6, 6, 4})
    ->Args({8, 4, 4})
    ->Args({6, 10, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
