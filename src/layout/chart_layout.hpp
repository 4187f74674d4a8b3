// Arranging a chart: every state, bend point, label and the ends of initial and
// final transitions placed anew by Graphviz's layered layout, on a copy of the
// chart. Only positions change; every other field stays as it was.
//
// The result: states on whole units, no two overlapping; each connected
// component laid out on its own, the components side by side from left to right
// in component order; initial transitions entering their state from the left;
// transitions straight or with at most two bend points taken from Graphviz's
// curve, parallel ones apart; self-loops by the chart's own loop arrangement;
// final transitions ending a short way below their state; no label over a state
// (circle, name, actions) or another label.
#pragma once

#include <vector>

#include "layout/graph_engine.hpp"
#include "layout/text_metrics.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "util/strings.hpp"

namespace pellox::layout {

struct arrange_options {
  direction flow = direction::top_to_bottom;
  // When not empty, only these states and the transitions touching them move;
  // every other position is kept.
  std::vector<int> selection;
};

// Fills `result` with the arranged copy of `chart` and returns true; or returns
// false with a one-line reason ("the chart has no state to arrange", Graphviz's
// failure, ...), `result` untouched.
bool arrange(const plx_tpen_fichier& chart, const arrange_options& options,
             plx_tpen_fichier& result, String& why, graph_engine& engine,
             const text_metrics& metrics);
// The same with Graphviz and the pictures' metrics.
bool arrange(const plx_tpen_fichier& chart, const arrange_options& options,
             plx_tpen_fichier& result, String& why);

// "top-to-bottom" / "left-to-right", and back (nothing for any other text).
String direction_name(direction flow);
bool direction_from_name(const String& name, direction& flow);

} // namespace pellox::layout
