// The "IO Run" check: the interface each run declaration remembers against the
// inputs and outputs its chart file declares today.

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

#include "chartfile/reader.hpp"
#include "chartfile/run_path.hpp"
#include "model/plx_tpen_fichier.hpp"

namespace {

bool same_signal(const plx_declaration_variables& a, const plx_declaration_variables& b) {
  return a.nom() == b.nom() && a.typev() == b.typev();
}

template <typename Container>
bool has_signal(const Container& signals, const plx_declaration_variables& wanted) {
  return std::any_of(signals.begin(), signals.end(),
                     [&](const plx_declaration_variables& s) { return same_signal(s, wanted); });
}

String signal_head(const char* prefix, const plx_declaration_variables& s) {
  return prefix + s.nom() + "\" with type \"" + s.typev() + "\"";
}

// Compares one direction of the interface (inputs or outputs): `declared` is
// what the run declaration remembers, `actual` what its chart file declares.
// Order does not matter; a name with another type is reported on both sides.
int compare_signals(const char* prefix, const std::list<plx_declaration_variables>& declared,
                    const std::vector<plx_declaration_variables>& actual, const String& file,
                    String& report) {
  int result = 1;
  if (!actual.empty()) {
    for (const auto& d : declared) {
      if (!has_signal(actual, d)) {
        report +=
            signal_head(prefix, d) + "\n is not defined as such in file:\n\"" + file + "\"\n\n";
        result = 0;
      }
    }
    for (const auto& r : actual) {
      if (!has_signal(declared, r)) {
        report += signal_head(prefix, r) + "\n is defined only in file:\n\"" + file + "\":\n\n";
        result = 0;
      }
    }
  } else if (!declared.empty()) {
    for (const auto& d : declared) {
      report += signal_head(prefix, d) + "\n is not defined in file:\n\"" + file + "\"\n\n";
    }
    result = 0;
  }
  return result;
}

} // namespace

int plx_tpen_fichier::test_external_progs_io(String& report) const {
  const plx_read_options terminal = plx_read_options_terminal();
  return test_external_progs_io(report, terminal.progress, terminal.messages);
}

int plx_tpen_fichier::test_external_progs_io(String& report, const plx_warning_sink& progress,
                                             const plx_warning_sink& messages) const {
  plx_read_options reading;
  reading.progress = progress;
  reading.messages = messages;
  // The runs' charts draw their states' names from a generator of their own, so
  // that checking never changes the names this chart or the next one gets.
  reading.names = std::make_shared<plx_name_generator>();
  report = "";
  if (mon_modele() == model_none) {
    report = "Automaton Model undefined ...";
    return 0;
  }
  int result = 1;
  for (const auto& run : ma_table_progs_externes()) {
    const String file = run_chart_path(chart_file(), run);
    // The run's chart is only looked at; it never touches this chart.
    const std::unique_ptr<plx_tpen_fichier> loaded = parse(file, reading);
    if (loaded == nullptr) {
      report += "used file \"" + file + "\"\nto define \"" + run.nom_module() +
                "\" run\nnot found or unreadable...\n\n";
      result = 0;
      continue;
    }
    if (compare_signals("Input: \"", run.my_inputs_list(), loaded->ma_table_inputs(), file,
                        report) == 0) {
      result = 0;
    }
    if (compare_signals("Output: \"", run.my_outputs_list(), loaded->ma_table_outputs(), file,
                        report) == 0) {
      result = 0;
    }
  }
  if (result == 0) {
    report += "You have to probably update the IO/Run section ...";
  }
  return result;
}
