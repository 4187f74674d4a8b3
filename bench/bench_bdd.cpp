// BDD package: conjunction-heavy construction (n-queens, random 3-CNF) with the
// computed table on and off, and sum-of-products printing of functions over 4
// to 14 variables.
#include "bdd/bdd.hpp"

#include <benchmark/benchmark.h>
#include <malloc.h>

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
  const count c = edge(node->then_node, 1) + edge(node->else_node, node->else_link_type);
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
bdd queens(bddpp_manager& m, int n) {
  std::vector<bdd> x;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      x.push_back(m.New_var_last(name_of("q", i, j)));
    }
  }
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

void BM_Queens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool cache = state.range(1) != 0;
  double solutions = 0;
  long nodes = 0;
  for (auto _ : state) {
    bddpp_manager m;
    m.Set_cache_enabled(cache);
    bdd q = queens(m, n);
    solutions = solutions_of(m, q, n * n);
    nodes = m.next_global_id() - 1;
    benchmark::DoNotOptimize(q);
  }
  state.counters["solutions"] = solutions;
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_Queens)
    ->ArgNames({"n", "cache"})
    ->ArgsProduct({{4, 5, 6, 7, 8, 9, 10}, {1}})
    ->ArgsProduct({{4, 5, 6, 7, 8, 9}, {0}})
    ->Unit(benchmark::kMillisecond);

// A random 3-CNF formula, clause by clause.
void BM_Random3Cnf(benchmark::State& state) {
  const int vars = static_cast<int>(state.range(0));
  const int clauses = static_cast<int>(state.range(1));
  const bool cache = state.range(2) != 0;
  long nodes = 0;
  for (auto _ : state) {
    bddpp_manager m;
    m.Set_cache_enabled(cache);
    std::vector<bdd> x;
    for (int i = 0; i < vars; ++i) {
      x.push_back(m.New_var_last(name_of("v", i)));
    }
    std::mt19937 rng(12345);
    bdd f = m.Bdd_one();
    for (int c = 0; c < clauses; ++c) {
      bdd clause = m.Bdd_zero();
      for (int k = 0; k < 3; ++k) {
        const bdd& v = x[rng() % static_cast<unsigned>(vars)];
        clause = m.Bdd_or(clause, rng() % 2 == 0 ? v : m.Bdd_not(v));
      }
      f = m.Bdd_and(f, clause);
    }
    nodes = m.next_global_id() - 1;
    benchmark::DoNotOptimize(f);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_Random3Cnf)
    ->ArgNames({"vars", "clauses", "cache"})
    ->Args({20, 60, 1})
    ->Args({20, 60, 0})
    ->Args({30, 90, 1})
    ->Args({30, 90, 0})
    ->Args({35, 105, 1})
    ->Args({35, 105, 0})
    ->Args({40, 120, 1})
    ->Args({40, 120, 0})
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
