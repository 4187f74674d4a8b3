// Batch mode as a user times it: the whole "pellox big.plx -le -xfig" process,
// from its start to its exit (loading, reading with the trace log, both exports,
// the end), on generated charts of N = 20,000 and 2N = 40,000 states (the larger
// one about 5.9 MB). The two sizes run in turn, N 2N N 2N ..., so that a change of
// the machine's speed during the run touches both; the figures are medians over
// the runs, with the minimum beside them (a loaded machine only ever slows a run
// down).
//
// It prints, for each size, the wall time and the chart megabytes per second of
// the whole process, and ratio_2N_N, the median of the paired ratios t(2N)/t(N)
// (2 for linear time).
//
//   bench_batch_process [--runs R] [--pellox BIN] [--vs OTHER_BIN]
//   bench_batch_process --write-chart STATES FILE
//
// --vs times a second build the same way, in turn with the first (an earlier
// build kept as the baseline), and checks that both write the same bytes (trace
// log, LE and FIG files). --write-chart only writes the generated chart.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../batch_chart.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int small_states = 20000;
constexpr int large_states = 2 * small_states;

struct run_time {
  double wall = 0; // seconds
  double cpu = 0;  // user + system seconds
};

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Runs `binary chart -le -xfig` with its output streams thrown away; false when it
// could not be started or did not exit with status 0.
bool run_batch(const std::string& binary, const std::string& chart, run_time& time) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> words = {binary, chart, "-le", "-xfig"};
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "cannot start %s\n", binary.c_str());
    return false;
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
  }
  time.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  time.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s %s -le -xfig failed\n", binary.c_str(), chart.c_str());
    return false;
  }
  return true;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double minimum(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

std::string file_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The figures of one binary on both sizes.
struct series {
  std::string binary;
  std::vector<double> small_wall, large_wall, small_cpu, large_cpu, ratios;
};

void report(const series& s, std::size_t small_bytes, std::size_t large_bytes) {
  const auto line = [](const char* size, int states, std::size_t bytes,
                       const std::vector<double>& wall, const std::vector<double>& cpu) {
    const double mb = static_cast<double>(bytes) / 1e6;
    std::printf("  %-2s %6d states %5.2f MB: wall median %7.1f ms (min %7.1f)  %5.1f MB/s "
                "(best %5.1f)  cpu median %7.1f ms\n",
                size, states, mb, median(wall) * 1e3, minimum(wall) * 1e3, mb / median(wall),
                mb / minimum(wall), median(cpu) * 1e3);
  };
  std::printf("%s\n", s.binary.c_str());
  line("N", small_states, small_bytes, s.small_wall, s.small_cpu);
  line("2N", large_states, large_bytes, s.large_wall, s.large_cpu);
  std::printf("  ratio_2N_N %.2f (median of the paired runs)\n", median(s.ratios));
}

int write_chart(int states, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  out << bench_chart::batch_chart_text(states);
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return 1;
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  int runs = 11;
  std::vector<std::string> binaries = {PELLOX_BINARY};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--write-chart" && i + 2 < argc) {
      return write_chart(std::atoi(argv[i + 1]), argv[i + 2]);
    }
    if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--pellox" && i + 1 < argc) {
      binaries[0] = fs::absolute(argv[++i]).string();
    } else if (a == "--vs" && i + 1 < argc) {
      binaries.push_back(fs::absolute(argv[++i]).string());
    } else {
      std::fprintf(stderr,
                   "usage: %s [--runs R] [--pellox BIN] [--vs OTHER_BIN]\n"
                   "       %s --write-chart STATES FILE\n",
                   argv[0], argv[0]);
      return 2;
    }
  }

  std::string pattern = (fs::temp_directory_path() / "pellox-batch-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path folder = pattern;
  // One folder per binary: their outputs are compared at the end.
  std::vector<fs::path> small_charts, large_charts;
  const std::string small_text = bench_chart::batch_chart_text(small_states);
  const std::string large_text = bench_chart::batch_chart_text(large_states);
  for (std::size_t b = 0; b < binaries.size(); ++b) {
    const fs::path place = folder / std::to_string(b);
    fs::create_directory(place);
    small_charts.push_back(place / "small.plx");
    large_charts.push_back(place / "big.plx");
    std::ofstream(small_charts.back(), std::ios::binary) << small_text;
    std::ofstream(large_charts.back(), std::ios::binary) << large_text;
  }

  std::vector<series> all(binaries.size());
  bool good = true;
  for (int r = -1; r < runs && good; ++r) { // run -1 warms the caches up
    for (std::size_t b = 0; b < binaries.size() && good; ++b) {
      run_time small, large;
      good = run_batch(binaries[b], small_charts[b].string(), small) &&
             run_batch(binaries[b], large_charts[b].string(), large);
      if (good && r >= 0) {
        series& s = all[b];
        s.small_wall.push_back(small.wall);
        s.large_wall.push_back(large.wall);
        s.small_cpu.push_back(small.cpu);
        s.large_cpu.push_back(large.cpu);
        s.ratios.push_back(large.wall / small.wall);
      }
    }
  }
  if (good) {
    std::printf("pellox <chart>.plx -le -xfig, the whole process, %d runs\n", runs);
    for (std::size_t b = 0; b < binaries.size(); ++b) {
      all[b].binary = binaries[b];
      report(all[b], small_text.size(), large_text.size());
    }
    if (binaries.size() == 2) {
      std::vector<double> ratios;
      for (int r = 0; r < runs; ++r) {
        ratios.push_back(all[0].large_wall[static_cast<std::size_t>(r)] /
                         all[1].large_wall[static_cast<std::size_t>(r)]);
      }
      std::printf("first / second on 2N: %.3f (median of the paired runs)\n", median(ratios));
      for (const char* suffix : {".plx.log", ".le", ".fig"}) {
        const bool same = file_bytes(folder / "0" / (std::string("big") + suffix)) ==
                          file_bytes(folder / "1" / (std::string("big") + suffix));
        std::printf("big%s: %s\n", suffix, same ? "the same bytes" : "DIFFERENT");
        good = good && same;
      }
    }
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return good ? 0 : 1;
}
