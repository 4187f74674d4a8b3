// The large chart the benchmarks draw: 2,000 states and 4,000 transitions with
// labels, actions, bend points and every kind of marker.
#pragma once

#include <list>
#include <string>

#include "model/plx_tpen_fichier.hpp"

namespace bench_chart {

constexpr int columns = 50;
constexpr int rows = 40;
constexpr double spacing = 3;

// A grid of states, each joined to its right and lower neighbours; the missing
// links at the grid's edges are made up with loops, so that there are exactly
// 2 transitions per state.
inline plx_tpen_fichier large_chart() {
  std::list<String> actions = {"open", "close", "ring"};
  plx_tpen_fichier chart("big", plx_tpen_fichier::model_synccharts, {"boolean"}, {}, {}, {}, {}, {},
                         {}, {}, {}, {}, actions);
  std::list<plx_tpen_etat> states;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const String name = "state" + std::to_string(r * columns + c);
      const std::list<int> acts = {(r + c) % 3};
      const double x = 1 + c * spacing;
      const double y = 1 + r * spacing;
      states.emplace_back((r * c) % 7 == 0 ? plx_tpen_etat::kind_final : plx_tpen_etat::kind_normal,
                          &name, &x, &y, nullptr, &acts);
    }
  }
  std::list<plx_tpen_transition> transitions;
  int kind = 0;
  const auto add = [&](int from, int to, std::list<double> points, double lx, double ly) {
    const String condition = "a and not b";
    const std::list<int> acts = {0, 2};
    transitions.emplace_back(from, to, kind % 4, &points, &lx, &ly, kind % 3, &condition, &acts);
    ++kind;
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int id = r * columns + c;
      const double x = 1 + c * spacing;
      const double y = 1 + r * spacing;
      if (c + 1 < columns) {
        add(id, id + 1, {}, x + 1, y - 0.8);
      } else {
        add(id, id, {x + 0.7, y + 0.7, x + 0.7, y - 0.7}, x + 1.2, y);
      }
      if (r + 1 < rows) {
        add(id, id + columns, {x - 0.5, y + 1.5}, x - 1.5, y + 1.5);
      } else {
        add(id, id, {x - 0.7, y + 0.7, x - 0.7, y - 0.7}, x - 1.8, y);
      }
    }
  }
  chart.parse_etats(states);
  chart.parse_transitions(transitions);
  chart.update_simple_connexite();
  chart.raj_pre_post_transitions();
  return chart;
}

} // namespace bench_chart
