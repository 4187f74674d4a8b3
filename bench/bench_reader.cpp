// Reading a chart file must take time linear in its size: generated SyncCharts
// charts of 1k, 10k and 100k states, read from a file with the trace log the
// reader always writes (in blocks of 64 KiB), and from memory with the trace
// discarded (the parse and the formatting of the trace). The difference between
// the two is the cost of writing the log. The MB/s counter is chart text read per
// second.
//
// Batch mode's "pellox big.plx -le -xfig" on the same charts (40k and 80k states):
// the read with its log, then the LE and FIG files; MB/s is chart text per second
// of the whole. BM_batch_linearity times both sizes in turn in each iteration and
// reports ratio_2N_N, the time of the 80k-state chart over the 40k-state one (2 for
// linear time), by the thread's CPU clock, which a loaded machine disturbs less
// than the wall clock.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "batch_chart.hpp"
#include "chartfile/reader.hpp"
#include "chartfile/writer.hpp"
#include "model/plx_tpen_fichier.hpp"

namespace {

// Takes everything and keeps nothing: the cost of reading without the log's.
class discarding_buffer : public std::streambuf {
protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

std::string chart_text(int states) {
  return bench_chart::batch_chart_text(states);
}

void BM_read_file(benchmark::State& state) {
  const std::string text = chart_text(static_cast<int>(state.range(0)));
  const std::string file =
      (std::filesystem::temp_directory_path() / "pellox_bench_reader.plx").string();
  {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }
  std::ostringstream progress;
  std::ostringstream err;
  for (auto _ : state) {
    const std::unique_ptr<plx_tpen_fichier> chart = parse(file, progress, err);
    if (chart == nullptr) {
      state.SkipWithError("the generated chart was not read");
      break;
    }
    benchmark::DoNotOptimize(chart->nbr_etats());
    progress.str("");
  }
  std::filesystem::remove(file);
  std::filesystem::remove(file + ".log");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
  state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
  state.SetComplexityN(state.range(0));
}

void BM_read_memory(benchmark::State& state) {
  const std::string text = chart_text(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::istringstream in(text);
    discarding_buffer discard;
    std::ostream log(&discard);
    std::ostringstream err;
    const std::unique_ptr<plx_tpen_fichier> chart = parse_stream(in, log, err, "bench.plx");
    if (chart == nullptr) {
      state.SkipWithError("the generated chart was not read");
      break;
    }
    benchmark::DoNotOptimize(chart->nbr_etats());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
  state.SetComplexityN(state.range(0));
}

// A chart file written into the temporary folder for the batch benchmarks, and
// removed with what they write next to it.
class chart_file {
public:
  chart_file(int states, const char* name)
      : path_((std::filesystem::temp_directory_path() / name).string()),
        bytes_(chart_text(states).size()) {
    std::ofstream out(path_, std::ios::binary);
    out << chart_text(states);
  }
  chart_file(const chart_file&) = delete;
  chart_file& operator=(const chart_file&) = delete;
  ~chart_file() {
    for (const char* suffix : {"", ".log", ".le", ".fig"}) {
      std::filesystem::remove(path_ + suffix);
    }
  }
  const std::string& path() const { return path_; }
  std::size_t bytes() const { return bytes_; }

private:
  std::string path_;
  std::size_t bytes_;
};

// What batch mode does for "-le -xfig": read (with the log), then both exports.
bool run_batch(const chart_file& file) {
  std::ostringstream progress;
  std::ostringstream err;
  const std::unique_ptr<plx_tpen_fichier> chart = parse(file.path(), progress, err);
  if (chart == nullptr) {
    return false;
  }
  const plx_warning_sink quiet = [](const String&) {};
  return chart->put_le(file.path() + ".le", "bench", quiet) &&
         chart->put_xfig(file.path() + ".fig", "bench");
}

double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_batch_le_xfig(benchmark::State& state) {
  const chart_file file(static_cast<int>(state.range(0)), "pellox_bench_batch.plx");
  for (auto _ : state) {
    if (!run_batch(file)) {
      state.SkipWithError("the generated chart was not read or exported");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(file.bytes()));
  state.counters["file_MB"] = static_cast<double>(file.bytes()) / 1e6;
}

void BM_batch_linearity(benchmark::State& state) {
  const chart_file small(40000, "pellox_bench_batch_n.plx");
  const chart_file large(80000, "pellox_bench_batch_2n.plx");
  double small_seconds = 0;
  double large_seconds = 0;
  for (auto _ : state) {
    double start = thread_seconds();
    const bool small_done = run_batch(small);
    small_seconds += thread_seconds() - start;
    start = thread_seconds();
    const bool large_done = run_batch(large);
    large_seconds += thread_seconds() - start;
    if (!small_done || !large_done) {
      state.SkipWithError("a generated chart was not read or exported");
      break;
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["N_ms"] = small_seconds / runs * 1e3;
  state.counters["2N_ms"] = large_seconds / runs * 1e3;
  state.counters["ratio_2N_N"] = large_seconds / small_seconds;
  state.counters["N_MB_per_s"] = static_cast<double>(small.bytes()) / 1e6 / (small_seconds / runs);
  state.counters["2N_MB_per_s"] = static_cast<double>(large.bytes()) / 1e6 / (large_seconds / runs);
}

BENCHMARK(BM_read_file)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_read_memory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_batch_le_xfig)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_batch_linearity)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
