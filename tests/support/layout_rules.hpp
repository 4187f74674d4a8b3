// The rules an arranged chart keeps, checked on the chart as a user gets it:
// every broken rule is one line naming the state or transition at fault.
//
//   std::vector<String> broken = layout_rules::broken(before, after, metrics);
//
// `before` is the chart given to the layout; `after` the arranged one (read back
// from its file, ideally). Only positions may differ between them.
#pragma once

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "chartfile/writer.hpp"
#include "layout/text_metrics.hpp"
#include "model/geometry.hpp"
#include "model/plx_tpen_fichier.hpp"

namespace layout_rules {

using pellox::chart_point;
using pellox::layout::area;

// Overlaps smaller than this (the chart file keeps positions to 6 digits) are
// not overlaps.
inline constexpr double slack = 0.005;

inline bool overlap(const area& a, const area& b) {
  return a.left + slack < b.right && b.left + slack < a.right && a.top + slack < b.bottom &&
         b.top + slack < a.bottom;
}

inline String text_of(const plx_tpen_fichier& chart) {
  std::ostringstream out;
  plx_write_chart(out, chart, chart.mon_nom_module());
  return out.str();
}

// The chart with every position at 0 and every transition without points: what
// must not change.
inline plx_tpen_fichier without_positions(const plx_tpen_fichier& chart) {
  plx_tpen_fichier copy = chart;
  for (plx_tpen_etat& s : copy.ma_table_etats()) {
    s.change_ma_posx(0);
    s.change_ma_posy(0);
  }
  for (plx_tpen_transition& t : copy.ma_table_transitions()) {
    const std::list<double> none;
    const double zero = 0;
    const String condition = t.ma_receptivite();
    const std::list<int> actions = t.mes_actions();
    t = plx_tpen_transition(t.mon_ident_etat_amont(), t.mon_ident_etat_aval(), t.mon_type_trans(),
                            &none, &zero, &zero, t.ma_priorite(), &condition, &actions);
  }
  return copy;
}

// The point halfway along a transition's line through its states' centres.
inline chart_point middle(const plx_tpen_transition& t, const std::vector<plx_tpen_etat>& states) {
  return pellox::halfway_along(pellox::transition_centre_line(t, states).points);
}

inline std::vector<String> broken(const plx_tpen_fichier& before, const plx_tpen_fichier& after,
                                  const pellox::layout::text_metrics& metrics) {
  std::vector<String> faults;
  const auto fault = [&faults](const String& text) { faults.push_back(text); };
  if (text_of(without_positions(before)) != text_of(without_positions(after))) {
    fault("more than positions changed");
  }
  const std::vector<plx_tpen_etat>& states = after.ma_table_etats();
  const std::vector<plx_tpen_transition>& transitions = after.ma_table_transitions();
  const auto name = [](int s) { return "state " + std::to_string(s); };
  const auto trans = [](int j) { return "transition " + std::to_string(j); };
  // States on whole units, circles apart.
  for (std::size_t s = 0; s < states.size(); ++s) {
    const plx_tpen_etat& st = states[s];
    if (st.ma_posx() != std::round(st.ma_posx()) || st.ma_posy() != std::round(st.ma_posy())) {
      fault(name(s) + " is not on whole units");
    }
  }
  std::vector<std::vector<area>> state_areas;
  for (std::size_t s = 0; s < states.size(); ++s) {
    state_areas.push_back(pellox::layout::state_areas(after, static_cast<int>(s), metrics));
  }
  for (std::size_t a = 0; a < states.size(); ++a) {
    for (std::size_t b = a + 1; b < states.size(); ++b) {
      if (overlap(state_areas[a][0], state_areas[b][0])) {
        fault(name(a) + " overlaps " + name(b));
      }
    }
  }
  // Labels clear of every state's drawing and of each other.
  std::vector<std::pair<int, area>> labels;
  for (std::size_t j = 0; j < transitions.size(); ++j) {
    if (auto box = pellox::layout::label_area(after, static_cast<int>(j), metrics)) {
      labels.emplace_back(static_cast<int>(j), *box);
    }
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (std::size_t s = 0; s < states.size(); ++s) {
      for (const area& a : state_areas[s]) {
        if (overlap(labels[i].second, a)) {
          fault("the label of " + trans(labels[i].first) + " is over " + name(s));
        }
      }
    }
    for (std::size_t k = i + 1; k < labels.size(); ++k) {
      if (overlap(labels[i].second, labels[k].second)) {
        fault("the labels of " + trans(labels[i].first) + " and " + trans(labels[k].first) +
              " overlap");
      }
    }
  }
  // Lines: at most two bend points; initial transitions from the left, final
  // ones ending near their state; loops as the chart's own arrangement puts them.
  plx_tpen_fichier loops = after;
  for (std::size_t s = 0; s < states.size(); ++s) {
    loops.homogenise_boucles_etat(static_cast<int>(s));
  }
  std::map<std::pair<int, int>, std::vector<int>> between;
  for (std::size_t j = 0; j < transitions.size(); ++j) {
    const plx_tpen_transition& t = transitions[j];
    const int from = t.mon_ident_etat_amont();
    const int to = t.mon_ident_etat_aval();
    if (from < 0 && to < 0) {
      continue;
    }
    if (t.nbr_points() > 2) {
      fault(trans(j) + " has " + std::to_string(t.nbr_points()) + " bend points");
    }
    const std::vector<chart_point> points = pellox::bend_points(t);
    if (from < 0) {
      const plx_tpen_etat& target = states[to];
      if (points.size() != 1 || points[0].x >= target.ma_posx() - target.mon_diametre() / 2 ||
          std::abs(points[0].y - target.ma_posy()) >= target.mon_diametre() / 2 + 1) {
        fault("initial " + trans(j) + " does not come from the left of its state");
      }
    } else if (to < 0) {
      const plx_tpen_etat& source = states[from];
      if (points.size() != 1 ||
          std::hypot(points[0].x - source.ma_posx(), points[0].y - source.ma_posy()) >
              source.mon_diametre() / 2 + 2.5) {
        fault("final " + trans(j) + " does not end near its state");
      }
    } else if (from == to) {
      const std::vector<chart_point> expected =
          pellox::bend_points(loops.ma_table_transitions()[j]);
      bool same = points.size() == expected.size();
      for (std::size_t k = 0; same && k < points.size(); ++k) {
        same = std::abs(points[k].x - expected[k].x) < 0.01 &&
               std::abs(points[k].y - expected[k].y) < 0.01;
      }
      if (!same) {
        fault("loop " + trans(j) + " is not where the loop arrangement puts it");
      }
    } else {
      between[{std::min(from, to), std::max(from, to)}].push_back(static_cast<int>(j));
    }
  }
  // Parallel transitions apart.
  for (const auto& [pair, group] : between) {
    for (std::size_t i = 0; i < group.size(); ++i) {
      for (std::size_t k = i + 1; k < group.size(); ++k) {
        const chart_point a = middle(transitions[group[i]], states);
        const chart_point b = middle(transitions[group[k]], states);
        if (std::hypot(a.x - b.x, a.y - b.y) < 0.2) {
          fault("parallel " + trans(group[i]) + " and " + trans(group[k]) + " are not apart");
        }
      }
    }
  }
  // Components side by side, in component order.
  const std::vector<std::vector<int>> parts = after.connected_parts();
  for (std::size_t p = 1; p < parts.size(); ++p) {
    double right = -1e300;
    double left = 1e300;
    for (int s : parts[p - 1]) {
      right = std::max(right, states[s].ma_posx());
    }
    for (int s : parts[p]) {
      left = std::min(left, states[s].ma_posx());
    }
    if (left <= right) {
      fault("component " + std::to_string(p) + " is not right of component " +
            std::to_string(p - 1));
    }
  }
  return faults;
}

} // namespace layout_rules
