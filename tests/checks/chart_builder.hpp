// Small charts for the check tests, built in memory.
#pragma once

#include <list>
#include <utility>
#include <vector>

#include "model/plx_tpen_fichier.hpp"

namespace checks_test {

// A signal record; "pure" marks a signal without value.
inline plx_declaration_variables sig(const String& name, const String& type = "pure") {
  return plx_declaration_variables(type, name);
}

// A chart of that model. The model is set first: setting it later would drop
// the tables the model does not use, and the checks look at every table.
inline plx_tpen_fichier chart_of_model(int model) {
  plx_tpen_fichier chart;
  chart.def_modele(model);
  return chart;
}

inline int add_state(plx_tpen_fichier& chart, const String& name) {
  chart.add_fin_etat(
      plx_tpen_etat(plx_tpen_etat::kind_normal, &name, 0.0, 0.0, plx_run_instance(), nullptr));
  return chart.nbr_etats() - 1;
}

// A transition with its condition and priority (0 none, -1 default, 1..10).
inline void add_transition(plx_tpen_fichier& chart, int source, int target, const String& condition,
                           int priority = 0) {
  plx_tpen_transition t(source, target, plx_tpen_transition::kind_strong, {}, 0.0, 0.0);
  t.modif_receptivite(condition);
  t.modif_priorite(priority);
  chart.add_fin_transition(t);
}

} // namespace checks_test
