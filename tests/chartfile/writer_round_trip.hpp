// Comparing a chart with the chart read back from its file, for round-trip tests.
//
// plx_stored_difference(written, read) names the first stored field in which
// the two differ, or gives "" when the read chart holds everything the file
// stores. What a chart file does not keep is not compared: state diameters,
// generated names and transition lists, the transition capacity, components, the
// change stamp, the encapsulation flag, run sensor lists, the renaming text of a
// state that runs nothing, and the transition kinds of the automaton models (0
// and 1), which read back as 0. Coordinates are compared with the value the
// written text reads back as (plx_coordinate_read_back: 6 significant digits).
#pragma once

#include <optional>
#include <vector>

#include "chartfile/number_format.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "util/strings.hpp"

namespace plx_round_trip {

inline bool same_coordinate(double written, double read) {
  const std::optional<double> back = plx_coordinate_read_back(written);
  return back.has_value() && *back == read;
}

template <typename T, typename Same>
String compare_tables(const char* what, const std::vector<T>& a, const std::vector<T>& b,
                      Same same) {
  if (a.size() != b.size()) {
    return String(what) + " count " + std::to_string(a.size()) + " != " + std::to_string(b.size());
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same(a[i], b[i])) {
      return String(what) + " " + std::to_string(i);
    }
  }
  return "";
}

inline String plx_stored_difference(const plx_tpen_fichier& written, const plx_tpen_fichier& read) {
  if (written.mon_modele() != read.mon_modele()) {
    return "model";
  }
  if (written.mon_nom_module() != read.mon_nom_module()) {
    return "module name";
  }
  const auto equal = [](const auto& x, const auto& y) { return x == y; };
  String d;
  if (!(d = compare_tables("type", written.ma_table_types(), read.ma_table_types(), equal))
           .empty() ||
      !(d = compare_tables("input", written.ma_table_inputs(), read.ma_table_inputs(), equal))
           .empty() ||
      !(d = compare_tables("sensor", written.ma_table_sensors(), read.ma_table_sensors(), equal))
           .empty() ||
      !(d = compare_tables("output", written.ma_table_outputs(), read.ma_table_outputs(), equal))
           .empty() ||
      !(d = compare_tables("local", written.ma_table_locals(), read.ma_table_locals(), equal))
           .empty() ||
      !(d = compare_tables("variable", written.ma_table_variables(), read.ma_table_variables(),
                           equal))
           .empty() ||
      !(d = compare_tables("action", written.ma_table_actions(), read.ma_table_actions(), equal))
           .empty()) {
    return d;
  }
  d = compare_tables("run", written.ma_table_progs_externes(), read.ma_table_progs_externes(),
                     [](const plx_declaration_progs& x, const plx_declaration_progs& y) {
                       return x.chemin() == y.chemin() && x.nom_fichier() == y.nom_fichier() &&
                              x.nom_module() == y.nom_module() &&
                              x.my_inputs_list() == y.my_inputs_list() &&
                              x.my_outputs_list() == y.my_outputs_list();
                     });
  if (!d.empty()) {
    return d;
  }
  d = compare_tables("function", written.ma_table_functions(), read.ma_table_functions(),
                     [](const plx_declaration_functions& x, const plx_declaration_functions& y) {
                       return x.result() == y.result() && x.name() == y.name() &&
                              x.arguments() == y.arguments();
                     });
  if (!d.empty()) {
    return d;
  }
  d = compare_tables("constant", written.ma_table_constants(), read.ma_table_constants(),
                     [](const plx_declaration_constants& x, const plx_declaration_constants& y) {
                       return x.typev() == y.typev() && x.name() == y.name() &&
                              x.values() == y.values();
                     });
  if (!d.empty()) {
    return d;
  }
  d = compare_tables("pre", written.ma_table_pres(), read.ma_table_pres(),
                     [](const plx_declaration_pres& x, const plx_declaration_pres& y) {
                       return x.prename() == y.prename() && x.actualname() == y.actualname() &&
                              x.initialname() == y.initialname();
                     });
  if (!d.empty()) {
    return d;
  }
  d = compare_tables("state", written.ma_table_etats(), read.ma_table_etats(),
                     [](const plx_tpen_etat& x, const plx_tpen_etat& y) {
                       const String renaming =
                           x.mon_ident_run() == -1 ? String() : x.mes_renomages_param_run();
                       return x.mon_type() == y.mon_type() && x.mon_nom() == y.mon_nom() &&
                              same_coordinate(x.ma_posx(), y.ma_posx()) &&
                              same_coordinate(x.ma_posy(), y.ma_posy()) &&
                              x.mon_ident_run() == y.mon_ident_run() &&
                              renaming == y.mes_renomages_param_run() &&
                              x.mes_actions() == y.mes_actions();
                     });
  if (!d.empty()) {
    return d;
  }
  const bool kinds_stored = written.mon_modele() == plx_tpen_fichier::model_light_esterel ||
                            written.mon_modele() == plx_tpen_fichier::model_synccharts;
  return compare_tables("transition", written.ma_table_transitions(), read.ma_table_transitions(),
                        [&](const plx_tpen_transition& x, const plx_tpen_transition& y) {
                          if (x.liste_positions().size() != y.liste_positions().size()) {
                            return false;
                          }
                          auto p = y.liste_positions().begin();
                          for (double v : x.liste_positions()) {
                            if (!same_coordinate(v, *p++)) {
                              return false;
                            }
                          }
                          const int kind =
                              kinds_stored ? x.mon_type_trans() : plx_tpen_transition::kind_weak;
                          return x.mon_ident_etat_amont() == y.mon_ident_etat_amont() &&
                                 x.mon_ident_etat_aval() == y.mon_ident_etat_aval() &&
                                 kind == y.mon_type_trans() && x.ma_priorite() == y.ma_priorite() &&
                                 x.ma_receptivite() == y.ma_receptivite() &&
                                 same_coordinate(x.posx_receptivite(), y.posx_receptivite()) &&
                                 same_coordinate(x.posy_receptivite(), y.posy_receptivite()) &&
                                 x.mes_actions() == y.mes_actions();
                        });
}

} // namespace plx_round_trip
