// Charts with nothing to arrange, and Graphviz failing at the seam: a reason
// that says why, and the result left as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "layout/chart_layout.hpp"
#include "layout_rules.hpp"
#include "test_chart.hpp"
#include "test_files.hpp"

namespace {

using test_chart::add_state;
using test_chart::add_transition;

// This is the smallest chart that can be arranged: two states and one strong transition between
// them. It serves as a result that a refusal must leave unchanged, and as input that gets as far
// as the graph engine.
plx_tpen_fichier two_states_joined() {
  plx_tpen_fichier chart = test_chart::chart_of_model(plx_tpen_fichier::model_synccharts);
  chart.def_nom_module("joined");
  add_state(chart, "A", 3, 3);
  add_state(chart, "B", 8, 3);
  add_transition(chart, 0, 1, plx_tpen_transition::kind_strong);
  return chart;
}

// The label is for failure messages, make builds the chart that arrange must refuse, and reason is
// the exact text expected in why.
struct refusal_case {
  const char* what;
  plx_tpen_fichier (*make)();
  const char* reason;
};

const refusal_case refusals[] = {
    {"no state",
     [] {
       plx_tpen_fichier c = test_chart::chart_of_model(plx_tpen_fichier::model_basic);
       c.def_nom_module("empty");
       return c;
     },
     "the chart has no state to arrange"},
    {"one state",
     [] {
       plx_tpen_fichier c = test_chart::chart_of_model(plx_tpen_fichier::model_parallel);
       c.def_nom_module("one");
       add_state(c, "A", 2, 2);
       // A loop on the only state still gives no pair of states to arrange.
       add_transition(c, 0, 0, plx_tpen_transition::kind_strong, {3, 3, 3, 1}, 3, 2);
       return c;
     },
     "the chart has a single state: there is nothing to arrange"},
    {"only loops",
     [] {
       plx_tpen_fichier c = test_chart::chart_of_model(plx_tpen_fichier::model_light_esterel);
       c.def_nom_module("loops");
       add_state(c, "A", 2, 2);
       add_state(c, "B", 6, 2);
       add_transition(c, 0, 0, plx_tpen_transition::kind_strong, {3, 3, 3, 1}, 3, 2);
       add_transition(c, 1, 1, plx_tpen_transition::kind_strong, {7, 3, 7, 1}, 7, 2);
       // This transition's source is -1, which the expected reason counts among the initial
       // transitions. It joins no two different states.
       add_transition(c, -1, 1, plx_tpen_transition::kind_strong, {4, 2}, 4, 1);
       return c;
     },
     "no transition joins two different states (only loops, initial or final transitions): "
     "there is nothing to arrange"},
    {"no model",
     [] {
       // This chart has two states but is never given a model.
       plx_tpen_fichier c;
       add_state(c, "A", 2, 2);
       add_state(c, "B", 6, 2);
       return c;
     },
     "the chart has no model"},
};

TEST(LayoutRefusals, NothingToArrangeIsSaidAndNothingChanges) {
  for (const refusal_case& c : refusals) {
    const plx_tpen_fichier chart = c.make();
    // The result starts as a valid chart whose text is captured first, so anything arrange writes
    // before refusing shows up as a change.
    plx_tpen_fichier result = two_states_joined();
    const String untouched = layout_rules::text_of(result);
    String why;
    EXPECT_FALSE(pellox::layout::arrange(chart, {}, result, why)) << c.what;
    EXPECT_EQ(why, c.reason) << c.what;
    EXPECT_EQ(layout_rules::text_of(result), untouched) << c.what;
  }
}

// Graphviz failing, as a fault at the seam.
class failing_engine final : public pellox::layout::graph_engine {
public:
  bool lay_out(const pellox::layout::graph_request& request, pellox::layout::graph_result&,
               String& why) override {
    // Recording the node count proves that arrange reached the engine with the chart's states.
    asked = request.nodes.size();
    why = "Graphviz could not lay the chart out: out of memory";
    return false;
  }
  std::size_t asked = 0;
};

TEST(LayoutRefusals, AGraphvizFailureIsTheReasonAndNothingChanges) {
  const plx_tpen_fichier chart = two_states_joined();
  // The result is renamed "sentinel" so that any arranged output copied from chart, named
  // "joined", would show as a change.
  plx_tpen_fichier result = chart;
  result.def_nom_module("sentinel");
  const String untouched = layout_rules::text_of(result);
  failing_engine engine;
  const pellox::layout::picture_metrics metrics;
  String why;
  EXPECT_FALSE(pellox::layout::arrange(chart, {}, result, why, engine, metrics));
  // The two nodes are the two states of two_states_joined.
  EXPECT_EQ(engine.asked, 2u);
  EXPECT_EQ(why, "Graphviz could not lay the chart out: out of memory");
  EXPECT_EQ(layout_rules::text_of(result), untouched);
}

TEST(LayoutRefusals, ASelectionNamingNoStateIsRefused) {
  const plx_tpen_fichier chart = two_states_joined();
  plx_tpen_fichier result;
  String why;
  pellox::layout::arrange_options options;
  // State 0 exists but 7 does not in a two-state chart, and the reason names 7.
  options.selection = {0, 7};
  EXPECT_FALSE(pellox::layout::arrange(chart, options, result, why));
  EXPECT_EQ(why, "the selection names state 7, which the chart does not have");
}

// Graphviz writes its warnings on the standard error stream unless told not to.
TEST(LayoutRefusals, GraphvizPrintsNothing) {
  // The process id keeps the capture file apart from other test processes running at the same
  // time.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("pellox_gv_" + std::to_string(::getpid()));
  // Flushing before the redirect keeps output that was already buffered out of the file.
  std::fflush(stderr);
  // Saves a copy of descriptor 2 so that stderr can be put back afterwards.
  const int saved = ::dup(2);
  const int into = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(into, 0);
  ::dup2(into, 2);
  plx_tpen_fichier chart = two_states_joined();
  // Many parallel transitions with long labels: dot's work at its hardest.
  for (int k = 0; k < 12; ++k) {
    // Adds twelve transitions in alternating directions between the two states, each with a
    // 40-letter condition of a different letter.
    test_chart::add_transition(
        chart, {.source = k % 2, .target = 1 - k % 2, .condition = String(40, 'a' + k)});
  }
  plx_tpen_fichier result;
  String why;
  const bool ok = pellox::layout::arrange(chart, {}, result, why);
  // Flushing again puts anything buffered during arrange into the file before stderr is restored.
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(into);
  EXPECT_TRUE(ok) << why;
  // An empty file means nothing reached stderr while arranging.
  EXPECT_EQ(test_files::read_file(file.string()), "");
  std::filesystem::remove(file);
}

} // namespace
