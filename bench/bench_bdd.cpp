// BDD package: conjunction-heavy construction (n-queens, random 3-CNF) with the
// computed table on and off and, when libbdd-dev is installed, beside the same
// construction on BuDDy (BM_VersusBuddy: its "ratio" is pellox's time over
// BuDDy's, measured in turns in one run); and sum-of-products printing of
// functions over 4 to 14 variables.
#include "bdd/bdd.hpp"

#ifdef PELLOX_BENCH_BUDDY
#include "buddy/buddy_twin.h"
#endif

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Every iteration builds a fresh manager. Keep freed memory in the heap rather
// than handing it back to the system, so that the figures measure the package
// and not the page faults of re-acquiring the same memory (a long-running
// editor keeps its heap too).
const bool heap_kept = [] {
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
  return true;
}();

// Names built piecewise: the one-expression form trips a false -Wrestrict in
// optimised GCC 12 builds.
String name_of(const char* prefix, int i, int j = -1) {
  String name = prefix;
  name += std::to_string(i);
  if (j >= 0) {
    name += '_';
    name += std::to_string(j);
  }
  return name;
}

// Number of satisfying assignments of the normal edge to a node, over the
// variables from the node's position to the last of n (exact up to 127 variables).
using count = unsigned __int128;

count satisfying(const bddpp_manager& m, const bdd_node* node, long n,
                 std::unordered_map<const bdd_node*, count>& memo) {
  if (node == m.one_node()) {
    return 1;
  }
  if (auto it = memo.find(node); it != memo.end()) {
    return it->second;
  }
  const long index = m.Node_index(node);
  auto edge = [&](const bdd_node* child, int link) {
    const long below = child == m.one_node() ? n : m.Node_index(child);
    const count normal = satisfying(m, child, n, memo);
    const count c = link == 1 ? normal : (count{1} << (n - below)) - normal;
    return c << (below - index - 1);
  };
  const count c = edge(m.Then(node), 1) + edge(m.Else(node), node->else_link_type());
  memo.emplace(node, c);
  return c;
}

double solutions_of(const bddpp_manager& m, const bdd& f, long n) {
  std::unordered_map<const bdd_node*, count> memo;
  const long top = f.node() == m.one_node() ? n : m.Node_index(f.node());
  const count normal = satisfying(m, f.node(), n, memo);
  const count c = f.link_type() == 1 ? normal : (count{1} << (n - top)) - normal;
  return static_cast<double>(c << top);
}

// The n-queens constraint over n*n variables, row-major.
bdd queens(bddpp_manager& m, const std::vector<bdd>& x, int n) {
  auto at = [&x, n](int i, int j) -> const bdd& { return x[static_cast<std::size_t>(i * n + j)]; };
  bdd result = m.Bdd_one();
  for (int i = 0; i < n; ++i) {
    bdd row = m.Bdd_zero();
    for (int j = 0; j < n; ++j) {
      row = m.Bdd_or(row, at(i, j));
      // A queen here excludes every other square it attacks.
      bdd free = m.Bdd_one();
      for (int k = 0; k < n; ++k) {
        for (int l = 0; l < n; ++l) {
          const bool attacked =
              (k == i) != (l == j) || (k != i && (k - i == l - j || k - i == j - l));
          if (attacked) {
            free = m.Bdd_and(free, m.Bdd_not(at(k, l)));
          }
        }
      }
      result = m.Bdd_and(result, m.Bdd_or(m.Bdd_not(at(i, j)), free));
    }
    result = m.Bdd_and(result, row);
  }
  return result;
}

// A random 3-CNF formula, clause by clause.
bdd random_3cnf(bddpp_manager& m, const std::vector<bdd>& x, int clauses) {
  const auto vars = static_cast<unsigned>(x.size());
  std::mt19937 rng(12345);
  bdd f = m.Bdd_one();
  for (int c = 0; c < clauses; ++c) {
    bdd clause = m.Bdd_zero();
    for (int k = 0; k < 3; ++k) {
      const bdd& v = x[rng() % vars];
      clause = m.Bdd_or(clause, rng() % 2 == 0 ? v : m.Bdd_not(v));
    }
    f = m.Bdd_and(f, clause);
  }
  return f;
}

std::vector<bdd> variables(bddpp_manager& m, const char* prefix, int count, int row = 0) {
  std::vector<bdd> x;
  for (int i = 0; i < count; ++i) {
    x.push_back(row > 0 ? m.New_var_last(name_of(prefix, i / row, i % row))
                        : m.New_var_last(name_of(prefix, i)));
  }
  return x;
}

// The CPU time of this thread: the machine may be shared, and its other loads
// would otherwise count.
struct thread_clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<thread_clock>;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(duration(std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec));
  }
};
using steady = thread_clock;

double seconds_since(steady::time_point start) {
  return std::chrono::duration<double>(steady::now() - start).count();
}

// The constructions compared with BuDDy: the time of the construction alone,
// from the declared variables to the finished function.
struct construction {
  const char* name;
  int size;    // n-queens: n; 3-CNF: variables
  int clauses; // 3-CNF only
};

double pellox_construction(const construction& c, bool cache, long* nodes = nullptr) {
  bddpp_manager m;
  m.Set_cache_enabled(cache);
  const bool is_queens = c.clauses == 0;
  const std::vector<bdd> x =
      is_queens ? variables(m, "q", c.size * c.size, c.size) : variables(m, "v", c.size);
  const steady::time_point start = steady::now();
  bdd f = is_queens ? queens(m, x, c.size) : random_3cnf(m, x, c.clauses);
  const double elapsed = seconds_since(start);
  benchmark::DoNotOptimize(f);
  if (nodes != nullptr) {
    *nodes = m.next_global_id() - 1;
  }
  return elapsed;
}

#ifdef PELLOX_BENCH_BUDDY
void clock_start(void* context) {
  *static_cast<steady::time_point*>(context) = steady::now();
}
void clock_stop(void* context) {
  auto* start = static_cast<steady::time_point*>(context);
  *start = steady::time_point(steady::now() - *start);
}

double buddy_construction(const construction& c) {
  steady::time_point clock;
  const buddy_twin_clock hooks{clock_start, clock_stop, &clock};
  if (c.clauses == 0) {
    buddy_twin_queens(c.size, &hooks);
  } else {
    // The clauses of random_3cnf, drawn in the same order.
    std::mt19937 rng(12345);
    std::vector<int> vars;
    std::vector<int> negated;
    for (int k = 0; k < 3 * c.clauses; ++k) {
      vars.push_back(static_cast<int>(rng() % static_cast<unsigned>(c.size)));
      negated.push_back(rng() % 2 == 0 ? 0 : 1);
    }
    buddy_twin_3cnf(c.size, c.clauses, vars.data(), negated.data(), &hooks);
  }
  return std::chrono::duration<double>(clock.time_since_epoch()).count();
}
#endif

// Peak memory of a construction, in MB: run in a child process whose peak
// resident size is reset first, so that neither earlier benchmarks nor the
// memory this process keeps count. Negative when the system cannot tell.
template <typename Run> double peak_megabytes(Run run) {
  auto status_kb = [](const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    std::string key = field;
    key += ':';
    while (std::getline(in, line)) {
      if (line.compare(0, key.size(), key) == 0) {
        return std::atol(line.c_str() + key.size());
      }
    }
    return -1L;
  };
  int fds[2];
  if (pipe(fds) != 0) {
    return -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    malloc_trim(0);
    node_store::release_spares();
    const long base = status_kb("VmRSS");
    long peak = -1;
    if (std::ofstream("/proc/self/clear_refs") << "5" << std::flush) {
      run();
      peak = status_kb("VmHWM");
    }
    const double mb = peak < 0 || base < 0 ? -1.0 : static_cast<double>(peak - base) / 1024.0;
    [[maybe_unused]] const auto written = write(fds[1], &mb, sizeof mb);
    _exit(0);
  }
  close(fds[1]);
  double mb = -1;
  if (child < 0 || read(fds[0], &mb, sizeof mb) != sizeof mb) {
    mb = -1;
  }
  close(fds[0]);
  if (child > 0) {
    waitpid(child, nullptr, 0);
  }
  return mb;
}

const construction constructions[] = {
    {"queens", 8, 0}, {"queens", 9, 0},  {"queens", 10, 0}, {"3cnf", 20, 60},
    {"3cnf", 30, 90}, {"3cnf", 35, 105}, {"3cnf", 40, 120},
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t h = v.size() / 2;
  return v.size() % 2 == 1 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// pellox with the computed table, pellox without it and BuDDy, taking turns in
// every iteration, so that the load of the machine weighs on all three alike;
// times are the thread's CPU time.
// The counters are medians over the iterations, in milliseconds, and the peak
// memory of one construction of each, in MB.
void BM_VersusBuddy(benchmark::State& state) {
  const construction& c = constructions[state.range(0)];
  std::string label = c.name;
  label += ' ';
  label += std::to_string(c.size);
  if (c.clauses > 0) {
    label += '/';
    label += std::to_string(c.clauses);
  }
  state.SetLabel(label);
  std::vector<double> cached;
  std::vector<double> uncached;
  std::vector<double> buddy;
  long nodes = 0;
  for (auto _ : state) {
    const double t = pellox_construction(c, true, &nodes);
    cached.push_back(t);
    // Without the computed table the largest cases take minutes.
    if (c.size <= 9 || c.clauses > 0) {
      uncached.push_back(pellox_construction(c, false));
    }
#ifdef PELLOX_BENCH_BUDDY
    buddy.push_back(buddy_construction(c));
#endif
    state.SetIterationTime(t);
  }
  state.counters["pellox_ms"] = median(cached) * 1e3;
  if (!uncached.empty()) {
    state.counters["nocache_ms"] = median(uncached) * 1e3;
    state.counters["cache_gain"] = median(uncached) / median(cached);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["pellox_MB"] = peak_megabytes([&c] { pellox_construction(c, true); });
#ifdef PELLOX_BENCH_BUDDY
  state.counters["buddy_ms"] = median(buddy) * 1e3;
  state.counters["ratio"] = median(cached) / median(buddy);
  state.counters["buddy_MB"] = peak_megabytes([&c] { buddy_construction(c); });
#else
  static const bool said = [] {
    std::fprintf(stderr, "bench_bdd: libbdd-dev is not installed: no BuDDy comparison\n");
    return true;
  }();
  (void)said;
#endif
}
BENCHMARK(BM_VersusBuddy)
    ->ArgName("case")
    ->DenseRange(0, static_cast<int>(std::size(constructions)) - 1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_Queens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool cache = state.range(1) != 0;
  double solutions = 0;
  long nodes = 0;
  for (auto _ : state) {
    bddpp_manager m;
    m.Set_cache_enabled(cache);
    const std::vector<bdd> x = variables(m, "q", n * n, n);
    bdd q = queens(m, x, n);
    solutions = solutions_of(m, q, n * n);
    nodes = m.next_global_id() - 1;
    benchmark::DoNotOptimize(q);
  }
  state.counters["solutions"] = solutions;
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_Queens)
    ->ArgNames({"n", "cache"})
    ->ArgsProduct({{4, 5, 6, 7, 8}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// Exclusive-or of n variables, one at a time: a diagram of n nodes but 2^n
// paths, where a recursion without computed table visits every path.
void BM_ParityChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool cache = state.range(1) != 0;
  long nodes = 0;
  for (auto _ : state) {
    bddpp_manager m;
    m.Set_cache_enabled(cache);
    std::vector<bdd> x;
    for (int i = 0; i < n; ++i) {
      x.push_back(m.New_var_last(name_of("p", i)));
    }
    bdd f = x[0];
    for (int i = 1; i < n; ++i) {
      f = m.Bdd_xor(f, x[static_cast<std::size_t>(i)]);
    }
    nodes = m.next_global_id() - 1;
    benchmark::DoNotOptimize(f);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_ParityChain)
    ->ArgNames({"vars", "cache"})
    ->ArgsProduct({{8, 12, 16, 20}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// Printing the cover (method 2, as the determinism check does) of a random
// disjunction of n cubes of 3 literals over n variables, or of its complement
// (the "behavior not defined when" text).
void print_cover(benchmark::State& state, bool complement) {
  const int n = static_cast<int>(state.range(0));
  const bool cache = state.range(1) != 0;
  std::size_t length = 0;
  long nodes = 0;
  for (auto _ : state) {
    bddpp_manager m;
    m.Set_cache_enabled(cache);
    std::vector<bdd> x;
    for (int i = 0; i < n; ++i) {
      x.push_back(m.New_var_last(name_of("s", i)));
    }
    std::mt19937 rng(static_cast<unsigned>(n));
    bdd f = m.Bdd_zero();
    for (int c = 0; c < n; ++c) {
      bdd cube = m.Bdd_one();
      for (int k = 0; k < 3; ++k) {
        const bdd& v = x[rng() % static_cast<unsigned>(n)];
        cube = m.Bdd_and(cube, rng() % 2 == 0 ? v : m.Bdd_not(v));
      }
      f = m.Bdd_or(f, cube);
    }
    if (complement) {
      f = m.Bdd_not(f);
    }
    const String text = m.Print_sop_to_String(" or ", " and ", "not ", "", f, 2);
    length = text.size();
    nodes = m.next_global_id() - 1;
    benchmark::DoNotOptimize(text);
  }
  state.counters["text_bytes"] = static_cast<double>(length);
  state.counters["nodes"] = static_cast<double>(nodes);
}

void BM_PrintCover(benchmark::State& state) {
  print_cover(state, false);
}
void BM_PrintCoverOfComplement(benchmark::State& state) {
  print_cover(state, true);
}

BENCHMARK(BM_PrintCover)
    ->ArgNames({"vars", "cache"})
    ->ArgsProduct({{4, 6, 8, 10, 12, 14}, {1}})
    ->ArgsProduct({{8, 10, 12, 14}, {0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintCoverOfComplement)
    ->ArgNames({"vars", "cache"})
    ->ArgsProduct({{4, 6, 8, 10, 12, 14}, {1}})
    ->ArgsProduct({{8, 10, 12, 14}, {0}})
    ->Unit(benchmark::kMillisecond);

} // namespace
