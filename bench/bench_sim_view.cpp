// One step of the editor's Sim mode on a chart of 2,000 states (50 automata of 40
// states, a ring each): the instant, the marks taken from the session and the
// sheet repainted with them, into a backend that draws nothing (the painter's own
// work). On the editor's sheet (950 × 500 pixels at scale 30, objects outside it
// skipped) and on the whole chart at once (a zoomed-out view: nothing skipped).
// The goal is a frame: under 16 ms.
#include <benchmark/benchmark.h>

#include "paint/chart_painter.hpp"
#include "paint/sim_highlight.hpp"
#include "test_chart.hpp"

namespace {

constexpr int automata = 50;
constexpr int ring = 40;

class null_backend final : public OFL_draw_backend {
public:
  bool make_current(pellox::paint::window*) override { return true; }
  void push_clip(int, int, int, int) override { ++calls; }
  void pop_clip() override { ++calls; }
  void color(pellox::paint::colour) override { ++calls; }
  void line_style(int, int) override { ++calls; }
  void line(int, int, int, int) override { ++calls; }
  void rect(int, int, int, int) override { ++calls; }
  void rectf(int, int, int, int) override { ++calls; }
  void arc(int, int, int, int, double, double) override { ++calls; }
  void pie(int, int, int, int, double, double) override { ++calls; }
  void font(int, int) override { ++calls; }
  void text(const char*, int, int, int, int, int) override { ++calls; }
  long calls = 0;
};

// Each automaton a row of states: state k goes to k + 1 on `go` (the last back to
// the first, over two bend points), emitting `tick`.
plx_tpen_fichier rings() {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_synccharts);
  chart.def_nom_module("rings");
  chart.ma_table_inputs() = {{"pure", "go"}, {"pure", "stop"}};
  chart.ma_table_outputs() = {{"pure", "tick"}};
  chart.ma_table_actions() = {"tick"};
  for (int a = 0; a < automata; ++a) {
    for (int k = 0; k < ring; ++k) {
      String name = "s";
      name += std::to_string(a);
      name += '_';
      name += std::to_string(k);
      test_chart::add_state(chart, name, 2 + 3 * k, 2 + 3 * a);
    }
  }
  for (int a = 0; a < automata; ++a) {
    const int first = a * ring;
    test_chart::add_transition(chart, -1, first, plx_tpen_transition::kind_strong);
    for (int k = 0; k < ring; ++k) {
      const int from = first + k;
      const int to = k + 1 < ring ? from + 1 : first;
      test_chart::transition_row row{.source = from,
                                     .target = to,
                                     .kind = plx_tpen_transition::kind_weak,
                                     .condition = "go and not stop",
                                     .label_x = 2.5 + 3 * k,
                                     .label_y = 1.2 + 3 * a,
                                     .actions = {0}};
      if (to == first) {
        row.points = {2.0 + 3 * k, 3.2 + 3 * a, 2.0, 3.2 + 3 * a};
      }
      test_chart::add_transition(chart, row);
    }
  }
  chart.update_simple_connexite();
  return chart;
}

void step_and_repaint(benchmark::State& state, bool whole) {
  const plx_tpen_fichier chart = rings();
  pellox::sim::session_load loaded = pellox::sim::sim_session::load(chart, "");
  if (!loaded) {
    state.SkipWithError(loaded.message.c_str());
    return;
  }
  pellox::sim::sim_session& session = *loaded.session;
  null_backend backend;
  OFL_vision_sheet vision(backend);
  pellox::paint::frame where;
  where.origin_x = 10;
  where.origin_y = 60;
  where.culls = true;
  where.left = 10;
  where.top = 60;
  where.width = whole ? 3 * ring * 30 + 100 : 950;
  where.height = whole ? 3 * automata * 30 + 100 : 500;
  pellox::paint::chart_painter painter(chart, vision, where);
  session.step();
  for (auto _ : state) {
    session.press("go");
    session.step();
    const pellox::paint::highlight marks = pellox::paint::sim_highlight(session);
    painter.whole_chart(pellox::paint::background_grey);
    painter.highlights(marks);
    // The trace grows with every step: Back keeps a snapshot per instant.
    if (session.trace().size() > 1000) {
      state.PauseTiming();
      session.reset();
      state.ResumeTiming();
    }
  }
  state.counters["calls_per_step"] =
      benchmark::Counter(static_cast<double>(backend.calls), benchmark::Counter::kAvgIterations);
}

void BM_SimStepRepaintSheet(benchmark::State& state) {
  step_and_repaint(state, false);
}
void BM_SimStepRepaintWholeChart(benchmark::State& state) {
  step_and_repaint(state, true);
}
BENCHMARK(BM_SimStepRepaintSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimStepRepaintWholeChart)->Unit(benchmark::kMillisecond);

} // namespace
