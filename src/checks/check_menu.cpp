#include "checks/check_menu.hpp"

#include "bdd/bdd.hpp"

namespace pellox {

namespace {

// A priority belongs to the transition's priority, not to its condition text.
bool has_priority_prefix(const String& condition) {
  const String text = cancel_begin_end_spaces(condition);
  return !text.empty() && text[0] == '<';
}

} // namespace

String unreadable_condition(const plx_tpen_fichier& chart, const String& condition) {
  if (has_priority_prefix(condition)) {
    return "a priority written in the condition is never taken: choose it with the priority "
           "button";
  }
  bddpp_manager manager;
  for (const auto* table : {&chart.ma_table_inputs(), &chart.ma_table_locals()}) {
    for (const plx_declaration_variables& signal : *table) {
      manager.New_var_last(signal.nom());
    }
  }
  for (const plx_declaration_pres& pre : chart.ma_table_pres()) {
    manager.New_var_last(pre.prename());
  }
  String reasons;
  int err = 1;
  manager.Parse_expression(condition, &err, [&reasons](const String& line) {
    reasons += (reasons.empty() ? "" : "\n") + line;
  });
  if (err != 0) {
    return reasons.empty() ? String("the condition cannot be read") : reasons;
  }
  return "";
}

String prefixed_conditions_report(const plx_tpen_fichier& chart) {
  String report;
  for (const plx_tpen_transition& transition : chart.ma_table_transitions()) {
    if (has_priority_prefix(transition.ma_receptivite())) {
      report += "NEVER FIRES: the condition \"" + transition.ma_receptivite() +
                "\" holds a priority prefix\n";
    }
  }
  return report;
}

std::vector<chart_check> checks_for_model(int model) {
  std::vector<chart_check> checks = {
      {"IO and other signals",
       &plx_tpen_fichier::test_exclusion_ES_et_coherence_type_definition_pre},
      {"Determinism", &plx_tpen_fichier::test_determinisme},
  };
  if (model != plx_tpen_fichier::model_basic && model != plx_tpen_fichier::model_parallel) {
    checks.push_back({"IO Run", &plx_tpen_fichier::test_external_progs_io});
  }
  return checks;
}

String name_parsing_errors(const plx_tpen_fichier& chart, const String& report) {
  static const String prefix = "PARSING ERROR about transition ";
  const auto state_name = [&chart](int state) {
    return state >= 0 && state < chart.nbr_etats() ? chart.ma_table_etats()[state].mon_nom()
                                                   : String("(nowhere)");
  };
  // The check reports a condition it cannot read state by state, in the order of
  // the transition table within a state; a text gives the same parse every time,
  // so the lines are met in that order, each for the next transition whose text
  // it holds.
  String named;
  String::size_type done = 0;
  for (int state = 0; state < chart.nbr_etats(); ++state) {
    for (const plx_tpen_transition& transition : chart.ma_table_transitions()) {
      if (transition.mon_ident_etat_amont() != state) {
        continue;
      }
      const String line = prefix + ":" + transition.ma_receptivite() + "\n";
      String::size_type at = report.find(line, done);
      while (at != String::npos && at != 0 && report[at - 1] != '\n') {
        at = report.find(line, at + 1);
      }
      if (at == String::npos) {
        continue;
      }
      named += report.substr(done, at - done) + prefix + state_name(state) + " \u2192 " +
               state_name(transition.mon_ident_etat_aval()) + " :" + transition.ma_receptivite() +
               "\n";
      done = at + line.size();
    }
  }
  return named + report.substr(done);
}

std::vector<String> report_lines(const String& report) {
  // Cut in place: a report of a large chart has hundreds of thousands of lines,
  // and copying the rest at every line made this quadratic.
  std::vector<String> lines;
  String::size_type start = 0;
  do {
    const String::size_type end = report.find('\n', start);
    if (end == String::npos) {
      lines.push_back(report.substr(start));
      break;
    }
    lines.push_back(report.substr(start, end - start));
    start = end + 1;
  } while (start < report.size());
  return lines;
}

} // namespace pellox
