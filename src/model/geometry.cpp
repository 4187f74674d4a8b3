#include "model/geometry.hpp"

#include <algorithm>
#include <cmath>

#include "model/plx_tpen_fichier.hpp"
#include "model/table_entry.hpp"

void frontieres_corrections(double a, double b, double r, double* px, double* py) {
  const double x = *px;
  const double y = *py;
  // x == a only passes the first test's bound when r <= 0; the vertical case is
  // then the only one that does not divide by zero.
  if (std::abs(x - a) < r / 20 || x == a) {
    *px = a;
    *py = y > b ? y - r : y + r;
    return;
  }
  const bool snapped = std::abs(y - b) < r / 20;
  const double t = snapped ? 0 : std::atan((y - b) / (x - a));
  if (x > a) {
    if (snapped) {
      *px = x - r;
      *py = b;
    } else {
      *px = x - r * std::cos(t);
      *py = y - r * std::sin(t);
    }
  } else {
    if (snapped) {
      *px = x + r;
      *py = b;
    } else {
      *px = x + r * std::cos(t);
      *py = y + r * std::sin(t);
    }
  }
}

namespace pellox {

namespace {

chart_point centre(const plx_tpen_etat& state) {
  return {state.ma_posx(), state.ma_posy()};
}

// Moves `p`, a state's centre, onto its circle toward `toward`.
chart_point onto_circle(chart_point p, const plx_tpen_etat& state, const chart_point& toward) {
  frontieres_corrections(toward.x, toward.y, state.mon_diametre() / 2, &p.x, &p.y);
  return p;
}

constexpr double box_margin = 0.5;
constexpr double far_away = 1e12;

} // namespace

namespace {

// Appends the bend points to `points`.
void append_bend_points(const plx_tpen_transition& transition, std::vector<chart_point>& points) {
  const std::list<double>& flat = transition.liste_positions();
  for (auto it = flat.begin(); it != flat.end();) {
    const double x = *it++;
    if (it == flat.end()) {
      break;
    }
    points.push_back({x, *it++});
  }
}

} // namespace

std::vector<chart_point> bend_points(const plx_tpen_transition& transition) {
  std::vector<chart_point> points;
  points.reserve(static_cast<std::size_t>(transition.nbr_points()));
  append_bend_points(transition, points);
  return points;
}

transition_course transition_centre_line(const plx_tpen_transition& transition,
                                         const std::vector<plx_tpen_etat>& states) {
  transition_course course;
  course.source = table_entry(states, transition.mon_ident_etat_amont());
  course.target = table_entry(states, transition.mon_ident_etat_aval());
  // The line is made once per transition drawn or exported: one allocation.
  course.points.reserve(static_cast<std::size_t>(transition.nbr_points()) + 2);
  if (course.source != nullptr) {
    course.points.push_back(centre(*course.source));
  }
  append_bend_points(transition, course.points);
  if (course.target != nullptr) {
    if (course.points.empty()) {
      // An initial transition without points starts where it ends.
      course.points.push_back(centre(*course.target));
    }
    course.points.push_back(centre(*course.target));
  }
  return course;
}

std::vector<chart_point> transition_polyline(const plx_tpen_transition& transition,
                                             const std::vector<plx_tpen_etat>& states) {
  transition_course course = transition_centre_line(transition, states);
  std::vector<chart_point>& line = course.points;
  const bool without_points = transition.nbr_points() == 0;
  if (course.source != nullptr && course.target == nullptr && without_points) {
    // A final transition with nowhere to go: a short arrow leaving the circle to
    // the right.
    const double r = course.source->mon_diametre() / 2;
    const chart_point c = centre(*course.source);
    return {{c.x + r, c.y}, {c.x + r + 1, c.y}};
  }
  if (course.source == nullptr && course.target != nullptr && without_points) {
    // An initial transition without points: a short arrow coming from the left.
    const double r = course.target->mon_diametre() / 2;
    line.front() = {course.target->ma_posx() - r - 1, course.target->ma_posy()};
  }
  if (course.source != nullptr) {
    line.front() = onto_circle(line.front(), *course.source, line[1]);
  }
  if (course.target != nullptr) {
    line.back() = onto_circle(line.back(), *course.target, line[line.size() - 2]);
  }
  return line;
}

String transition_label(const plx_tpen_transition& transition, const std::vector<String>& actions) {
  String label;
  if (transition.ma_priorite() == plx_tpen_transition::priority_default) {
    label = "<other> ";
  } else if (transition.ma_priorite() != plx_tpen_transition::priority_none) {
    // Appended piece by piece: g++ 12 warns falsely about "<" + String.
    label += '<';
    label += std::to_string(transition.ma_priorite());
    label += "> ";
  }
  label += transition.ma_receptivite();
  bool first = true;
  for (int id : transition.mes_actions()) {
    const String* text = table_entry(actions, id);
    if (first) {
      if (text != nullptr) {
        label += '/';
      }
    } else {
      label += ',';
    }
    first = false;
    if (text != nullptr) {
      label += *text;
    }
  }
  return label;
}

std::vector<component_box> component_boxes(const plx_tpen_fichier& chart) {
  const auto& components = chart.mes_composantes();
  const auto& states = chart.ma_table_etats();
  const int nbr_states = chart.nbr_etats();
  std::vector<component_box> boxes(components.size(), {far_away, far_away, 0, 0});
  // The components each state belongs to (a state may be listed in several, or
  // in none, when the list was not recomputed for the chart's model).
  std::vector<std::vector<std::size_t>> member_of(states.size());
  for (std::size_t c = 0; c < components.size(); ++c) {
    for (int s : components[c]) {
      if (s >= 0 && s < nbr_states) {
        member_of[static_cast<std::size_t>(s)].push_back(c);
      }
    }
  }
  const auto widen = [&](int s, double xmin, double ymin, double xmax, double ymax) {
    for (std::size_t c : member_of[static_cast<std::size_t>(s)]) {
      component_box& box = boxes[c];
      box.xmin = std::min(box.xmin, xmin);
      box.ymin = std::min(box.ymin, ymin);
      box.xmax = std::max(box.xmax, xmax);
      box.ymax = std::max(box.ymax, ymax);
    }
  };
  for (int s = 0; s < nbr_states; ++s) {
    const plx_tpen_etat& e = states[static_cast<std::size_t>(s)];
    const double r = e.mon_diametre() / 2 + box_margin;
    widen(s, e.ma_posx() - r, e.ma_posy() - r, e.ma_posx() + r, e.ma_posy() + r);
  }
  // A transition counts for the components of its source and of its target;
  // counting it twice for one component changes no extreme.
  for (const plx_tpen_transition& t : chart.ma_table_transitions()) {
    const double xmin = t.posxmin() - box_margin;
    const double ymin = t.posymin() - box_margin;
    const double xmax = t.posxmax() + box_margin;
    const double ymax = t.posymax() + box_margin;
    for (int s : {t.mon_ident_etat_amont(), t.mon_ident_etat_aval()}) {
      if (s >= 0 && s < nbr_states) {
        widen(s, xmin, ymin, xmax, ymax);
      }
    }
  }
  return boxes;
}

chart_point halfway_along(const std::vector<chart_point>& line) {
  double length = 0;
  for (std::size_t i = 1; i < line.size(); ++i) {
    length += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
  }
  double left = length / 2;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const double step = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    if (step >= left && step > 0) {
      const double u = left / step;
      return {line[i - 1].x + u * (line[i].x - line[i - 1].x),
              line[i - 1].y + u * (line[i].y - line[i - 1].y)};
    }
    left -= step;
  }
  return line.empty() ? chart_point{} : line.back();
}

} // namespace pellox
