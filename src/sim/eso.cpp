/*
 * Writes ESO output traces. Each successful instant becomes one block: its root inputs on one
 * line, then lines starting with '%' for the outputs present, each root automaton's configuration
 * and the root chart's fired transitions. Because those extra lines are comments, the block still
 * reads back as an input trace. Resets and errors are written as single lines.
 */
#include "sim/eso.hpp"

#include <algorithm>

namespace pellox::sim {

String configuration_text(const automaton_configuration& c) {
  String text = c.name;
  // Braces enclose the configurations of the chart a state runs, and appear only when there is
  // both a state and a run instance.
  if (c.state >= 0 && c.child_instance >= 0) {
    text += "{";
    for (std::size_t i = 0; i < c.child.size(); ++i) {
      if (i != 0) {
        text += ' ';
      }
      text += configuration_text(c.child[i]);
    }
    text += "}";
  }
  return text;
}

void write_eso_instant(std::ostream& out, const reactor& engine, const instant_report& report) {
  const plx_tpen_fichier& chart = engine.chart(0);
  const auto& inputs = chart.ma_table_inputs();
  String line;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // An input given twice is written once, with the value of its first occurrence.
    const auto given =
        std::find_if(report.inputs.begin(), report.inputs.end(),
                     [&](const present_input& p) { return p.input == static_cast<int>(i); });
    if (given == report.inputs.end()) {
      continue;
    }
    line += (line.empty() ? "" : " ") + inputs[i].nom();
    if (given->value) {
      line += "(" + *given->value + ")";
    }
  }
  String text = line + "\n% Output:";
  for (const int o : report.present_outputs) {
    text += " " + chart.ma_table_outputs()[static_cast<std::size_t>(o)].nom();
  }
  text += "\n% State:";
  for (const automaton_configuration& c : report.configuration) {
    text += ' ';
    text += configuration_text(c);
  }
  text += "\n% Fired:";
  std::vector<int> fired;
  for (const element_ref& t : report.fired) {
    // Transitions of run charts are left out, so only instance 0's transitions are listed, in
    // ascending order.
    if (t.instance == 0) {
      fired.push_back(t.id);
    }
  }
  std::sort(fired.begin(), fired.end());
  for (const int t : fired) {
    text += ' ';
    text += std::to_string(t);
  }
  text += "\n;\n";
  out << text;
}

void write_eso_reset(std::ostream& out) {
  out << "! reset;\n";
}

void write_eso_error(std::ostream& out, const String& failure) {
  out << "% Error: " << failure << "\n";
}

} // namespace pellox::sim
