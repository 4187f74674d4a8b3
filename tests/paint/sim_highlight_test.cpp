// The simulation's marks: what a session shows (its configuration, fired
// transitions, a run's configuration, a terminated automaton, a failure), and how
// the chart painter paints them into the recorder.
#include <gtest/gtest.h>

#include <algorithm>

#include "chartfile/reader.hpp"
#include "paint/chart_painter.hpp"
#include "paint/sim_highlight.hpp"
#include "recording_backend.hpp"
#include "test_chart.hpp"

namespace {

using namespace pellox::paint;
using pellox::sim::sim_session;

// The trailing slash lets example() append a bare file name.
const std::string examples = std::string(PELLOX_SOURCE_DIR) + "/examples/";

// Reads examples/NAME.plx with a fresh name generator and loads a session from it; EXPECT rather
// than ASSERT is used because gtest's ASSERT macros can only appear in functions returning void.
std::unique_ptr<sim_session> example(const std::string& name) {
  plx_read_options quiet;
  quiet.names = std::make_shared<plx_name_generator>();
  const plx_read_result read = parse(examples + name + ".plx", quiet);
  EXPECT_TRUE(read) << read.message;
  pellox::sim::session_load loaded = sim_session::load(*read.chart, examples + name + ".plx");
  EXPECT_TRUE(loaded) << loaded.message;
  return std::move(loaded.session);
}

TEST(SimHighlight, ShowsTheConfigurationFiredTransitionsAndPresentSignals) {
  auto s = example("lift");
  // Before the first step no instant has run, so the corner holds that single line and nothing
  // else.
  EXPECT_EQ(sim_highlight(*s).corner, std::vector<String>{"before instant 1"});
  // The first step runs instant 1 with no input; "call" is then pressed, so the second step runs
  // instant 2 with it present.
  s->step();
  s->press("call");
  s->step();
  const highlight marks = sim_highlight(*s);
  EXPECT_EQ(marks.active_states, std::vector<int>{1});
  EXPECT_EQ(marks.fired_transitions, std::vector<int>{1});
  EXPECT_TRUE(marks.terminated_states.empty());
  // The corner lists the instant, then outputs, locals and actions; "-" stands where no local is
  // present.
  EXPECT_EQ(marks.corner, (std::vector<String>{"instant 2", "outputs: close_door", "locals: -",
                                               "actions: close_door"}));
  // An earlier line of the trace, clicked.
  s->show(0);
  EXPECT_EQ(sim_highlight(*s).active_states, std::vector<int>{0});
  EXPECT_EQ(sim_highlight(*s).fired_transitions, std::vector<int>{0});
}

// Halted is reached at instant 2 (per the step comment); the next step is instant 3, where lift's
// single automaton has terminated, so no state is active and all 6 of its states carry the
// terminated mark.
TEST(SimHighlight, AChartThatTerminatedShowsItsAutomatonAsSuch) {
  auto s = example("lift");
  s->step();
  s->press("alarm");
  s->step(); // into the final state Halted
  s->step();
  const highlight marks = sim_highlight(*s);
  EXPECT_TRUE(marks.active_states.empty());
  EXPECT_EQ(marks.terminated_states.size(), 6U) << "every state of lift's one automaton";
  EXPECT_EQ(marks.corner.front(), "instant 3: terminated");
}

// In uses_run, state 0 runs another chart; child_configurations pairs that state's index with the
// run chart's configuration written in braces.
TEST(SimHighlight, AStateRunningAChartShowsThatChartsConfiguration) {
  auto s = example("uses_run");
  s->step();
  s->press("hall_button");
  s->step();
  const highlight marks = sim_highlight(*s);
  EXPECT_EQ(marks.active_states, std::vector<int>{0});
  // One pair only: state 0, whose run chart is in Closing at instant 2.
  EXPECT_EQ(marks.child_configurations, (std::vector<std::pair<int, String>>{{0, "{Closing}"}}));
}

// Built in memory: an initial strong transition (source -1) into S, then two identical S to T
// transitions on "a"; with "a" pressed at instant 2 both can fire, so that instant fails.
TEST(SimHighlight, AFailedInstantMarksWhatItNames) {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_synccharts);
  chart.def_nom_module("overlap");
  chart.ma_table_inputs() = {{"pure", "a"}};
  test_chart::add_state(chart, "S", 2, 2);
  test_chart::add_state(chart, "T", 6, 2);
  // This initial transition takes index 0, so the two overlapping ones are 1 and 2.
  test_chart::add_transition(chart, -1, 0, plx_tpen_transition::kind_strong);
  test_chart::add_transition(chart, {.source = 0, .target = 1, .condition = "a"});
  test_chart::add_transition(chart, {.source = 0, .target = 1, .condition = "a"});
  pellox::sim::session_load loaded = sim_session::load(chart, "");
  ASSERT_TRUE(loaded) << loaded.message;
  loaded.session->step();
  loaded.session->press("a");
  loaded.session->step();
  const highlight marks = sim_highlight(*loaded.session);
  // A failed instant changes no configuration, so S (index 0) is still the active state.
  EXPECT_EQ(marks.active_states, std::vector<int>{0}) << "the configuration before it";
  EXPECT_EQ(marks.failing_states, std::vector<int>{0});
  EXPECT_EQ(marks.failing_transitions, (std::vector<int>{1, 2}));
  // rfind(prefix, 0) == 0 is a prefix test: the last corner line starts with the failure reason,
  // whatever detail follows.
  EXPECT_EQ(marks.corner.back().rfind("instant 2 fails: several transitions can fire", 0), 0U)
      << marks.corner.back();
}

// The marks here are set by hand rather than taken from a session, so each kind of mark is checked
// on its own state.
TEST(ChartPainterHighlights, PaintsFillsThickLinesTextsAndLeavesThinLines) {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_synccharts);
  test_chart::add_state(chart, "A", 2, 2);
  test_chart::add_state(chart, "B", 6, 2);
  test_chart::add_state(chart, "C", 2, 6);
  test_chart::add_transition(chart, 0, 1, plx_tpen_transition::kind_weak);
  OFL_recording_backend rec;
  OFL_vision_sheet vision(rec);
  // A 400 by 300 frame; the expected centres below are 30 pixels per chart unit: A at (2, 2) gives
  // (60, 60), B at (6, 2) gives (180, 60).
  frame where;
  where.width = 400;
  where.height = 300;
  chart_painter painter(chart, vision, where);
  highlight marks;
  marks.active_states = {0};
  marks.terminated_states = {2};
  marks.failing_states = {1};
  marks.fired_transitions = {0};
  marks.child_configurations = {{0, "{Idle}"}};
  marks.corner = {"instant 4", "outputs: x"};
  painter.highlights(marks);

  // Fills are recorded as pies; centre_of takes the first pie of a colour and adds half its width
  // and height (x2, y2) to its corner, or gives (-1, -1) when no pie has that colour.
  const auto pies = rec.of(OFL_draw_op::pie);
  const auto centre_of = [&](colour c) {
    const auto it =
        std::find_if(pies.begin(), pies.end(), [&](const OFL_drawn& d) { return d.colour == c; });
    return it == pies.end() ? std::pair{-1, -1}
                            : std::pair{it->x1 + it->x2 / 2, it->y1 + it->y2 / 2};
  };
  EXPECT_EQ(centre_of(active_fill), (std::pair{60, 60}));
  EXPECT_EQ(centre_of(failing_fill), (std::pair{180, 60}));
  EXPECT_EQ(centre_of(terminated_fill), (std::pair{60, 180}));
  // Only the fired transition is drawn as a line, so each recorded line must carry the fired ink
  // and the thick width.
  const auto lines = rec.of(OFL_draw_op::line);
  ASSERT_FALSE(lines.empty());
  for (const OFL_drawn& l : lines) {
    EXPECT_EQ(l.colour, fired_ink);
    EXPECT_EQ(l.width, highlight_width);
  }
  const auto texts = rec.texts();
  // The child configuration and both corner lines must appear among the recorded texts.
  for (const char* t : {"{Idle}", "instant 4", "outputs: x"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
  }
  // Whatever is drawn after keeps the thin line.
  EXPECT_EQ(rec.calls().back().width, 0);
  // Each clip pushed while painting must have been popped.
  EXPECT_EQ(rec.clip_depth(), 0);
}

} // namespace
