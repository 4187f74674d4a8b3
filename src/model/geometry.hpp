// The drawing geometry of a chart, shared by the FIG export and the chart view:
// where a transition's line runs and where its ends meet the state circles, the
// text of a transition's label, and the boxes around the connected components.
// Everything is in chart units; the FIG export and the view scale it each their
// own way.
#pragma once

#include <vector>

#include "model/plx_tpen_etat.hpp"
#include "model/plx_tpen_transition.hpp"
#include "util/strings.hpp"

class plx_tpen_fichier;

// Moves (*px, *py), the centre of a circle of radius r, onto the circle in the
// direction of the reference point (a, b), snapping to the vertical or the
// horizontal when the direction is within r/20 of them. In the snapped cases one
// coordinate is copied from the reference point.
void frontieres_corrections(double a, double b, double r, double* px, double* py);

namespace pellox {

struct chart_point {
  double x = 0;
  double y = 0;
  bool operator==(const chart_point&) const = default;
};

// A transition's line through the centres of its states, before any end is moved
// onto a circle: the start (the source's centre, or for an initial transition its
// first intermediate point, or failing that the target's centre), the remaining
// intermediate points, then the target's centre. `source` and `target` are the
// states at the ends, null when the transition has none (or its identifier
// designates no state). The points are empty when there is nothing to draw: no
// source, no target and no intermediate point.
struct transition_course {
  std::vector<chart_point> points;
  const plx_tpen_etat* source = nullptr;
  const plx_tpen_etat* target = nullptr;
};
// A transition's intermediate (bend) points, in order; a dangling last
// coordinate (an odd-length list) is not a point.
std::vector<chart_point> bend_points(const plx_tpen_transition& transition);

transition_course transition_centre_line(const plx_tpen_transition& transition,
                                         const std::vector<plx_tpen_etat>& states);

// The point halfway along a poly-line, by its length; its last point when it has
// no length, the origin when it has no point.
chart_point halfway_along(const std::vector<chart_point>& line);

// The poly-line as drawn, arrow head at its last point: the start moved onto the
// source's circle toward the next point, the intermediate points unchanged, the
// end moved onto the target's circle toward the previous (already moved) point.
// Two lines would have no length and get a short one instead: a final transition
// without intermediate points leaves its source's circle one unit to the right;
// an initial one without intermediate points comes from one unit left of its
// target's circle. Empty when there is nothing to draw.
std::vector<chart_point> transition_polyline(const plx_tpen_transition& transition,
                                             const std::vector<plx_tpen_etat>& states);

// The label text of a transition: the priority ("<other> " for the default
// transition, "<n> " for a priority n, nothing for none), the condition, then "/"
// and the action texts separated by ",". An action identifier that designates no
// action text adds nothing but its comma; when the first one does so, the "/" is
// left out too.
String transition_label(const plx_tpen_transition& transition, const std::vector<String>& actions);

// The box drawn around a connected component, with a margin of 0.5 on every
// side: it covers the component's state circles and the points and labels of
// every transition leaving or entering one of them. A component with no valid
// state keeps the starting values: 1e12 for the minima, 0 for the maxima.
struct component_box {
  double xmin = 0;
  double ymin = 0;
  double xmax = 0;
  double ymax = 0;
};
// One box per component, in component order, all found in one pass over the
// states and one over the transitions.
std::vector<component_box> component_boxes(const plx_tpen_fichier& chart);

} // namespace pellox
