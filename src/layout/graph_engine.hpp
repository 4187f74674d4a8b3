// The seam between pellox and the layered layout: a graph of boxes in, the
// boxes' centres, the edges' curves and the edge labels' centres out. Graphviz
// ("dot", through libgvc) is the one engine the program uses; tests put a
// failing one in its place.
#pragma once

#include <memory>
#include <vector>

#include "model/geometry.hpp"
#include "util/strings.hpp"

namespace pellox::layout {

enum class direction { top_to_bottom, left_to_right };

// Sizes and positions in chart units, y growing downward as on the sheet.
struct box_size {
  double width = 0;
  double height = 0;
};

struct graph_request {
  direction flow = direction::top_to_bottom;
  // Room around each node and between ranks.
  double node_gap = 0.6;
  double rank_gap = 0.8;
  std::vector<box_size> nodes;
  struct edge {
    int tail = 0;
    int head = 0;
    // No label when both sides are 0.
    box_size label;
  };
  std::vector<edge> edges;
};

struct graph_result {
  // The whole drawing's size; every position lies within (0, 0, width, height).
  double width = 0;
  double height = 0;
  std::vector<chart_point> nodes;
  // Each edge's curve as cubic Bézier control points (1 + 3k of them), from the
  // tail's side to the head's.
  std::vector<std::vector<chart_point>> curves;
  // The centre of each edge's label (meaningless for an edge without one).
  std::vector<chart_point> labels;
};

class graph_engine {
public:
  virtual ~graph_engine() = default;
  // False with a one-line reason when the graph could not be laid out.
  virtual bool lay_out(const graph_request& request, graph_result& result, String& why) = 0;
};

// Graphviz's dot. Prints nothing: its warnings and errors become the reason.
std::unique_ptr<graph_engine> graphviz_engine();

} // namespace pellox::layout
