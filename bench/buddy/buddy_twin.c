/* BuDDy twins of the pellox constructions: the same operations in the same order.
   Every intermediate result is referenced while it is in use, as BuDDy requires. */
#include "buddy_twin.h"

#include <bdd.h>
#include <stdlib.h>

/* An operand held while an operation runs (a garbage collection inside the
   operation keeps only referenced nodes). */
static BDD held_not(BDD f) {
  return bdd_addref(bdd_not(f));
}

/* Replaces *target by value, moving the reference. */
static void assign(BDD* target, BDD value) {
  bdd_addref(value);
  bdd_delref(*target);
  *target = value;
}

static void start_session(int vars) {
  bdd_init(buddy_twin_initial_nodes, buddy_twin_cache_entries);
  bdd_gbc_hook(NULL);
  bdd_setvarnum(vars);
}

double buddy_twin_queens(int n, const struct buddy_twin_clock* clock) {
  start_session(n * n);
  clock->start(clock->context);
  BDD result = bdd_addref(bdd_true());
  for (int i = 0; i < n; ++i) {
    BDD row = bdd_addref(bdd_false());
    for (int j = 0; j < n; ++j) {
      assign(&row, bdd_or(row, bdd_ithvar(i * n + j)));
      BDD free = bdd_addref(bdd_true());
      for (int k = 0; k < n; ++k) {
        for (int l = 0; l < n; ++l) {
          const int attacked =
              (k == i) != (l == j) || (k != i && (k - i == l - j || k - i == j - l));
          if (attacked) {
            BDD other = held_not(bdd_ithvar(k * n + l));
            assign(&free, bdd_and(free, other));
            bdd_delref(other);
          }
        }
      }
      BDD absent = held_not(bdd_ithvar(i * n + j));
      BDD clause = bdd_addref(bdd_or(absent, free));
      bdd_delref(absent);
      assign(&result, bdd_and(result, clause));
      bdd_delref(clause);
      bdd_delref(free);
    }
    assign(&result, bdd_and(result, row));
    bdd_delref(row);
  }
  clock->stop(clock->context);
  const double solutions = bdd_satcount(result);
  bdd_delref(result);
  bdd_done();
  return solutions;
}

int buddy_twin_3cnf(int vars, int clauses, const int* clause_vars, const int* clause_negated,
                    const struct buddy_twin_clock* clock) {
  start_session(vars);
  clock->start(clock->context);
  BDD f = bdd_addref(bdd_true());
  for (int c = 0; c < clauses; ++c) {
    BDD clause = bdd_addref(bdd_false());
    for (int k = 0; k < 3; ++k) {
      const BDD v = bdd_ithvar(clause_vars[3 * c + k]);
      BDD literal = clause_negated[3 * c + k] ? held_not(v) : bdd_addref(v);
      assign(&clause, bdd_or(clause, literal));
      bdd_delref(literal);
    }
    assign(&f, bdd_and(f, clause));
    bdd_delref(clause);
  }
  clock->stop(clock->context);
  const int nodes = bdd_nodecount(f);
  bdd_delref(f);
  bdd_done();
  return nodes;
}
