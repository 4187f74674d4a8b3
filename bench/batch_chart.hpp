// The chart batch mode is measured on, in the reader's and the whole process's
// benchmarks: a 40,000-state chart makes a file of about 5.9 MB.
#pragma once

#include <list>
#include <sstream>
#include <string>

#include "chartfile/writer.hpp"
#include "model/plx_tpen_fichier.hpp"

namespace bench_chart {

// A chart of `states` states in blocks of 100 connected ones, with declarations,
// action texts, state names and runs, and about two transitions per state with
// points, conditions and actions.
inline plx_tpen_fichier batch_chart(int states) {
  std::list<plx_declaration_variables> inputs;
  std::list<plx_declaration_variables> outputs;
  for (int i = 0; i < 20; ++i) {
    const String number = std::to_string(i);
    inputs.emplace_back("boolean", String("in") += number);
    outputs.emplace_back("integer", String("out") += number);
  }
  std::list<String> actions;
  for (int i = 0; i < 50; ++i) {
    String text = "emit out";
    text += std::to_string(i % 20);
    text += "(";
    text += std::to_string(i);
    text += ")";
    actions.push_back(text);
  }
  const std::list<plx_declaration_progs> runs{
      plx_declaration_progs("../lib", "counter", "COUNTER", inputs, {}, outputs)};
  plx_tpen_fichier c("bench", plx_tpen_fichier::model_synccharts, {"boolean", "integer"}, inputs,
                     {}, outputs, {}, {}, runs, {}, {}, {}, actions);
  std::list<plx_tpen_etat> state_list;
  for (int s = 0; s < states; ++s) {
    String name = "S";
    name += std::to_string(s);
    const double x = (s % 100) * 3.25;
    const double y = (s / 100) * 2.5;
    const plx_run_instance run(s % 7 == 0 ? 0 : -1, s % 7 == 0 ? "in0\\in1" : "");
    const std::list<int> ids{s % 50, (s * 7) % 50};
    state_list.emplace_back(plx_tpen_etat::kind_normal, &name, &x, &y, &run, &ids);
  }
  c.parse_etats(state_list);
  std::list<plx_tpen_transition> transitions;
  for (int s = 0; s < states; ++s) {
    const std::list<double> points{s * 0.5, 1.125, s * 0.5 + 1, 2.75};
    const double lx = s * 0.25;
    const double ly = -1.5;
    const String condition =
        "in" + std::to_string(s % 20) + " and not in" + std::to_string((s + 3) % 20);
    const std::list<int> ids{(s * 3) % 50};
    if (s % 100 != 99 && s + 1 < states) {
      transitions.emplace_back(s, s + 1, 1, &points, &lx, &ly, 1, &condition, &ids);
    }
    const int back = s - s % 100;
    transitions.emplace_back(s, back, 0, &points, &lx, &ly, 2, &condition, &ids);
  }
  c.parse_transitions(transitions);
  c.raj_pre_post_transitions();
  c.update_simple_connexite();
  return c;
}

// The chart file's text.
inline std::string batch_chart_text(int states) {
  std::ostringstream out;
  plx_write_chart(out, batch_chart(states), "bench");
  return out.str();
}

} // namespace bench_chart
