// Pictures of a large chart (2,000 states, 4,000 transitions): the whole export
// to SVG, PDF and PNG into memory, bounds measured and texts laid out, at the
// editor's scale. Reports the time and the process's peak resident memory
// (peak_RSS_MB, which counts cairo's and pango's own allocations).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <sstream>

#include "large_chart.hpp"
#include "picture/picture.hpp"

namespace {

using pellox::picture::picture_format;

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_picture(benchmark::State& state, picture_format format) {
  static const plx_tpen_fichier chart = bench_chart::large_chart();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    if (!pellox::picture::write_picture(chart, format, pellox::picture::default_scale, out)) {
      state.SkipWithError("the picture was not written");
      return;
    }
    bytes = out.str().size();
    benchmark::DoNotOptimize(bytes);
  }
  const pellox::picture::layout at =
      pellox::picture::picture_layout(chart, pellox::picture::default_scale);
  state.counters["width_px"] = at.width;
  state.counters["height_px"] = at.height;
  state.counters["file_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["peak_RSS_MB"] = peak_rss_mb();
}

// The bounds alone: the chart painted into the measuring backend, every text
// laid out once.
void BM_picture_bounds(benchmark::State& state) {
  static const plx_tpen_fichier chart = bench_chart::large_chart();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        pellox::picture::picture_layout(chart, pellox::picture::default_scale));
  }
}

BENCHMARK(BM_picture_bounds)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_picture, svg, picture_format::svg)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_picture, pdf, picture_format::pdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_picture, png, picture_format::png)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
