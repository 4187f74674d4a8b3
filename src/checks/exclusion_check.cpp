// The "IO and other signals" check: names declared under two signal roles, and
// pre values whose signal or initial constant do not fit together.

#include <vector>

#include "model/plx_tpen_fichier.hpp"

namespace {

// A role as the exclusion half sees it: the names of its records, in table order.
struct signal_role {
  // The role's word in the report, when it comes first and when it comes second
  // in a pair: variables are plural when they come first, as reports always had.
  const char* first_word;
  const char* second_word;
  std::vector<String> names;
};

std::vector<String> names_of(const std::vector<plx_declaration_variables>& table) {
  std::vector<String> names;
  names.reserve(table.size());
  for (const auto& record : table) {
    names.push_back(record.nom());
  }
  return names;
}

// Appends one block per name shared by two roles, in the order the report
// promises: outer role by outer role, record by record, then the later roles.
int report_exclusions(const plx_tpen_fichier& chart, String& report) {
  std::vector<String> pre_names;
  for (const auto& pre : chart.ma_table_pres()) {
    pre_names.push_back(pre.prename());
  }
  const std::vector<signal_role> roles = {
      {"input", "input", names_of(chart.ma_table_inputs())},
      {"output", "output", names_of(chart.ma_table_outputs())},
      {"local", "local", names_of(chart.ma_table_locals())},
      {"variables", "variable", names_of(chart.ma_table_variables())},
      {"sensor", "sensor", names_of(chart.ma_table_sensors())},
      {"pre", "pre", pre_names},
  };
  int result = 1;
  for (std::size_t outer = 0; outer < roles.size(); ++outer) {
    for (const String& name : roles[outer].names) {
      for (std::size_t inner = outer + 1; inner < roles.size(); ++inner) {
        for (const String& other : roles[inner].names) {
          if (name == other) {
            report += "\nSignal \"" + name + "\" is defined as " + roles[outer].first_word +
                      " and " + roles[inner].second_word;
            result = 0;
          }
        }
      }
    }
  }
  return result;
}

// The record a pre refers to: inputs first, then locals, then outputs.
const plx_declaration_variables* find_signal(const plx_tpen_fichier& chart, const String& name) {
  for (const auto* table :
       {&chart.ma_table_inputs(), &chart.ma_table_locals(), &chart.ma_table_outputs()}) {
    for (const auto& record : *table) {
      if (record.nom() == name) {
        return &record;
      }
    }
  }
  return nullptr;
}

const plx_declaration_constants* find_constant(const plx_tpen_fichier& chart, const String& name) {
  for (const auto& constant : chart.ma_table_constants()) {
    if (constant.name() == name) {
      return &constant;
    }
  }
  return nullptr;
}

int report_pre_coherence(const plx_tpen_fichier& chart, String& report) {
  int result = 1;
  for (const auto& pre : chart.ma_table_pres()) {
    const String& pre_name = pre.prename();
    const String& signal = pre.actualname();
    const String& initial = pre.initialname();
    const plx_declaration_variables* record = find_signal(chart, signal);
    if (record == nullptr) {
      // Variables, sensors and undeclared names are not this check's business.
      continue;
    }
    if (record->typev() == "pure") {
      if (initial != "---") {
        report += "\nSignal \"" + signal +
                  "\" is a pure signal: no constant have to be associated to the signal \"" +
                  pre_name + "\"";
        result = 0;
      }
      continue;
    }
    const plx_declaration_constants* constant = find_constant(chart, initial);
    if (constant == nullptr) {
      report += "\nUndefined constant about pre signal \"" + pre_name + "\" or signal \"" + signal +
                "\" should be pure";
      result = 0;
    } else if (constant->typev() != record->typev()) {
      report += "\nAbout the pre signal \"" + pre_name + "\": Type \"" + constant->typev() +
                "\" of the constant \"" + initial + "\" is not corresponding with the type \"" +
                record->typev() + "\" of the signal \"" + signal + "\"";
      result = 0;
    }
  }
  return result;
}

} // namespace

int plx_tpen_fichier::test_exclusion_ES_et_coherence_type_definition_pre(String& report) const {
  report = "";
  if (mon_modele() == model_none) {
    return 1;
  }
  const int exclusions = report_exclusions(*this, report);
  const int coherence = report_pre_coherence(*this, report);
  return exclusions != 0 && coherence != 0 ? 1 : 0;
}
