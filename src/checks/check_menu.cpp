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
