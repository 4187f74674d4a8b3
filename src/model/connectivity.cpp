// Structure and geometry derived from the states and transitions: connected
// components, their boxes, state diameters and the placement of self-loops.
#include <algorithm>
#include <cmath>

#include "model/geometry.hpp"
#include "model/plx_tpen_fichier.hpp"

namespace {

// Adjacency lists in compressed form: the neighbours of node v are
// items[start[v] .. start[v+1]-1], in the order they were added.
struct adjacency {
  std::vector<int> start;
  std::vector<int> items;
};

// Builds the lists from (node, neighbour) pairs given in order.
template <typename ForEachPair> adjacency build_adjacency(int nodes, ForEachPair for_each_pair) {
  adjacency a;
  a.start.assign(nodes + 1, 0);
  for_each_pair([&](int node, int) { ++a.start[node + 1]; });
  for (int v = 0; v < nodes; ++v) {
    a.start[v + 1] += a.start[v];
  }
  a.items.resize(a.start[nodes]);
  std::vector<int> fill(a.start.begin(), a.start.end() - 1);
  for_each_pair([&](int node, int neighbour) { a.items[fill[node]++] = neighbour; });
  return a;
}

// The angle of a full turn as the placement of self-loops uses it.
constexpr double full_turn = 6.283;
constexpr double characters_per_unit = 3.4;

} // namespace

void plx_tpen_fichier::update_simple_connexite() {
  if (modele_ == model_basic || modele_ == model_none) {
    return;
  }
  composantes_ = connected_parts();
}

std::vector<std::vector<int>> plx_tpen_fichier::connected_parts() const {
  // A breadth-first walk from each state not yet reached, in increasing order;
  // from a state, its predecessors are queued before its successors, each in
  // transition order. Initial and final transitions connect nothing.
  const int states = nbr_etats();
  const auto valid = [states](int s) { return s >= 0 && s < states; };
  // The arcs between two states, in transition order, read once from the
  // (large) transition records.
  std::vector<std::pair<int, int>> arcs;
  arcs.reserve(transitions_.size());
  for (const plx_tpen_transition& t : transitions_) {
    if (valid(t.mon_ident_etat_amont()) && valid(t.mon_ident_etat_aval())) {
      arcs.emplace_back(t.mon_ident_etat_amont(), t.mon_ident_etat_aval());
    }
  }
  const adjacency predecessors = build_adjacency(states, [&](auto add) {
    for (const auto& [source, target] : arcs) {
      add(target, source);
    }
  });
  const adjacency successors = build_adjacency(states, [&](auto add) {
    for (const auto& [source, target] : arcs) {
      add(source, target);
    }
  });
  std::vector<std::vector<int>> result;
  std::vector<char> reached(states, 0); // queued or visited
  for (int i = 0; i < states; ++i) {
    if (reached[i]) {
      continue;
    }
    // The component is the queue itself, in the order its states were taken off.
    std::vector<int> queue{i};
    reached[i] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int s = queue[head];
      for (const adjacency* a : {&predecessors, &successors}) {
        for (int k = a->start[s]; k < a->start[s + 1]; ++k) {
          const int next = a->items[k];
          if (!reached[next]) {
            reached[next] = 1;
            queue.push_back(next);
          }
        }
      }
    }
    result.push_back(std::move(queue));
  }
  return result;
}

namespace {

template <typename Bound>
std::vector<double> box_sides(const plx_tpen_fichier& chart, Bound bound) {
  std::vector<double> sides;
  for (const pellox::component_box& box : pellox::component_boxes(chart)) {
    sides.push_back(bound(box));
  }
  return sides;
}

} // namespace

std::vector<double> plx_tpen_fichier::SC_xmin() const {
  return box_sides(*this, [](const pellox::component_box& box) { return box.xmin; });
}

std::vector<double> plx_tpen_fichier::SC_ymin() const {
  return box_sides(*this, [](const pellox::component_box& box) { return box.ymin; });
}

std::vector<double> plx_tpen_fichier::SC_xmax() const {
  return box_sides(*this, [](const pellox::component_box& box) { return box.xmax; });
}

std::vector<double> plx_tpen_fichier::SC_ymax() const {
  return box_sides(*this, [](const pellox::component_box& box) { return box.ymax; });
}

double plx_tpen_fichier::diameter_for_run(const String& module) {
  const double d = static_cast<double>(module.size()) / characters_per_unit;
  return d > 1 ? d : 1.0;
}

void plx_tpen_fichier::normalise_diametre_etats() {
  if (modele_ != model_light_esterel && modele_ != model_synccharts) {
    for (plx_tpen_etat& s : etats_) {
      s.change_mon_diametre(1.0);
    }
    return;
  }
  // A state running a module is drawn large enough for the module's name.
  for (plx_tpen_etat& s : etats_) {
    const int run = s.mon_ident_run();
    if (run < 0 || run >= nbr_progs_externes()) {
      continue;
    }
    s.change_mon_diametre(diameter_for_run(progs_[run].nom_module()));
  }
}

void plx_tpen_fichier::homogenise_boucles_etat(int state, const plx_warning_sink& warn) {
  if (state < 0 || state >= nbr_etats()) {
    return;
  }
  std::vector<int> loops;
  for (int j = 0; j < nbr_transitions(); ++j) {
    if (transitions_[j].mon_ident_etat_amont() == state &&
        transitions_[j].mon_ident_etat_aval() == state) {
      loops.push_back(j);
    }
  }
  const int n = static_cast<int>(loops.size());
  if (n == 0) {
    return;
  }
  const double x = etats_[state].ma_posx();
  const double y = etats_[state].ma_posy();
  const double d = etats_[state].mon_diametre();
  const auto place = [&](plx_tpen_transition& t, int point, double angle, double distance) {
    t.modif_coords_point(point, x + distance * std::cos(angle), y + distance * std::sin(angle),
                         warn);
  };
  if (n == 1) {
    plx_tpen_transition& t = transitions_[loops[0]];
    place(t, 0, full_turn / 8, d);
    place(t, 1, -full_turn / 8, d);
    t.modif_coords_condition(x + 1.2 * d, y);
    return;
  }
  // Each loop gets a sector of the turn; its two points lie 0.2 sector apart on
  // either side of the sector's axis, its label on the axis.
  const double sector = full_turn / n;
  for (int c = 0; c < n; ++c) {
    plx_tpen_transition& t = transitions_[loops[c]];
    place(t, 0, sector * (c - 0.2), d);
    place(t, 1, sector * (c + 0.2), d);
    const double axis = sector * c;
    t.modif_coords_condition(x + 1.2 * d * std::cos(axis), y + 1.2 * d * std::sin(axis));
  }
}
