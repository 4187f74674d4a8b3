#include "layout/chart_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <map>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "model/geometry.hpp"

namespace pellox::layout {

namespace {

// Room kept around a state's drawing in the graph: half a unit for the snap of
// its centre to whole units, and a little more so that texts never touch.
constexpr double snap_room = 0.5;
constexpr double breathing = 0.15;
// Room around a label's text.
constexpr double label_margin = 0.1;
// Distance from a state's circle to the start of an initial transition and to
// the end of a final one.
constexpr double stub_length = 1.0;
// A curve closer than this to the line through its ends is drawn straight.
constexpr double straightness = 0.25;
// Space between two components.
constexpr double component_gap = 1.5;
// Where the chart starts on the sheet.
constexpr double sheet_margin = 1.0;

// Positions other than states' go to the chart file to a hundredth of a unit.
double hundredths(double v) {
  return std::round(v * 100) / 100;
}

// A box's clearance when it looks for a free place: boxes stored to a hundredth
// may then still not touch.
constexpr double clearance = 0.02;

bool valid_state(const plx_tpen_fichier& chart, int s) {
  return s >= 0 && s < chart.nbr_etats();
}

// The transition with new points and label position; every other field kept.
plx_tpen_transition with_positions(const plx_tpen_transition& t, const std::vector<chart_point>& at,
                                   double label_x, double label_y) {
  std::list<double> points;
  for (const chart_point& p : at) {
    points.push_back(hundredths(p.x));
    points.push_back(hundredths(p.y));
  }
  label_x = hundredths(label_x);
  label_y = hundredths(label_y);
  const String condition = t.ma_receptivite();
  const std::list<int> actions = t.mes_actions();
  return plx_tpen_transition(t.mon_ident_etat_amont(), t.mon_ident_etat_aval(), t.mon_type_trans(),
                             &points, &label_x, &label_y, t.ma_priorite(), &condition, &actions);
}

// Boxes kept in a grid of cells, to find quickly what a box would overlap.
class area_index {
public:
  void add(const area& a) {
    const int id = static_cast<int>(areas_.size());
    areas_.push_back(a);
    for_cells(a, [&](std::int64_t key) { cells_[key].push_back(id); });
  }
  bool free(const area& wanted) const {
    const area a{wanted.left - clearance, wanted.top - clearance, wanted.right + clearance,
                 wanted.bottom + clearance};
    bool clear = true;
    for_cells(a, [&](std::int64_t key) {
      if (!clear) {
        return;
      }
      const auto found = cells_.find(key);
      if (found == cells_.end()) {
        return;
      }
      for (int id : found->second) {
        if (areas_[id].overlaps(a)) {
          clear = false;
          return;
        }
      }
    });
    return clear;
  }

private:
  static constexpr double cell = 2.0;
  template <typename F> static void for_cells(const area& a, F f) {
    const auto lo_x = static_cast<std::int64_t>(std::floor(a.left / cell));
    const auto hi_x = static_cast<std::int64_t>(std::floor(a.right / cell));
    const auto lo_y = static_cast<std::int64_t>(std::floor(a.top / cell));
    const auto hi_y = static_cast<std::int64_t>(std::floor(a.bottom / cell));
    for (std::int64_t cx = lo_x; cx <= hi_x; ++cx) {
      for (std::int64_t cy = lo_y; cy <= hi_y; ++cy) {
        f((cx << 32) ^ (cy & 0xffffffff));
      }
    }
  }
  std::vector<area> areas_;
  std::unordered_map<std::int64_t, std::vector<int>> cells_;
};

// The nearest offset (dx, dy) that puts the box where the index has nothing,
// searched on rings around it, starting toward `angle`; nothing within `reach`.
// Points the box must not hold either: a transition's own line, for its label.
bool holds_none(const area& a, const std::vector<chart_point>& points) {
  return std::none_of(points.begin(), points.end(), [&a](const chart_point& p) {
    return p.x > a.left && p.x < a.right && p.y > a.top && p.y < a.bottom;
  });
}

std::optional<chart_point> free_offset(const area& a, const area_index& taken, double angle = 0,
                                       double reach = 30,
                                       const std::vector<chart_point>& avoid = {}) {
  const auto free = [&](const area& b) { return taken.free(b) && holds_none(b, avoid); };
  if (free(a)) {
    return chart_point{0, 0};
  }
  constexpr double step = 0.2;
  for (double r = step; r <= reach; r += step) {
    const int turns = std::max(8, static_cast<int>(2 * std::numbers::pi * r / step));
    for (int k = 0; k < turns; ++k) {
      // Alternately on either side of the preferred direction.
      const int side = (k % 2 == 0) ? k / 2 : -(k + 1) / 2;
      const double theta = angle + 2 * std::numbers::pi * side / turns;
      const double dx = hundredths(r * std::cos(theta));
      const double dy = hundredths(r * std::sin(theta));
      if (free(a.moved(dx, dy))) {
        return chart_point{dx, dy};
      }
    }
  }
  return std::nullopt;
}

area united(const area& a, const area& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

area around(const chart_point& p) {
  return {p.x, p.y, p.x, p.y};
}

// A label's box once the label's corner is at (x, y), from its box at (0, 0).
area label_at(const area& at_origin, double x, double y) {
  return at_origin.moved(x, y);
}

// The label corner that puts the centre of the label's text at c.
chart_point corner_for_centre(const area& at_origin, const chart_point& c) {
  return {c.x - (at_origin.left + at_origin.right) / 2,
          c.y - (at_origin.top + at_origin.bottom) / 2};
}

struct arranger {
  const plx_tpen_fichier& chart;
  const arrange_options& options;
  graph_engine& engine;
  const text_metrics& metrics;
  plx_tpen_fichier out;
  // Which states move.
  std::vector<char> moving;
  // Each moving state's reach around its centre: its drawing, loops, initial
  // and final transitions with their labels.
  std::vector<area> reach;
  // The transitions placed with their state (loops, initial, final): relative to
  // the state's centre until the state is placed.
  std::vector<char> carried;
  // Transitions whose bend points and label are placed anew.
  std::vector<char> placed;

  arranger(const plx_tpen_fichier& c, const arrange_options& o, graph_engine& e,
           const text_metrics& m)
      : chart(c), options(o), engine(e), metrics(m), out(c) {}

  // A label's box with its corner at (0, 0), as the painter draws it.
  std::optional<area> label_box_at_origin(int t) const {
    return metrics.text_area(
        transition_label(out.ma_table_transitions()[t], out.ma_table_actions()), 0, 0, 10, 1, true);
  }

  void set_transition(int t, const std::vector<chart_point>& points, double lx, double ly) {
    plx_tpen_transition& target = out.ma_table_transitions()[t];
    target = with_positions(target, points, lx, ly);
  }

  // Places a state's loops, initial and final transitions around it, the state
  // at (0, 0); records its reach.
  void arrange_around(int s) {
    plx_tpen_etat& state = out.ma_table_etats()[s];
    state.change_ma_posx(0);
    state.change_ma_posy(0);
    const double d = state.mon_diametre();
    area_index taken;
    area whole{-d / 2, -d / 2, d / 2, d / 2};
    for (const area& a : state_areas(out, s, metrics)) {
      taken.add(a);
      whole = united(whole, a);
    }
    std::vector<int> loops;
    std::vector<int> initials;
    std::vector<int> finals;
    for (int j = 0; j < out.nbr_transitions(); ++j) {
      const plx_tpen_transition& t = out.ma_table_transitions()[j];
      const int from = t.mon_ident_etat_amont();
      const int to = t.mon_ident_etat_aval();
      if (from == s && to == s) {
        loops.push_back(j);
      } else if (from == -1 && to == s) {
        initials.push_back(j);
      } else if (from == s && to == -1) {
        finals.push_back(j);
      }
    }
    const auto place_label = [&](int j, chart_point corner, double angle) {
      const std::optional<area> box = label_box_at_origin(j);
      const plx_tpen_transition& t = out.ma_table_transitions()[j];
      std::vector<chart_point> points = bend_points(t);
      if (box) {
        const std::optional<chart_point> shift =
            free_offset(label_at(*box, corner.x, corner.y), taken, angle);
        if (shift) {
          corner.x += shift->x;
          corner.y += shift->y;
        }
        const area at = label_at(*box, corner.x, corner.y);
        taken.add(at);
        whole = united(whole, at);
      }
      for (const chart_point& p : points) {
        whole = united(whole, around(p));
      }
      set_transition(j, points, corner.x, corner.y);
    };
    // The loops: two points each, then the chart's own arrangement; each label
    // pushed out along its loop's axis until it is clear of the state.
    for (int j : loops) {
      set_transition(j, {{d, d}, {d, -d}}, d, 0);
      carried[j] = 1;
    }
    if (!loops.empty()) {
      out.homogenise_boucles_etat(s);
      const int n = static_cast<int>(loops.size());
      for (int c = 0; c < n; ++c) {
        const plx_tpen_transition& t = out.ma_table_transitions()[loops[c]];
        const double axis = n == 1 ? 0 : 2 * std::numbers::pi * c / n;
        chart_point corner{t.posx_receptivite(), t.posy_receptivite()};
        if (std::optional<area> box = label_box_at_origin(loops[c])) {
          // The label's text centred on the axis point, not hanging from it.
          const chart_point anchor = corner;
          corner = corner_for_centre(*box, anchor);
          corner.x += std::cos(axis) * box->width() / 2;
          corner.y += std::sin(axis) * box->height() / 2;
        }
        place_label(loops[c], corner, axis);
      }
    }
    // Initial transitions come in from the left, one above the other.
    const int ni = static_cast<int>(initials.size());
    for (int k = 0; k < ni; ++k) {
      const int j = initials[k];
      const chart_point start{-(d / 2 + stub_length), (k - (ni - 1) / 2.0) * 0.6};
      set_transition(j, {start}, 0, 0);
      carried[j] = 1;
      chart_point corner{start.x, start.y};
      if (std::optional<area> box = label_box_at_origin(j)) {
        corner = {start.x - 0.15 - box->right, start.y - (box->top + box->bottom) / 2};
      }
      place_label(j, corner, std::numbers::pi);
    }
    // Final transitions end a short way below, fanned out.
    const int nf = static_cast<int>(finals.size());
    for (int k = 0; k < nf; ++k) {
      const int j = finals[k];
      // On an arc below the state, a short way from its circle.
      const double spread = std::min(0.6, std::numbers::pi / nf);
      const double angle = std::numbers::pi / 2 + (k - (nf - 1) / 2.0) * spread;
      const double out = d / 2 + stub_length;
      const chart_point end{out * std::cos(angle), out * std::sin(angle)};
      set_transition(j, {end}, 0, 0);
      carried[j] = 1;
      chart_point corner{end.x, end.y};
      if (std::optional<area> box = label_box_at_origin(j)) {
        corner = {end.x - (box->left + box->right) / 2, end.y + 0.1 - box->top};
      }
      place_label(j, corner, std::numbers::pi / 2);
    }
    reach[s] = whole;
  }

  // Moves a state placed around (0, 0) and everything it carries to (x, y).
  void put_state(int s, double x, double y) {
    plx_tpen_etat& state = out.ma_table_etats()[s];
    state.change_ma_posx(x);
    state.change_ma_posy(y);
    for (int j = 0; j < out.nbr_transitions(); ++j) {
      plx_tpen_transition& t = out.ma_table_transitions()[j];
      if (!carried[j]) {
        continue;
      }
      const int owner =
          t.mon_ident_etat_amont() >= 0 ? t.mon_ident_etat_amont() : t.mon_ident_etat_aval();
      if (owner == s) {
        t.translation_points(x, y);
      }
    }
  }

  // The bend points of a curve: none when it runs straight, else the one or
  // two points of it that keep the poly-line closest to it.
  static std::vector<chart_point> bends_of(const std::vector<chart_point>& curve, bool needs_one) {
    std::vector<chart_point> q;
    for (std::size_t i = 0; i + 3 < curve.size(); i += 3) {
      const chart_point& p0 = curve[i];
      const chart_point& p1 = curve[i + 1];
      const chart_point& p2 = curve[i + 2];
      const chart_point& p3 = curve[i + 3];
      constexpr int samples = 8;
      for (int k = (i == 0 ? 0 : 1); k <= samples; ++k) {
        const double u = static_cast<double>(k) / samples;
        const double v = 1 - u;
        q.push_back(
            {v * v * v * p0.x + 3 * v * v * u * p1.x + 3 * v * u * u * p2.x + u * u * u * p3.x,
             v * v * v * p0.y + 3 * v * v * u * p1.y + 3 * v * u * u * p2.y + u * u * u * p3.y});
      }
    }
    if (q.size() < 3) {
      return {};
    }
    const auto distance = [](const chart_point& p, const chart_point& a, const chart_point& b) {
      const double dx = b.x - a.x;
      const double dy = b.y - a.y;
      const double len2 = dx * dx + dy * dy;
      double u = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
      u = std::clamp(u, 0.0, 1.0);
      return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
    };
    // Farthest sample from the poly-line through the kept samples.
    const auto farthest = [&](const std::vector<std::size_t>& kept, double& how_far) {
      std::size_t best = 0;
      how_far = -1;
      for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
        for (std::size_t i = kept[k] + 1; i < kept[k + 1]; ++i) {
          const double dist = distance(q[i], q[kept[k]], q[kept[k + 1]]);
          if (dist > how_far) {
            how_far = dist;
            best = i;
          }
        }
      }
      return best;
    };
    std::vector<std::size_t> kept{0, q.size() - 1};
    for (int round = 0; round < 2; ++round) {
      double how_far = 0;
      const std::size_t i = farthest(kept, how_far);
      if (how_far < straightness && !(needs_one && round == 0)) {
        break;
      }
      if (how_far < straightness) {
        // Straight, but a parallel transition needs to stand apart: its middle.
        kept.insert(kept.begin() + 1, q.size() / 2);
        break;
      }
      kept.insert(std::upper_bound(kept.begin(), kept.end(), i), i);
    }
    std::vector<chart_point> bends;
    for (std::size_t k = 1; k + 1 < kept.size(); ++k) {
      bends.push_back(q[kept[k]]);
    }
    return bends;
  }

  // Lays out the states of one group (a component, or the selection) and
  // places it with its top-left corner at (x, y); returns its size.
  bool lay_out_group(const std::vector<int>& states, String& why, graph_result& result,
                     std::vector<int>& edges) {
    std::vector<int> node_of(out.nbr_etats(), -1);
    graph_request request;
    request.flow = options.flow;
    for (int s : states) {
      node_of[s] = static_cast<int>(request.nodes.size());
      const area& r = reach[s];
      const double half_w = std::max(-r.left, r.right) + snap_room + breathing;
      const double half_h = std::max(-r.top, r.bottom) + snap_room + breathing;
      request.nodes.push_back({2 * half_w, 2 * half_h});
    }
    for (int j = 0; j < out.nbr_transitions(); ++j) {
      const plx_tpen_transition& t = out.ma_table_transitions()[j];
      const int from = t.mon_ident_etat_amont();
      const int to = t.mon_ident_etat_aval();
      if (!valid_state(out, from) || !valid_state(out, to) || from == to || node_of[from] < 0 ||
          node_of[to] < 0) {
        continue;
      }
      graph_request::edge e;
      e.tail = node_of[from];
      e.head = node_of[to];
      if (std::optional<area> box = label_box_at_origin(j)) {
        e.label = {box->width() + 2 * label_margin, box->height() + 2 * label_margin};
      }
      request.edges.push_back(e);
      edges.push_back(j);
    }
    return engine.lay_out(request, result, why);
  }

  // Puts a group laid out by Graphviz on the sheet, its top-left corner at
  // (x, y), both whole.
  void place_group(const std::vector<int>& states, const std::vector<int>& edges,
                   const graph_result& result, double x, double y) {
    for (std::size_t i = 0; i < states.size(); ++i) {
      put_state(states[i], std::round(result.nodes[i].x + x), std::round(result.nodes[i].y + y));
    }
    // Transitions between the same two states get at least one bend point each.
    std::map<std::pair<int, int>, int> between;
    for (int j : edges) {
      const plx_tpen_transition& t = out.ma_table_transitions()[j];
      const int a = t.mon_ident_etat_amont();
      const int b = t.mon_ident_etat_aval();
      ++between[{std::min(a, b), std::max(a, b)}];
    }
    for (std::size_t k = 0; k < edges.size(); ++k) {
      const int j = edges[k];
      const plx_tpen_transition& t = out.ma_table_transitions()[j];
      const int a = t.mon_ident_etat_amont();
      const int b = t.mon_ident_etat_aval();
      std::vector<chart_point> curve = result.curves[k];
      // From the source's side to the target's, whatever Graphviz kept.
      if (curve.size() >= 2) {
        const chart_point& source =
            result.nodes[std::find(states.begin(), states.end(), a) - states.begin()];
        const auto d2 = [&](const chart_point& p) {
          return (p.x - source.x) * (p.x - source.x) + (p.y - source.y) * (p.y - source.y);
        };
        if (d2(curve.back()) < d2(curve.front())) {
          std::reverse(curve.begin(), curve.end());
        }
      }
      std::vector<chart_point> bends =
          bends_of(curve, between[{std::min(a, b), std::max(a, b)}] > 1);
      for (chart_point& p : bends) {
        p.x += x;
        p.y += y;
      }
      chart_point corner{t.posx_receptivite(), t.posy_receptivite()};
      if (std::optional<area> box = label_box_at_origin(j)) {
        corner = corner_for_centre(*box, {result.labels[k].x + x, result.labels[k].y + y});
      } else if (!bends.empty()) {
        corner = bends.front();
      }
      set_transition(j, bends, corner.x, corner.y);
      placed[j] = 1;
    }
    keep_parallels_apart(edges);
  }

  // The point halfway along a transition's line through its states' centres.
  chart_point middle_of(int j) const {
    return halfway_along(
        transition_centre_line(out.ma_table_transitions()[j], out.ma_table_etats()).points);
  }

  // Graphviz may draw two transitions between the same states almost on top of
  // each other; the later one's bend points then move aside, across the line
  // between the states, until their middles stand apart.
  void keep_parallels_apart(const std::vector<int>& edges) {
    constexpr double apart = 0.4;
    std::map<std::pair<int, int>, std::vector<int>> between;
    for (int j : edges) {
      const plx_tpen_transition& t = out.ma_table_transitions()[j];
      const int a = t.mon_ident_etat_amont();
      const int b = t.mon_ident_etat_aval();
      between[{std::min(a, b), std::max(a, b)}].push_back(j);
    }
    for (const auto& [pair, group] : between) {
      if (group.size() < 2) {
        continue;
      }
      const plx_tpen_etat& sa = out.ma_table_etats()[pair.first];
      const plx_tpen_etat& sb = out.ma_table_etats()[pair.second];
      const double dx = sb.ma_posx() - sa.ma_posx();
      const double dy = sb.ma_posy() - sa.ma_posy();
      const double length = std::max(1e-9, std::hypot(dx, dy));
      const chart_point across{-dy / length, dx / length};
      std::vector<chart_point> middles;
      for (int j : group) {
        const plx_tpen_transition original = out.ma_table_transitions()[j];
        const std::vector<chart_point> bends = bend_points(original);
        for (int attempt = 1; attempt <= 16; ++attempt) {
          const chart_point m = middle_of(j);
          const bool clear = std::all_of(middles.begin(), middles.end(), [&](const chart_point& o) {
            return std::hypot(o.x - m.x, o.y - m.y) >= apart;
          });
          if (clear || bends.empty()) {
            break;
          }
          // Alternately on one side and the other, farther each time.
          const double shift = apart * ((attempt + 1) / 2) * (attempt % 2 == 0 ? -1 : 1);
          std::vector<chart_point> moved = bends;
          for (chart_point& p : moved) {
            p.x += across.x * shift;
            p.y += across.y * shift;
          }
          set_transition(j, moved, original.posx_receptivite() + across.x * shift,
                         original.posy_receptivite() + across.y * shift);
        }
        middles.push_back(middle_of(j));
      }
    }
  }

  // Points along a transition's line as drawn, a tenth of a unit apart.
  std::vector<chart_point> line_samples(int j) const {
    const std::vector<chart_point> line =
        transition_polyline(out.ma_table_transitions()[j], out.ma_table_etats());
    std::vector<chart_point> samples;
    for (std::size_t i = 1; i < line.size(); ++i) {
      const double length = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
      const int steps = std::max(1, static_cast<int>(length / 0.1));
      for (int k = 0; k <= steps; ++k) {
        const double u = static_cast<double>(k) / steps;
        samples.push_back({line[i - 1].x + u * (line[i].x - line[i - 1].x),
                           line[i - 1].y + u * (line[i].y - line[i - 1].y)});
      }
    }
    return samples;
  }

  // Everything a moved label must keep clear of, then each moved label in turn
  // nudged to the nearest free place if it overlaps something.
  void clear_labels() {
    area_index taken;
    for (int s = 0; s < out.nbr_etats(); ++s) {
      for (const area& a : state_areas(out, s, metrics)) {
        taken.add(a);
      }
    }
    std::vector<int> moved;
    for (int j = 0; j < out.nbr_transitions(); ++j) {
      const std::optional<area> box = label_area(out, j, metrics);
      if (!box) {
        continue;
      }
      if (placed[j] || carried[j]) {
        moved.push_back(j);
      } else {
        taken.add(*box);
      }
    }
    for (int j : moved) {
      const std::optional<area> box = label_area(out, j, metrics);
      // Beside its own line when there is room near it, else anywhere free.
      std::optional<chart_point> shift;
      if (placed[j]) {
        shift = free_offset(*box, taken, -std::numbers::pi / 2, 1.5, line_samples(j));
      }
      if (!shift) {
        shift = free_offset(*box, taken, -std::numbers::pi / 2, 40);
      }
      if (!shift) {
        taken.add(*box);
        continue;
      }
      plx_tpen_transition& t = out.ma_table_transitions()[j];
      t.modif_coords_condition(hundredths(t.posx_receptivite() + shift->x),
                               hundredths(t.posy_receptivite() + shift->y));
      taken.add(box->moved(shift->x, shift->y));
    }
  }

  // The box of a placed group on the sheet: its states' reach, its labels and
  // bend points, and the dashed box the view draws around a component.
  area extent_of(const std::vector<int>& states) const {
    area e{1e300, 1e300, -1e300, -1e300};
    std::vector<char> in(out.nbr_etats(), 0);
    for (int s : states) {
      in[s] = 1;
      const plx_tpen_etat& st = out.ma_table_etats()[s];
      e = united(e, reach[s].moved(st.ma_posx(), st.ma_posy()));
    }
    for (int j = 0; j < out.nbr_transitions(); ++j) {
      const plx_tpen_transition& t = out.ma_table_transitions()[j];
      const int a = t.mon_ident_etat_amont();
      const int b = t.mon_ident_etat_aval();
      if (!((a >= 0 && in[a]) || (b >= 0 && in[b]))) {
        continue;
      }
      for (const chart_point& p : bend_points(t)) {
        e = united(e, around(p));
      }
      if (std::optional<area> box = label_area(out, j, metrics)) {
        e = united(e, *box);
      }
      // The view's dashed box reckons a label by its condition's length.
      e.right = std::max(e.right, t.posxmax() + 0.5);
      e.bottom = std::max(e.bottom, t.posymax() + 0.5);
    }
    return e;
  }

  bool whole(String& why) {
    std::vector<std::vector<int>> parts = chart.connected_parts();
    double cursor = sheet_margin;
    for (const std::vector<int>& part : parts) {
      graph_result result;
      std::vector<int> edges;
      if (!lay_out_group(part, why, result, edges)) {
        return false;
      }
      place_group(part, edges, result, cursor, sheet_margin);
      const area e = extent_of(part);
      cursor = std::ceil(std::max(cursor + result.width, e.right) + component_gap);
    }
    clear_labels();
    return true;
  }

  bool selection(String& why) {
    std::vector<int> states;
    for (int s = 0; s < out.nbr_etats(); ++s) {
      if (moving[s]) {
        states.push_back(s);
      }
    }
    // Where the selection was.
    double left = 1e300;
    double top = 1e300;
    for (int s : states) {
      const plx_tpen_etat& st = chart.ma_table_etats()[s];
      left = std::min(left, st.ma_posx() + reach[s].left);
      top = std::min(top, st.ma_posy() + reach[s].top);
    }
    graph_result result;
    std::vector<int> edges;
    if (!lay_out_group(states, why, result, edges)) {
      return false;
    }
    // What stays: every state that does not move, with what it carries, and
    // every transition that does not move.
    area_index kept;
    double rightmost = 0;
    for (int s = 0; s < out.nbr_etats(); ++s) {
      if (moving[s]) {
        continue;
      }
      for (const area& a : state_areas(out, s, metrics)) {
        kept.add(a);
        rightmost = std::max(rightmost, a.right);
      }
    }
    for (int j = 0; j < out.nbr_transitions(); ++j) {
      if (placed[j] || carried[j]) {
        continue;
      }
      const plx_tpen_transition& t = out.ma_table_transitions()[j];
      if (std::optional<area> box = label_area(out, j, metrics)) {
        kept.add(*box);
        rightmost = std::max(rightmost, box->right);
      }
      for (const chart_point& p : bend_points(t)) {
        rightmost = std::max(rightmost, p.x);
      }
    }
    // The group where the selection was, or the nearest place to its right
    // where it covers nothing that stays.
    double x = std::round(std::max(left, 0.0));
    const double y = std::round(std::max(top, 0.0));
    while (!kept.free({x, y, x + result.width, y + result.height}) && x <= rightmost) {
      x += 1;
    }
    place_group(states, edges, result, x, y);
    // Transitions between a moved state and one that stays: straight, the label
    // at the middle.
    for (int j = 0; j < out.nbr_transitions(); ++j) {
      const plx_tpen_transition& t = out.ma_table_transitions()[j];
      const int a = t.mon_ident_etat_amont();
      const int b = t.mon_ident_etat_aval();
      if (carried[j] || placed[j] || !valid_state(out, a) || !valid_state(out, b) ||
          moving[a] == moving[b]) {
        continue;
      }
      const plx_tpen_etat& sa = out.ma_table_etats()[a];
      const plx_tpen_etat& sb = out.ma_table_etats()[b];
      const chart_point middle{(sa.ma_posx() + sb.ma_posx()) / 2,
                               (sa.ma_posy() + sb.ma_posy()) / 2};
      chart_point corner = middle;
      if (std::optional<area> box = label_box_at_origin(j)) {
        corner = corner_for_centre(*box, middle);
      }
      set_transition(j, {}, corner.x, corner.y);
      placed[j] = 1;
    }
    clear_labels();
    return true;
  }

  bool run(String& why) {
    const int n = chart.nbr_etats();
    moving.assign(n, options.selection.empty() ? 1 : 0);
    for (int s : options.selection) {
      if (valid_state(chart, s)) {
        moving[s] = 1;
      }
    }
    reach.assign(n, area{});
    carried.assign(chart.nbr_transitions(), 0);
    placed.assign(chart.nbr_transitions(), 0);
    for (int s = 0; s < n; ++s) {
      if (moving[s]) {
        arrange_around(s);
      }
    }
    return options.selection.empty() ? whole(why) : selection(why);
  }
};

// Why the chart cannot be arranged, or "" when it can.
String nothing_to_arrange(const plx_tpen_fichier& chart, const arrange_options& options) {
  if (chart.mon_modele() == plx_tpen_fichier::model_none) {
    return "the chart has no model";
  }
  if (chart.encapsulated() != 0) {
    return "the chart holds an interface only, with no state";
  }
  if (chart.nbr_etats() == 0) {
    return "the chart has no state to arrange";
  }
  if (chart.nbr_etats() == 1) {
    return "the chart has a single state: there is nothing to arrange";
  }
  String invalid;
  if (!chart.identifiers_valid(&invalid)) {
    return invalid;
  }
  if (!options.selection.empty()) {
    for (int s : options.selection) {
      if (!valid_state(chart, s)) {
        return String("the selection names state ")
            .append(std::to_string(s))
            .append(", which the chart does not have");
      }
    }
    return "";
  }
  for (const plx_tpen_transition& t : chart.ma_table_transitions()) {
    const int a = t.mon_ident_etat_amont();
    const int b = t.mon_ident_etat_aval();
    if (a >= 0 && b >= 0 && a != b) {
      return "";
    }
  }
  return "no transition joins two different states (only loops, initial or final transitions): "
         "there is nothing to arrange";
}

} // namespace

bool arrange(const plx_tpen_fichier& chart, const arrange_options& options,
             plx_tpen_fichier& result, String& why, graph_engine& engine,
             const text_metrics& metrics) {
  why = nothing_to_arrange(chart, options);
  if (!why.empty()) {
    return false;
  }
  arranger work(chart, options, engine, metrics);
  if (!work.run(why)) {
    return false;
  }
  result = std::move(work.out);
  return true;
}

bool arrange(const plx_tpen_fichier& chart, const arrange_options& options,
             plx_tpen_fichier& result, String& why) {
  // Graphviz is started only for a chart it has work on.
  why = nothing_to_arrange(chart, options);
  if (!why.empty()) {
    return false;
  }
  const std::unique_ptr<graph_engine> engine = graphviz_engine();
  const picture_metrics metrics;
  return arrange(chart, options, result, why, *engine, metrics);
}

String direction_name(direction flow) {
  return flow == direction::left_to_right ? "left-to-right" : "top-to-bottom";
}

bool direction_from_name(const String& name, direction& flow) {
  if (name == "top-to-bottom") {
    flow = direction::top_to_bottom;
    return true;
  }
  if (name == "left-to-right") {
    flow = direction::left_to_right;
    return true;
  }
  return false;
}

} // namespace pellox::layout
