#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "layout/graph_engine.hpp"

namespace pellox::layout {

namespace {

// Graphviz counts in points, 72 to the inch; a chart unit is one inch to it.
constexpr double points = 72.0;

// What Graphviz said while a layout ran, instead of its standard error stream.
String& said() {
  static String text;
  return text;
}

int collect(char* message) {
  if (message != nullptr) {
    said() += message;
  }
  return 0;
}

// Graphviz's error reporting turned to `said` for the life of the object, and
// turned back after.
class quiet_graphviz {
public:
  quiet_graphviz() : level_(agseterr(AGERR)), handler_(agseterrf(collect)) { said().clear(); }
  ~quiet_graphviz() {
    agseterrf(handler_);
    agseterr(level_);
  }
  quiet_graphviz(const quiet_graphviz&) = delete;
  quiet_graphviz& operator=(const quiet_graphviz&) = delete;

private:
  agerrlevel_t level_;
  agusererrf handler_;
};

struct graph_free {
  void operator()(Agraph_t* g) const { agclose(g); }
};
using graph_ptr = std::unique_ptr<Agraph_t, graph_free>;

String inches(double units) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", units);
  return text;
}

void set(void* object, const char* name, const String& value) {
  agsafeset(object, const_cast<char*>(name), const_cast<char*>(value.c_str()),
            const_cast<char*>(""));
}

// A label of exactly the size asked for: an empty table cell of that size.
void fixed_label(Agraph_t* g, Agedge_t* e, const box_size& size) {
  const auto pt = [](double units) {
    return std::to_string(std::max(1, static_cast<int>(std::ceil(units * points))));
  };
  String html = "<TABLE BORDER=\"0\" CELLBORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\">"
                "<TR><TD FIXEDSIZE=\"TRUE\" WIDTH=\"";
  html.append(pt(size.width)).append("\" HEIGHT=\"").append(pt(size.height));
  html.append("\"></TD></TR></TABLE>");
  char* value = agstrdup_html(g, const_cast<char*>(html.c_str()));
  agsafeset(e, const_cast<char*>("label"), value, const_cast<char*>(""));
  agstrfree(g, value);
}

// One context for the life of the process: its plugins and their configuration
// are read once, and libgvc never gives all of a context's memory back, so a
// context per layout would grow the process at every Arrange.
GVC_t* shared_context() {
  static GVC_t* const context = [] {
    const quiet_graphviz quiet;
    return gvContext();
  }();
  return context;
}

class graphviz final : public graph_engine {
public:
  graphviz() : context_(shared_context()) {}

  bool lay_out(const graph_request& request, graph_result& result, String& why) override {
    const quiet_graphviz quiet;
    if (context_ == nullptr) {
      why = "Graphviz could not start (no layout context)";
      return false;
    }
    graph_ptr g(agopen(const_cast<char*>("chart"), Agdirected, nullptr));
    if (!g) {
      why = String("Graphviz could not make a graph: ").append(said());
      return false;
    }
    set(g.get(), "rankdir", request.flow == direction::left_to_right ? "LR" : "TB");
    set(g.get(), "nodesep", inches(request.node_gap));
    set(g.get(), "ranksep", inches(request.rank_gap));
    set(g.get(), "splines", "true");
    // Network simplex, for ranks and for positions, stopped after a few rounds
    // per node: on large charts its last rounds cost the most and change little.
    set(g.get(), "nslimit", "2");
    set(g.get(), "nslimit1", "2");
    std::vector<Agnode_t*> nodes;
    nodes.reserve(request.nodes.size());
    for (std::size_t i = 0; i < request.nodes.size(); ++i) {
      const String name = String("n").append(std::to_string(i));
      Agnode_t* n = agnode(g.get(), const_cast<char*>(name.c_str()), 1);
      set(n, "shape", "box");
      set(n, "fixedsize", "true");
      set(n, "label", "");
      set(n, "width", inches(request.nodes[i].width));
      set(n, "height", inches(request.nodes[i].height));
      nodes.push_back(n);
    }
    std::vector<Agedge_t*> edges;
    edges.reserve(request.edges.size());
    for (std::size_t i = 0; i < request.edges.size(); ++i) {
      const graph_request::edge& edge = request.edges[i];
      const String name = String("e").append(std::to_string(i));
      Agedge_t* e = agedge(g.get(), nodes.at(edge.tail), nodes.at(edge.head),
                           const_cast<char*>(name.c_str()), 1);
      if (edge.label.width > 0 || edge.label.height > 0) {
        fixed_label(g.get(), e, edge.label);
      }
      edges.push_back(e);
    }
    if (gvLayout(context_, g.get(), "dot") != 0) {
      gvFreeLayout(context_, g.get());
      why = "Graphviz could not lay the chart out";
      if (!said().empty()) {
        why.append(": ").append(said());
      }
      while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) {
        why.pop_back();
      }
      return false;
    }
    const boxf bb = GD_bb(g.get());
    const auto to_chart = [&bb](pointf p) {
      return chart_point{(p.x - bb.LL.x) / points, (bb.UR.y - p.y) / points};
    };
    result.width = (bb.UR.x - bb.LL.x) / points;
    result.height = (bb.UR.y - bb.LL.y) / points;
    result.nodes.clear();
    for (Agnode_t* n : nodes) {
      result.nodes.push_back(to_chart(ND_coord(n)));
    }
    result.curves.assign(edges.size(), {});
    result.labels.assign(edges.size(), {});
    for (std::size_t i = 0; i < edges.size(); ++i) {
      Agedge_t* e = edges[i];
      if (const splines* spl = ED_spl(e)) {
        for (int b = 0; b < spl->size; ++b) {
          const bezier& curve = spl->list[b];
          for (int k = 0; k < curve.size; ++k) {
            result.curves[i].push_back(to_chart(curve.list[k]));
          }
        }
      }
      if (const textlabel_t* label = ED_label(e)) {
        result.labels[i] = to_chart(label->pos);
      }
    }
    gvFreeLayout(context_, g.get());
    return true;
  }

private:
  GVC_t* context_;
};

} // namespace

std::unique_ptr<graph_engine> graphviz_engine() {
  return std::make_unique<graphviz>();
}

} // namespace pellox::layout
