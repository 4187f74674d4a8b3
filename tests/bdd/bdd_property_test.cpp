// Random formulas over up to 8 variables, checked against truth tables: every
// operation, every cover and its printed text, the prime implicants, the
// reduction test, canonicity, and the invisibility of the computed table.
#include "bdd_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace {

using namespace bddtest;

// The prime implicants of f, by enumeration of every cube.
std::vector<cube> brute_primes(const table& f, int n) {
  // Cubes and their truth tables are enumerated once per variable count and reused across calls
  // and rounds, since the map is static.
  static std::map<int, std::vector<std::pair<cube, table>>> spaces;
  auto& space = spaces[n];
  if (space.empty()) {
    for (const cube& c : all_cubes(n)) {
      space.emplace_back(c, cube_table(c, n));
    }
  }
  std::vector<cube> primes;
  for (const auto& [c, ct] : space) {
    // A cube is an implicant when its table is not empty and holds no minterm outside f.
    if (ct.any() && (ct & ~f).none()) {
      bool prime = true;
      // The cube is prime when dropping any one fixed literal yields a cube that reaches outside
      // f. Example with n = 2 and f = bit 0: cube care 0b11, value 0b11, dropping bit 1 gives care
      // 0b01, value 0b01, still inside f, so the cube is not prime.
      for (int v = 0; v < n && prime; ++v) {
        if (((c.care >> v) & 1U) != 0 &&
            (cube_table(cube{c.care & ~(1U << v), c.value & ~(1U << v)}, n) & ~f).none()) {
          prime = false;
        }
      }
      if (prime) {
        primes.push_back(c);
      }
    }
  }
  return primes;
}

// Tells whether the minterms of f form exactly one cube; an empty f counts as one.
bool is_subcube(const table& f, int n) {
  if (f.none()) {
    return true;
  }
  // The only candidate: the variables constant over the minterms of f.
  const unsigned full = (1U << n) - 1;
  // all_and keeps the bits set in every minterm and all_or the bits set in some minterm.
  unsigned all_and = full;
  unsigned all_or = 0;
  for (unsigned a = 0; a < (1U << n); ++a) {
    if (f[a]) {
      all_and &= a;
      all_or |= a;
    }
  }
  // A variable is constant when its bit is 1 in every minterm or 0 in all of them. Example with n
  // = 2 and minterms {01, 11}: all_and = 01, all_or = 11, care = 01, value = 01, a cube equal to
  // f. With minterms {00, 11}: care = 0, the full cube, not f.
  const unsigned care = (all_and | ~all_or) & full;
  return cube_table(cube{care, all_and & care}, n) == f;
}

// Checks a cube of the package against f: inside f, and no single fixed literal can be dropped
// without leaving f.
bool is_prime(const table& f, int n, const cube& c) {
  if ((cube_table(c, n) & ~f).any()) {
    return false;
  }
  for (int v = 0; v < n; ++v) {
    if (((c.care >> v) & 1U) != 0 &&
        (cube_table(cube{c.care & ~(1U << v), c.value & ~(1U << v)}, n) & ~f).none()) {
      return false;
    }
  }
  return true;
}

TEST(BddProperty, OperationsAgreeWithTruthTables) {
  // A fixed seed makes every round reproducible.
  std::mt19937 rng(20240601);
  for (int round = 0; round < 3000; ++round) {
    const int n = 1 + static_cast<int>(rng() % 8);
    bddpp_manager m;
    const auto names = declare(m, n);
    const auto ff = random_formula(rng, n, 5);
    const auto gf = random_formula(rng, n, 5);
    const table ones = all_ones(n);
    const table ft = ff->tt(n);
    const table gt = gf->tt(n);
    bdd f = ff->build(m);
    bdd g = gf->build(m);
    // Failures show both formulas as text.
    SCOPED_TRACE(ff->text(rng, names) + "  with  " + gf->text(rng, names));
    ASSERT_EQ(truth_table(m, f, n), ft);
    ASSERT_EQ(truth_table(m, g, n), gt);
    ASSERT_TRUE(f.node()->is_correct(m));

    EXPECT_EQ(truth_table(m, m.Bdd_and(f, g), n), ft & gt);
    EXPECT_EQ(truth_table(m, m.Bdd_or(f, g), n), ft | gt);
    EXPECT_EQ(truth_table(m, m.Bdd_xor(f, g), n), ft ^ gt);
    // ones masks the complement down to the 2^n assignments.
    EXPECT_EQ(truth_table(m, m.Bdd_xnor(f, g), n), ~(ft ^ gt) & ones);
    EXPECT_EQ(truth_table(m, m.Bdd_not(f), n), ~ft & ones);
    EXPECT_EQ(m.Bdd_equiv(f, g), ft == gt);
    // Equivalence must coincide with handle equality, so equal functions share one node.
    EXPECT_EQ(m.Bdd_equiv(f, g), f == g);
    EXPECT_EQ(m.Bdd_imply(f, g), (ft & ~gt).none());
    EXPECT_EQ(m.Bdds_excl(f, g), (ft & gt).none());
    // The second argument picks the constant tested against: 1 for one, 0 for zero.
    EXPECT_EQ(m.Bdd_is_tautology(f, 1), ft == ones);
    EXPECT_EQ(m.Bdd_is_tautology(f, 0), ft.none());

    // Supports.
    std::set<long> support;
    std::vector<int> flags;
    m.Present_variables(f, flags);
    for (int i = 0; i < n; ++i) {
      const bool dep = depends_on(ft, n, i);
      if (dep) {
        support.insert(i);
      }
      // Dependence is also reported for the variable of f's root node, even when the truth table
      // does not depend on it.
      EXPECT_EQ(m.Bdd_depends_on(f, m.Bdd_var_by_index(i)), dep || f.node()->var_id == i);
      // flags is indexed by variable and holds 1 exactly for the variables f depends on.
      EXPECT_EQ(flags[static_cast<std::size_t>(i)], dep ? 1 : 0);
    }
    EXPECT_EQ(m.set_of_id_depend_on(f), support);
    bool common = false;
    for (int i = 0; i < n; ++i) {
      common = common || (depends_on(ft, n, i) && depends_on(gt, n, i));
    }
    EXPECT_EQ(m.exists_common_variables(f, g), common);

    // The checks below take f's top variable and a satisfying path, so they are skipped when f's
    // node is the one node.
    if (f.node() == m.one_node()) {
      continue;
    }
    // Cofactors of the top variable.
    const int top = static_cast<int>(m.Node_index(f.node()));
    EXPECT_EQ(m.Bdd_if(f), m.Bdd_var_by_index(top));
    EXPECT_EQ(truth_table(m, m.Bdd_then(f), n), cofactor(ft, n, top, true));
    EXPECT_EQ(truth_table(m, m.Bdd_else(f), n), cofactor(ft, n, top, false));

    // A satisfying path is a cube inside f.
    bdd path = m.Bdd_satisfy(f);
    EXPECT_TRUE(m.Bdd_is_cube(path));
    const table pt = truth_table(m, path, n);
    EXPECT_TRUE(pt.any());
    EXPECT_TRUE((pt & ~ft).none());

    // Restriction by a random cube, quantification of one variable.
    cube c;
    for (int i = 0; i < n; ++i) {
      // A roll of 0 or 1 fixes variable i to that value; 2 leaves it free.
      const unsigned roll = rng() % 3;
      if (roll < 2) {
        c.care |= 1U << i;
        c.value |= roll << i;
      }
    }
    bdd cb = cube_bdd(m, c, n);
    EXPECT_TRUE(m.Bdd_is_cube(cb));
    // An empty care set gives the constant one, which need not read back as the same cube.
    EXPECT_TRUE(to_cube(m, cb) == c || c.care == 0);
    // An entry of 2 leaves its variable free, so all 2s give the constant one.
    EXPECT_EQ(m.Literals_to_bdd(std::vector<int>(static_cast<std::size_t>(n), 2)), m.Bdd_one());
    table restricted = ft;
    for (int i = 0; i < n; ++i) {
      if (((c.care >> i) & 1U) != 0) {
        // Restriction by the cube is checked against cofactoring one fixed variable at a time.
        restricted = cofactor(restricted, n, i, ((c.value >> i) & 1U) != 0);
      }
    }
    EXPECT_EQ(truth_table(m, m.Bdd_cube_reduce(f, cb), n), restricted);
    const int v = static_cast<int>(rng() % static_cast<unsigned>(n));
    // Quantifying v out is the disjunction of both cofactors on v.
    EXPECT_EQ(truth_table(m, m.Bdd_exist(f, m.Bdd_var_by_index(v)), n),
              cofactor(ft, n, v, true) | cofactor(ft, n, v, false));

    // The cube test.
    EXPECT_EQ(m.Bdd_is_cube(f), is_subcube(ft, n));
    EXPECT_EQ(m.Bdd_is_cube(g), is_subcube(gt, n));

    // Reduction: for a g other than 0, 1 exactly when g implies f; 0 leaves f.
    if (gt.any()) {
      // For a non-empty g the reduction is one exactly when every minterm of g lies in f.
      EXPECT_EQ(m.Bdd_is_one_tautologic(m.Bdd_reduce(f, g)), (gt & ~ft).none());
    } else {
      EXPECT_EQ(m.Bdd_reduce(f, g), f);
    }
    // The satisfying path lies inside f, so reducing f by it gives one.
    EXPECT_EQ(m.Bdd_is_one_tautologic(m.Bdd_reduce(f, path)), true);

    // The same functions built again create no node.
    const long next = m.next_global_id();
    EXPECT_EQ(ff->build(m), f);
    EXPECT_EQ(gf->build(m), g);
    EXPECT_EQ(m.Bdd_and(f, g), m.Bdd_and(g, f));
    EXPECT_EQ(m.next_global_id(), next);
  }
}

TEST(BddProperty, CoversPrimesAndPrintedText) {
  std::mt19937 rng(77);
  for (int round = 0; round < 1500; ++round) {
    const int n = 1 + static_cast<int>(rng() % 8);
    bddpp_manager m;
    const auto names = declare(m, n);
    const auto ff = random_formula(rng, n, 4 + static_cast<int>(rng() % 3));
    const table ft = ff->tt(n);
    bdd f = ff->build(m);
    SCOPED_TRACE(ff->text(rng, names));

    // Prime implicants: exactly the brute-force primes, each once.
    std::vector<cube> expected_primes = brute_primes(ft, n);
    std::list<bdd> primes;
    m.Bdd_prime_implicants(f, primes);
    std::vector<cube> got;
    for (const bdd& p : primes) {
      // Zero entries in the list are not cubes and are left out of the comparison.
      if (!m.Bdd_is_zero_tautologic(p)) {
        got.push_back(to_cube(m, p));
      }
    }
    std::sort(got.begin(), got.end());
    std::sort(expected_primes.begin(), expected_primes.end());
    EXPECT_EQ(got, expected_primes);

    // Essential primes: those covering a minterm no other prime covers.
    std::list<bdd> essential;
    std::list<bdd> other;
    m.Bdd_essential_implicants(f, essential, other);
    // Every prime is split between the two lists; the sizes add up.
    EXPECT_EQ(essential.size() + other.size(), primes.size());
    for (const bdd& p : essential) {
      table rest;
      for (const bdd& q : primes) {
        if (q != p) {
          rest |= truth_table(m, q, n);
        }
      }
      // An essential prime covers some minterm that the union of the other primes misses.
      EXPECT_TRUE((truth_table(m, p, n) & ~rest).any());
    }
    for (const bdd& p : other) {
      table rest;
      for (const bdd& q : primes) {
        if (q != p) {
          rest |= truth_table(m, q, n);
        }
      }
      // A non-essential prime lies wholly inside the union of the other primes.
      EXPECT_TRUE((truth_table(m, p, n) & ~rest).none());
    }

    for (int method = 0; method <= 2; ++method) {
      SCOPED_TRACE(method);
      std::list<bdd> cover;
      m.Bdd_sop(f, cover, method);
      table sum;
      for (const bdd& cube : cover) {
        EXPECT_TRUE(m.Bdd_is_cube(cube));
        const table ct = truth_table(m, cube, n);
        EXPECT_TRUE((ct & ~ft).none());
        // Methods 1 and 2 build covers from primes, so each of their cubes must be prime when f is
        // not zero.
        if (method > 0 && ft.any()) {
          EXPECT_TRUE(is_prime(ft, n, to_cube(m, cube)));
        }
        if (method == 0) {
          // The cubes of method 0 are paths of the diagram, which never overlap.
          EXPECT_TRUE((sum & ct).none()); // a path cover is disjoint
        }
        sum |= ct;
      }
      EXPECT_EQ(sum, ft);
      if (method == 1 && ft.any()) {
        // Irredundant: no cube can be dropped. (The greedy completion of method 2
        // may keep a prime that later ones cover; it is only never longer.)
        for (const bdd& dropped : cover) {
          table without;
          for (const bdd& cube : cover) {
            if (cube != dropped) {
              without |= truth_table(m, cube, n);
            }
          }
          // Removing any one cube must lose a minterm of f.
          EXPECT_NE(without, ft);
        }
      }
      // The printed text reads back as the same function.
      const std::string text = m.Print_sop_to_String(" or ", " and ", "not ", "", f, method);
      // Presetting 9 shows that the parse wrote its code.
      int err = 9;
      std::vector<String> reasons;
      bdd back = m.Parse_expression(text, &err,
                                    [&reasons](const String& line) { reasons.push_back(line); });
      EXPECT_EQ(reasons, std::vector<String>{}) << text;
      EXPECT_EQ(err, 0) << text;
      EXPECT_EQ(back, f) << text;
    }
    std::list<bdd> cover1;
    std::list<bdd> cover2;
    m.Bdd_sop_1(f, cover1);
    m.Bdd_sop_2(f, cover2);
    // The greedy method 2 never yields more cubes than method 1.
    EXPECT_LE(cover2.size(), cover1.size());
  }
}

TEST(BddProperty, ParsedTextsEqualBuiltFunctions) {
  std::mt19937 rng(4242);
  for (int round = 0; round < 3000; ++round) {
    const int n = 1 + static_cast<int>(rng() % 8);
    bddpp_manager m;
    const auto names = declare(m, n);
    const auto ff = random_formula(rng, n, 6);
    // The text is printed with random choices driven by rng; parsing it must give the node that
    // building the formula gives.
    const std::string text = ff->text(rng, names);
    int err = 9;
    bdd parsed = m.Parse_expression(text, &err);
    ASSERT_EQ(err, 0) << text;
    EXPECT_EQ(parsed, ff->build(m)) << text;
    EXPECT_EQ(truth_table(m, parsed, n), ff->tt(n)) << text;
  }
}

std::string stats_without_address(bddpp_manager& m) {
  std::ostringstream out;
  m.Bdd_stats(out);
  // The address differs from one manager to another: blank it.
  std::string text = out.str();
  // 15 is the length of the label searched for, so at points to the first character of the
  // address, which runs to the next space.
  const std::size_t at = text.find("memory adress: ") + 15;
  text.replace(at, text.find(' ', at) - at, 1, '@');
  return text;
}

// The same work with and without the computed table gives the same nodes, in
// the same order, with the same reference counts.
TEST(BddProperty, ComputedTableIsInvisible) {
  // Each seed drives both managers through the same sequence of formulas and operations.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    bddpp_manager with;
    bddpp_manager without;
    // One manager works without its computed table; the other keeps it.
    without.Set_cache_enabled(false);
    std::vector<bdd> kept_with;
    std::vector<bdd> kept_without;
    for (bddpp_manager* m : {&with, &without}) {
      // Reseeding per manager makes both draw identical formulas, variables and reductions.
      std::mt19937 rng(seed);
      auto& kept = m == &with ? kept_with : kept_without;
      const int n = 8;
      const auto names = declare(*m, n);
      for (int i = 0; i < 12; ++i) {
        const auto ff = random_formula(rng, n, 4);
        bdd f = ff->build(*m);
        // Each formula is reduced by the last kept function, or by one at the start.
        bdd r = m->Bdd_reduce(f, kept.empty() ? m->Bdd_one() : kept.back());
        bdd e = m->Bdd_exist(f, m->Bdd_var_by_index(static_cast<long>(rng() % n)));
        if (i % 3 == 0) {
          kept.push_back(f);
          kept.push_back(e);
        }
        // Printing also exercises cached work, so it runs on some rounds too.
        if (i % 4 == 0) {
          (void)m->Print_sop_to_String(" or ", " and ", "not ", "", f, 2);
        }
      }
    }
    // The same number of nodes must have been created in both managers.
    ASSERT_EQ(with.next_global_id(), without.next_global_id());
    EXPECT_EQ(stats_without_address(with), stats_without_address(without));
  }
}

} // namespace
