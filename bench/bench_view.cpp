// Full repaint of a large chart: 2,000 states and 4,000 transitions with labels,
// actions, bend points and every kind of marker. Through the recording backend
// (the view's own work, no display) and, when a display is there, through the
// toolkit into a real window, with the X server's work included. Then pointer
// motion over the same chart: hit tests and highlight.
#include <benchmark/benchmark.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdlib>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "large_chart.hpp"
#include "recording_backend.hpp"
#include "view/visusynccharts.hpp"

namespace {

const plx_tpen_fichier& shared_chart() {
  static const plx_tpen_fichier chart = bench_chart::large_chart();
  return chart;
}

void repaint_recorded(benchmark::State& state, int scale, int width, int height) {
  Fl_Window window(width + 20, height + 70);
  window.end();
  visusynccharts view(shared_chart());
  OFL_recording_backend rec;
  view.vision().use_backend(rec);
  view.fl_add_visusynccharts(&window, 10, 60, width, height, FL_BLACK, scale);
  std::size_t calls = 0;
  for (auto _ : state) {
    rec.clear();
    view.xforms_draw();
    calls = rec.calls().size();
    benchmark::DoNotOptimize(calls);
  }
  state.counters["states"] = view.nbr_etats();
  state.counters["transitions"] = view.nbr_transitions();
  state.counters["calls"] = static_cast<double>(calls);
}

// The editor's sheet at the starting zoom: most of the chart lies off the sheet.
void BM_repaint_recorded_editor_sheet(benchmark::State& state) {
  repaint_recorded(state, 30, 950, 500);
}
BENCHMARK(BM_repaint_recorded_editor_sheet)->Unit(benchmark::kMillisecond);

// Zoomed out to 5 pixels per unit: the whole chart on the sheet, without texts.
void BM_repaint_recorded_zoomed_out(benchmark::State& state) {
  repaint_recorded(state, 5, 950, 700);
}
BENCHMARK(BM_repaint_recorded_zoomed_out)->Unit(benchmark::kMillisecond);

// The worst case: a sheet big enough for the whole chart at 30 pixels per unit,
// every state, text and marker drawn.
void BM_repaint_recorded_everything_visible(benchmark::State& state) {
  repaint_recorded(state, 30, 4600, 3700);
}
BENCHMARK(BM_repaint_recorded_everything_visible)->Unit(benchmark::kMillisecond);

// Through the toolkit into a window on the display, waiting for the X server to
// finish each repaint.
void repaint_on_display(benchmark::State& state, int scale) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  fl_open_display();
  Fl_Window window(970, 570, "pellox bench");
  window.end();
  visusynccharts view(shared_chart());
  view.fl_add_visusynccharts(&window, 10, 60, 950, 500, FL_BLACK, scale);
  window.show();
  for (int i = 0; i < 100 && !window.visible_r(); ++i) {
    Fl::wait(0.05);
  }
  Fl::flush();
  for (auto _ : state) {
    view.xforms_draw();
    XSync(fl_display, False);
  }
  view.fl_sup_visusynccharts();
  window.hide();
  Fl::check();
}

void BM_repaint_display_editor_sheet(benchmark::State& state) {
  repaint_on_display(state, 30);
}
BENCHMARK(BM_repaint_display_editor_sheet)->Unit(benchmark::kMillisecond);

void BM_repaint_display_zoomed_out(benchmark::State& state) {
  repaint_on_display(state, 5);
}
BENCHMARK(BM_repaint_display_zoomed_out)->Unit(benchmark::kMillisecond);

// Pointer motion over the same chart: every label, state and line is hit-tested
// at each event, the object found before is painted back in its colours and the
// one under the pointer in red. The pointer walks a path over the editor's
// sheet that crosses states, lines, labels and empty space.
void BM_motion_hit_and_highlight(benchmark::State& state) {
  Fl_Window window(970, 570);
  window.end();
  visusynccharts view(shared_chart());
  OFL_recording_backend rec;
  view.vision().use_backend(rec);
  view.fl_add_visusynccharts(&window, 10, 60, 950, 500, FL_BLACK, 30);
  std::vector<std::pair<int, int>> path;
  for (int k = 0; k < 400; ++k) {
    path.emplace_back(10 + (k * 37) % 950, 60 + (k * 53) % 500);
  }
  std::size_t k = 0;
  int hits = 0;
  for (auto _ : state) {
    rec.clear();
    const auto& [x, y] = path[k++ % path.size()];
    view.motion(x, y);
    hits += view.hover_kind() != visusynccharts::object_none ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["states"] = view.nbr_etats();
  state.counters["transitions"] = view.nbr_transitions();
  state.counters["hit_ratio"] =
      static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_motion_hit_and_highlight)->Unit(benchmark::kMicrosecond);

} // namespace
