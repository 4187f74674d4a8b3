// A chart of `automata` automata of `per_automaton` states each (Light Esterel),
// whose conditions test 24 inputs and the locals emitted by the automata before:
// every instant is decided, and priorities keep each state deterministic. The
// C target's benchmarks compile it and run it against the engine.
#pragma once

#include <algorithm>
#include <list>
#include <random>
#include <string>

#include "model/plx_tpen_fichier.hpp"

namespace codegen_bench {

inline plx_tpen_fichier big_chart(int automata, int per_automaton) {
  constexpr int inputs = 24;
  constexpr int locals = 8;
  std::mt19937 gen(2000);
  const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  const auto numbered = [](const char* prefix, int k) {
    String text(prefix);
    text.append(std::to_string(k));
    return text;
  };
  std::list<plx_declaration_variables> in;
  std::list<plx_declaration_variables> loc;
  std::list<plx_declaration_variables> out = {plx_declaration_variables("pure", "o")};
  std::list<String> actions = {"o"};
  for (int i = 0; i < inputs; ++i) {
    in.emplace_back("pure", numbered("i", i));
  }
  for (int l = 0; l < locals; ++l) {
    loc.emplace_back("pure", numbered("l", l));
    actions.push_back(numbered("l", l));
  }
  plx_tpen_fichier chart("big", plx_tpen_fichier::model_light_esterel, {}, in, {}, out, loc, {}, {},
                         {}, {}, {}, actions);
  std::list<plx_tpen_etat> states;
  std::list<plx_tpen_transition> transitions;
  for (int a = 0; a < automata; ++a) {
    const auto name = [&](int k) {
      return k < inputs ? numbered("i", k) : numbered("l", k - inputs);
    };
    const int visible = inputs + std::min(a, locals);
    const auto literal = [&]() {
      String text(pick(3) == 0 ? "not " : "");
      text.append(name(pick(visible)));
      return text;
    };
    const int first = a * per_automaton;
    for (int s = 0; s < per_automaton; ++s) {
      String n = numbered("A", a);
      n.append(numbered("S", s));
      const std::list<int> acts = {pick(2) == 0 ? 0 : 1 + a % locals};
      states.emplace_back(1, &n, static_cast<double>(s), static_cast<double>(a), plx_run_instance(),
                          &acts);
    }
    const std::list<double> none;
    const double zero = 0;
    const String empty;
    transitions.emplace_back(-1, first, 1, &none, &zero, &zero, 0, &empty, nullptr);
    for (int s = 0; s < per_automaton; ++s) {
      // Each state reaches the next, so that every automaton is one connected part.
      for (int t = 0; t < 3; ++t) {
        String cond = literal();
        cond.append(pick(2) == 0 ? " and " : " or ");
        cond.append(literal());
        const std::list<int> acts = {a < locals ? 1 + a : 0};
        const int target = t == 0 ? first + (s + 1) % per_automaton : first + pick(per_automaton);
        transitions.emplace_back(first + s, target, pick(2), &none, &zero, &zero, t + 1, &cond,
                                 &acts);
      }
    }
  }
  chart.parse_etats(states);
  chart.parse_transitions(transitions);
  chart.raj_pre_post_transitions();
  chart.update_simple_connexite();
  return chart;
}

} // namespace codegen_bench
