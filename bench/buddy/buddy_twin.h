/* The constructions of bench_bdd.cpp, built on BuDDy (Debian's libbdd-dev) for a
   side-by-side comparison in one run. Benchmark only: the program never links it.
   Written in C: BuDDy's C++ interface names its handle class `bdd`, like pellox's. */
#ifndef PELLOX_BUDDY_TWIN_H
#define PELLOX_BUDDY_TWIN_H

#ifdef __cplusplus
extern "C" {
#endif

/* BuDDy as shipped: 1,000,000 nodes and 100,000 cache entries at the start,
   growing and collecting garbage as it needs. */
enum { buddy_twin_initial_nodes = 1000000, buddy_twin_cache_entries = 100000 };

/* Each call starts BuDDy, declares the variables, calls `start` just before the
   construction and `stop` just after it, and shuts BuDDy down. */
struct buddy_twin_clock {
  void (*start)(void* context);
  void (*stop)(void* context);
  void* context;
};

/* The n-queens constraint, row-major; returns its number of solutions. */
double buddy_twin_queens(int n, const struct buddy_twin_clock* clock);

/* A conjunction of clauses of three literals over `vars` variables; literal k of
   clause c is variable clause_vars[3c+k], negated when clause_negated[3c+k] is
   not 0, and each clause is built as ((0 OR l0) OR l1) OR l2. Returns the number
   of nodes of the result. */
int buddy_twin_3cnf(int vars, int clauses, const int* clause_vars, const int* clause_negated,
                    const struct buddy_twin_clock* clock);

#ifdef __cplusplus
}
#endif

#endif
