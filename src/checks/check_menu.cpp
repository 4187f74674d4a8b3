#include "checks/check_menu.hpp"

namespace pellox {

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

std::vector<String> report_lines(const String& report) {
  std::vector<String> lines;
  String rest = report;
  do {
    lines.push_back(next_record(rest, '\n', rest));
  } while (!rest.empty());
  return lines;
}

} // namespace pellox
