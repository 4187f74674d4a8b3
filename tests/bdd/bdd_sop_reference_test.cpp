// The package's covers against the plain algorithms of sop_reference.hpp: the
// same primes in the same order, the same essential primes, the same covers and
// the same printed text for methods 0, 1 and 2, on thousands of random
// functions of up to 8 variables and on structured ones.
#include "bdd_test_support.hpp"
#include "sop_reference.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace bddtest;

std::vector<bdd> as_vector(const std::list<bdd>& l) {
  return {l.begin(), l.end()};
}

// Everything the printing computes, compared with the reference. The texts make
// a failure readable; the lists decide.
void expect_same_as_reference(bddpp_manager& m, const bdd& f) {
  std::list<bdd> primes;
  m.Bdd_prime_implicants(f, primes);
  const std::vector<bdd> expected_primes = sopref::primes(m, f);
  EXPECT_EQ(as_vector(primes), expected_primes);

  Tdd tree(&m, f);
  std::list<bdd> tree_primes;
  tree.Bdd_prime_implicants(tree_primes);
  if (f.node() != m.one_node()) {
    EXPECT_EQ(as_vector(tree_primes), expected_primes);
  }

  std::list<bdd> essential;
  std::list<bdd> other;
  m.Bdd_essential_implicants(f, essential, other);
  std::vector<bdd> expected_essential;
  std::vector<bdd> expected_other;
  sopref::essentials(m, f, expected_essential, expected_other);
  EXPECT_EQ(as_vector(essential), expected_essential);
  EXPECT_EQ(as_vector(other), expected_other);

  for (int method = 0; method <= 2; ++method) {
    SCOPED_TRACE("method " + std::to_string(method));
    std::list<bdd> cover;
    m.Bdd_sop(f, cover, method);
    EXPECT_EQ(as_vector(cover), sopref::sop(m, f, method));
    EXPECT_EQ(m.Print_sop_to_String(" or ", " and ", "not ", "", f, method),
              sopref::print(m, f, method));
  }

  // Without room for the cube comparisons, disjunctions of diagrams decide
  // which primes are essential and which cubes are redundant: the same lists.
  m.Set_cover_cube_budget(0);
  m.Bdd_essential_implicants(f, essential, other);
  EXPECT_EQ(as_vector(essential), expected_essential);
  EXPECT_EQ(as_vector(other), expected_other);
  for (int method = 1; method <= 2; ++method) {
    SCOPED_TRACE("diagrams only, method " + std::to_string(method));
    std::list<bdd> cover;
    m.Bdd_sop(f, cover, method);
    EXPECT_EQ(as_vector(cover), sopref::sop(m, f, method));
  }
  m.Set_cover_cube_budget(bddpp_manager::default_cover_cube_budget);
}

constexpr unsigned base_seed = 20261213;

TEST(BddSopReference, RandomFormulas) {
  for (unsigned i = 0; i < 2000; ++i) {
    const unsigned seed = base_seed + i;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const int n = 1 + static_cast<int>(rng() % 8);
    bddpp_manager m;
    declare(m, n);
    const auto formula = random_formula(rng, n, 3 + static_cast<int>(rng() % 4));
    expect_same_as_reference(m, formula->build(m));
  }
}

// Random truth tables have many more primes than formulas do.
TEST(BddSopReference, RandomTruthTables) {
  for (unsigned i = 0; i < 1200; ++i) {
    const unsigned seed = base_seed + 100000 + i;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const int n = i < 1150 ? 1 + static_cast<int>(rng() % 6) : 7 + static_cast<int>(rng() % 2);
    const unsigned density = rng() % 100;
    bddpp_manager m;
    declare(m, n);
    bdd f = m.Bdd_zero();
    for (unsigned a = 0; a < (1U << n); ++a) {
      if (rng() % 100 < density) {
        f = m.Bdd_or(f, cube_bdd(m, cube{(1U << n) - 1, a}, n));
      }
    }
    expect_same_as_reference(m, f);
  }
}

TEST(BddSopReference, StructuredFunctions) {
  using build = std::function<bdd(bddpp_manager&, int)>;
  auto chain = [](bdd (bddpp_manager::*op)(const bdd&, const bdd&), bool alternate) {
    return [op, alternate](bddpp_manager& m, int n) {
      bdd f = m.Bdd_var_by_index(0);
      for (int i = 1; i < n; ++i) {
        bdd v = m.Bdd_var_by_index(i);
        f = (m.*op)(f, alternate && i % 2 == 1 ? m.Bdd_not(v) : v);
      }
      return f;
    };
  };
  const std::pair<const char*, build> families[] = {
      {"or-chain", chain(&bddpp_manager::Bdd_or, false)},
      {"or-chain, reversed order",
       [](bddpp_manager& m, int n) {
         bdd f = m.Bdd_zero();
         for (int i = n - 1; i >= 0; --i) {
           f = m.Bdd_or(f, m.Bdd_var_by_index(i));
         }
         return f;
       }},
      {"and-chain", chain(&bddpp_manager::Bdd_and, true)},
      {"xor-chain", chain(&bddpp_manager::Bdd_xor, false)},
      {"xnor-chain", chain(&bddpp_manager::Bdd_xnor, false)},
      {"pairs",
       [](bddpp_manager& m, int n) {
         // x0 x1 or x2 x3 or ...: one essential prime per pair.
         bdd f = m.Bdd_zero();
         for (int i = 0; i + 1 < n; i += 2) {
           f = m.Bdd_or(f, m.Bdd_and(m.Bdd_var_by_index(i), m.Bdd_var_by_index(i + 1)));
         }
         return f;
       }},
      {"at least two",
       [](bddpp_manager& m, int n) {
         bdd f = m.Bdd_zero();
         for (int i = 0; i < n; ++i) {
           for (int j = i + 1; j < n; ++j) {
             f = m.Bdd_or(f, m.Bdd_and(m.Bdd_var_by_index(i), m.Bdd_var_by_index(j)));
           }
         }
         return f;
       }},
      {"cyclic",
       [](bddpp_manager& m, int n) {
         // x0 not x1 or x1 not x2 or ... or x(n-1) not x0: no essential prime.
         bdd f = m.Bdd_zero();
         for (int i = 0; i < n; ++i) {
           f = m.Bdd_or(
               f, m.Bdd_and(m.Bdd_var_by_index(i), m.Bdd_not(m.Bdd_var_by_index((i + 1) % n))));
         }
         return f;
       }},
  };
  for (const auto& [name, make] : families) {
    for (int n = 1; n <= 8; ++n) {
      SCOPED_TRACE(std::string(name) + " of " + std::to_string(n));
      bddpp_manager m;
      declare(m, n);
      const bdd f = make(m, n);
      expect_same_as_reference(m, f);
      expect_same_as_reference(m, m.Bdd_not(f));
    }
  }
}

// A function of a few variables conjoined with a chain of over a thousand
// more: the walk's cubes no longer fit the entry index nor one word, and every
// prime, essential and cover is the small function's, each with the chain.
TEST(BddSopReference, WideSupport) {
  constexpr int small = 6;
  constexpr int wide = 1100;
  for (unsigned i = 0; i < 12; ++i) {
    const unsigned seed = base_seed + 200000 + i;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    bddpp_manager m;
    declare(m, wide);
    const bdd g = random_formula(rng, small, 4 + static_cast<int>(rng() % 4))->build(m);
    bdd chain = m.Bdd_one();
    for (int v = wide - 1; v >= small; --v) {
      const bdd x = m.Bdd_var_by_index(v);
      chain = m.Bdd_and(v % 3 == 0 ? m.Bdd_not(x) : x, chain);
    }
    const bdd f = m.Bdd_and(g, chain);
    auto with_chain = [&m, &chain](const std::vector<bdd>& cubes) {
      std::vector<bdd> result;
      for (const bdd& c : cubes) {
        result.push_back(m.Bdd_and(c, chain));
      }
      return result;
    };
    if (m.Bdd_is_zero_tautologic(g)) {
      continue;
    }
    std::list<bdd> primes;
    m.Bdd_prime_implicants(f, primes);
    EXPECT_EQ(as_vector(primes), with_chain(sopref::primes(m, g)));
    std::list<bdd> essential;
    std::list<bdd> other;
    m.Bdd_essential_implicants(f, essential, other);
    std::vector<bdd> expected_essential;
    std::vector<bdd> expected_other;
    sopref::essentials(m, g, expected_essential, expected_other);
    EXPECT_EQ(as_vector(essential), with_chain(expected_essential));
    EXPECT_EQ(as_vector(other), with_chain(expected_other));
    for (int method = 0; method <= 2; ++method) {
      SCOPED_TRACE("method " + std::to_string(method));
      std::list<bdd> cover;
      m.Bdd_sop(f, cover, method);
      EXPECT_EQ(as_vector(cover), with_chain(sopref::sop(m, g, method)));
    }
  }
}

TEST(BddSopReference, ExamplesOfThePrinting) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  const bdd examples[] = {
      m.Bdd_zero(),
      m.Bdd_one(),
      a,
      m.Bdd_not(a),
      m.Bdd_and(a, m.Bdd_not(b)),
      m.Bdd_or(a, b),
      m.Bdd_xor(a, b),
      m.Bdd_or(m.Bdd_and(a, m.Bdd_not(b)), c),
      m.Bdd_or(m.Bdd_or(m.Bdd_and(a, b), m.Bdd_and(m.Bdd_not(a), c)), m.Bdd_and(b, c)),
      m.Bdd_and(m.Bdd_or(a, m.Bdd_or(b, c)),
                m.Bdd_or(m.Bdd_not(a), m.Bdd_or(m.Bdd_not(b), m.Bdd_not(c)))),
  };
  for (const bdd& f : examples) {
    expect_same_as_reference(m, f);
  }
}

} // namespace
