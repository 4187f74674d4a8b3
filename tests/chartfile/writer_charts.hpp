// The charts of the writer's golden files (tests/chartfile/data/writer_*.plx),
// built in memory the way the editor builds them (with test_chart.hpp).
#pragma once

#include <list>
#include <utility>

#include "model/plx_tpen_fichier.hpp"
#include "test_chart.hpp"

namespace writer_charts {

using namespace test_chart;

// A SyncCharts chart "lift": one boolean input, two types, one action, a normal
// and a final state, an initial transition and one with a point.
inline plx_tpen_fichier lift() {
  plx_tpen_fichier chart("lift", plx_tpen_fichier::model_synccharts, {"boolean", "integer"},
                         {{"boolean", "call"}}, {}, {}, {}, {}, {}, {}, {}, {}, {"emit Stop"});
  finish(chart,
         {state(plx_tpen_etat::kind_normal, "Idle", 10, 5),
          state(plx_tpen_etat::kind_final, "Done", 20, 5, {0})},
         {transition(-1, 0, 1, {}, 8, 3, 0, ""),
          transition(0, 1, 1, {15, 4.5}, 15, 4, 1, "call", {0})});
  return chart;
}

// No declarations, states or transitions.
inline plx_tpen_fichier empty() {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_basic);
  chart.def_nom_module("empty");
  return chart;
}

// Runs with interfaces (the sensors are not written), states running them with
// and without renaming.
inline plx_tpen_fichier runs() {
  const std::list<plx_declaration_progs> runs = {
      {"../lib", "timer", "TIMER", signals{{"pure", "start"}, {"integer", "delay"}},
       signals{{"boolean", "tick"}}, signals{{"pure", "done"}}},
      {".", "sub_chart", "SUB", {}, {}, {}},
      {"/home/u/my charts", "valve", "VALVE", signals{{"boolean", "open"}}, {}, {}}};
  plx_tpen_fichier chart("plant", plx_tpen_fichier::model_synccharts, {"boolean"},
                         {{"boolean", "go"}}, {}, {{"pure", "stop"}}, {}, {}, runs, {}, {}, {},
                         {"emit stop"});
  finish(chart,
         {state(plx_tpen_etat::kind_normal, "Heating", 2, 3, {0}, 0, "go\\start,stop\\done"),
          state(plx_tpen_etat::kind_normal, "Sub", 6, 3, {}, 1, ""),
          state(plx_tpen_etat::kind_normal, "Valve", 10, 3, {0, 0}, 2, "v\\open"),
          state(plx_tpen_etat::kind_normal, "Idle", 14, 3)},
         {transition(-1, 0, 1, {}, 1, 2, 0, "")});
  return chart;
}

// A Light Esterel chart with every kind of declaration: signals with and
// without type, functions with and without arguments, constants with each kind
// of value, pres with and without initial value, an empty action and one with a
// line feed and a byte above 127.
inline plx_tpen_fichier declarations() {
  using values = std::list<std::pair<int, String>>;
  const std::list<plx_declaration_functions> functions = {
      {"integer", "add", {"integer", "integer"}}, {"boolean", "ready", {}}};
  const std::list<plx_declaration_constants> constants = {
      {"integer", "ZERO", values{{0, "0"}}},
      {"integer", "MAX",
       values{{0, "100"}, {1, "INT_MAX"}, {2, "16#FF#"}, {3, "255"}, {4, "255"}, {5, "255"}}},
      {"boolean", "FLAG", values{{1, "1"}}},
      {"integer", "NONE"},
      {"integer", "LATE", values{{4, ""}, {5, "x y"}}}};
  const std::list<plx_declaration_pres> pres = {{"preCount", "count", "ZERO"}, {"preTick", "tick"}};
  plx_tpen_fichier chart("counter", plx_tpen_fichier::model_light_esterel, {"boolean", "integer"},
                         {{"boolean", "tick"}, {"", "reset"}}, {}, {{"integer", "count"}},
                         {{"boolean", "busy"}}, {}, {}, functions, constants, pres,
                         {"emit count(1)", "emit count(pre(count) + 1)", "", "multi\nline \xE9"});
  finish(chart,
         {state(plx_tpen_etat::kind_normal, "Zero", 0, 0, {0}),
          state(plx_tpen_etat::kind_final, "End", 4, 0)},
         {transition(-1, 0, 1, {}, -1, 0, 0, ""),
          transition(0, 1, 0, {2, 1}, 2, 1.5, -1, "tick and not reset", {1, 2}),
          transition(0, 0, 2, {1, -1, -1, -1}, 0, -1.5, 10, "reset", {0})});
  return chart;
}

// Coordinates across the number formats, transitions of every kind with 0 to 2
// points, a state name with a line feed and a byte above 127. Model 3; the
// same chart in model 1 differs only in the header and the transition kinds.
inline plx_tpen_fichier lights(int model) {
  plx_tpen_fichier chart("lights", model, {"boolean"}, {{"boolean", "a"}}, {}, {{"boolean", "b"}},
                         {}, {}, {}, {}, {}, {}, {"emit b"});
  finish(chart,
         {state(plx_tpen_etat::kind_normal, "Off", 12.3456789, -4.25),
          state(plx_tpen_etat::kind_normal, "two\nlines\xE9", 1e7, 1e-7),
          state(plx_tpen_etat::kind_final, "Far", -0.0, 123456789),
          state(plx_tpen_etat::kind_normal, "Tiny", 0.000123456, -0.00001234567)},
         {transition(-1, 0, 1, {}, 11, -5, 0, ""),
          transition(0, 1, 0, {100, 0.333333}, 0.5, 0.25, 1, "a", {0}),
          transition(1, 2, 3, {1, 2, 3, 4}, 2, 3, -1, "not a", {0, 0}),
          transition(2, -1, 2, {}, 999999, 999999.7, 10, "b or a")});
  return chart;
}

} // namespace writer_charts
