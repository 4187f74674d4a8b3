// Charts built in memory for the tests of every folder, the way the reader and
// the editor build them. Two styles, on the same few calls:
//  - whole charts: the declarations, then every state and transition at once,
//    finished as the reader leaves a chart (make_chart, or state, transition
//    and finish for a chart constructed by hand);
//  - charts grown element by element, as the editor grows them (chart_of_model,
//    add_state, add_transition; the view tests use these too).
#pragma once

#include <list>
#include <utility>
#include <vector>

#include "model/plx_tpen_fichier.hpp"

namespace test_chart {

using signals = std::list<plx_declaration_variables>;

// A signal record; "pure" marks a signal without value.
inline plx_declaration_variables sig(const String& name, const String& type = "pure") {
  return plx_declaration_variables(type, name);
}

inline plx_tpen_etat state(int kind, const String& name, double x, double y,
                           std::list<int> actions = {}, int run = -1, const String& renaming = "") {
  return plx_tpen_etat(kind, &name, x, y, plx_run_instance(run, renaming), &actions);
}

inline plx_tpen_transition transition(int source, int target, int kind, std::list<double> points,
                                      double label_x, double label_y, int priority,
                                      const String& condition, std::list<int> actions = {}) {
  return plx_tpen_transition(source, target, kind, &points, &label_x, &label_y, priority,
                             &condition, &actions);
}

// Fills the tables and brings the transition lists and the components up to
// date, as the reader does after reading a chart.
inline void finish(plx_tpen_fichier& chart, const std::list<plx_tpen_etat>& states,
                   const std::list<plx_tpen_transition>& transitions) {
  chart.parse_etats(states);
  chart.parse_transitions(transitions);
  chart.raj_pre_post_transitions();
  chart.update_simple_connexite();
}

struct state_row {
  String name;
  double x = 0;
  double y = 0;
  bool final = false;
  int run = -1;
  String renaming{};
  std::list<int> actions{};
};

struct transition_row {
  int source = -1;
  int target = -1;
  int kind = plx_tpen_transition::kind_strong;
  int priority = 0;
  String condition{};
  double label_x = 0;
  double label_y = 0;
  std::list<int> actions{};
  std::list<double> points{};
};

// The declarations of a chart, in the order the reader's constructor takes them.
struct declarations {
  String module = "M";
  int model = plx_tpen_fichier::model_light_esterel;
  std::list<String> types;
  signals inputs, sensors, outputs, locals, variables;
  std::list<plx_declaration_progs> runs;
  std::list<plx_declaration_functions> functions;
  std::list<plx_declaration_constants> constants;
  std::list<plx_declaration_pres> pres;
  std::list<String> actions;
};

// A chart as the reader leaves it: tables filled, transition lists rebuilt,
// components computed for the models that have them.
inline plx_tpen_fichier make_chart(const declarations& d, const std::vector<state_row>& states,
                                   const std::vector<transition_row>& transitions) {
  plx_tpen_fichier chart(d.module, d.model, d.types, d.inputs, d.sensors, d.outputs, d.locals,
                         d.variables, d.runs, d.functions, d.constants, d.pres, d.actions);
  std::list<plx_tpen_etat> state_list;
  for (const state_row& s : states) {
    const int kind = s.final ? plx_tpen_etat::kind_final : plx_tpen_etat::kind_normal;
    state_list.push_back(state(kind, s.name, s.x, s.y, s.actions, s.run, s.renaming));
  }
  std::list<plx_tpen_transition> transition_list;
  for (const transition_row& t : transitions) {
    transition_list.push_back(transition(t.source, t.target, t.kind, t.points, t.label_x, t.label_y,
                                         t.priority, t.condition, t.actions));
  }
  finish(chart, state_list, transition_list);
  return chart;
}

// An empty chart of that model. The model is set first: setting it later would
// drop the tables the model does not use, and the checks look at every table.
inline plx_tpen_fichier chart_of_model(int model) {
  plx_tpen_fichier chart;
  chart.def_modele(model);
  return chart;
}

// A normal state without name, run or actions, at (x, y) with that diameter.
inline plx_tpen_etat placed(double x, double y, double diameter = 1.0) {
  plx_tpen_etat s(plx_tpen_etat::kind_normal, nullptr, x, y, plx_run_instance(), nullptr);
  s.change_mon_diametre(diameter);
  return s;
}

// The one way the tests grow a chart element by element, as the editor grows
// it.

// Adds a state at (x, y), normal unless told, without run or actions unless
// given; returns its index.
inline int add_state(plx_tpen_fichier& chart, const String& name, double x = 0, double y = 0,
                     int kind = plx_tpen_etat::kind_normal, std::list<int> actions = {},
                     int run = -1) {
  chart.add_fin_etat(state(kind, name, x, y, std::move(actions), run));
  return chart.nbr_etats() - 1;
}

// Adds the transition of a row (strong, without priority, condition, actions or
// points unless given); returns its index.
inline int add_transition(plx_tpen_fichier& chart, const transition_row& t) {
  chart.add_fin_transition(transition(t.source, t.target, t.kind, t.points, t.label_x, t.label_y,
                                      t.priority, t.condition, t.actions));
  return chart.nbr_transitions() - 1;
}

// The same for a transition given by its shape alone, as the drawing tests do.
inline int add_transition(plx_tpen_fichier& chart, int source, int target, int kind,
                          std::list<double> points = {}, double label_x = 0, double label_y = 0) {
  return add_transition(chart, {.source = source,
                                .target = target,
                                .kind = kind,
                                .label_x = label_x,
                                .label_y = label_y,
                                .points = std::move(points)});
}

} // namespace test_chart
