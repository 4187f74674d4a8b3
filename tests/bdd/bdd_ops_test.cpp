// Operations: the edge cases of the connectives, structure queries, literal
// arrays, restriction, quantification and reduction, and the programming errors
// that end the program.
#include "bdd/bdd.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

// Each test gets a fresh manager holding a, b and c, which have ids 0, 1 and 2 as the support
// tests show, plus the negations of a and b. Warnings are caught in `messages` so tests can
// compare them.
class BddOps : public testing::Test {
protected:
  BddOps() { m.Set_error_stream(messages); }
  // Declared first: the manager writes to it until its end.
  std::ostringstream messages;
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  bdd na = m.Bdd_not(a);
  bdd nb = m.Bdd_not(b);
};

TEST_F(BddOps, ComplementaryOperandsGiveConstantsWithoutNodes) {
  // Only Bdd_or(a, b) adds a node, one global id. Negation and combining a function with its
  // complement make no node, and the and or or of such a pair gives a constant at once.
  const long next = m.next_global_id();
  EXPECT_EQ(m.Bdd_and(a, na), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_or(a, na), m.Bdd_one());
  bdd f = m.Bdd_or(a, b);
  const long after = m.next_global_id();
  EXPECT_EQ(m.Bdd_and(f, m.Bdd_not(f)), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_or(m.Bdd_not(f), f), m.Bdd_one());
  EXPECT_EQ(m.next_global_id(), after);
  EXPECT_EQ(after, next + 1);
}

TEST_F(BddOps, IdentitiesOfTheConnectives) {
  bdd f = m.Bdd_or(m.Bdd_and(a, nb), c);
  EXPECT_EQ(m.Bdd_not(m.Bdd_not(f)), f);
  EXPECT_EQ(m.Bdd_and(a, b), m.Bdd_and(b, a));
  EXPECT_EQ(m.Bdd_and(m.Bdd_or(a, b), a), a);
  EXPECT_EQ(m.Bdd_or(m.Bdd_and(a, b), a), a);
  EXPECT_EQ(m.Bdd_xor(f, f), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_xnor(f, f), m.Bdd_one());
  EXPECT_EQ(m.Bdd_and(f, m.Bdd_one()), f);
  EXPECT_EQ(m.Bdd_and(m.Bdd_zero(), f), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_or(f, m.Bdd_zero()), f);
  EXPECT_EQ(m.Bdd_or(m.Bdd_one(), f), m.Bdd_one());
  EXPECT_EQ(m.Bdd_xnor(a, b), m.Bdd_not(m.Bdd_xor(a, b)));
  EXPECT_TRUE(m.Bdd_equiv(m.Bdd_not(m.Bdd_and(a, b)), m.Bdd_or(na, nb)));
  EXPECT_FALSE(m.Bdd_equiv(a, b));
  EXPECT_TRUE(m.Bdd_imply(m.Bdd_and(a, b), a));
  EXPECT_FALSE(m.Bdd_imply(a, m.Bdd_and(a, b)));
  EXPECT_TRUE(m.Bdds_excl(m.Bdd_and(a, b), na));
  EXPECT_FALSE(m.Bdds_excl(a, b));
}

// Bdd_is_tautology(f, v) compares f with a constant: v = 0 means zero, and any nonzero v, 1 or 7
// here, means one.
TEST_F(BddOps, ConstantTests) {
  struct row {
    bdd f;
    bool one;
    bool zero;
  };
  const row rows[] = {{m.Bdd_one(), true, false}, {m.Bdd_zero(), false, true}, {a, false, false}};
  for (const row& r : rows) {
    EXPECT_EQ(m.Bdd_is_one_tautologic(r.f), r.one);
    EXPECT_EQ(m.Bdd_is_zero_tautologic(r.f), r.zero);
    EXPECT_EQ(m.Bdd_is_tautology(r.f, 1), r.one);
    EXPECT_EQ(m.Bdd_is_tautology(r.f, 7), r.one);
    EXPECT_EQ(m.Bdd_is_tautology(r.f, 0), r.zero);
  }
  EXPECT_FALSE(m.Bdd_is_var(m.Bdd_one()));
  EXPECT_FALSE(m.Bdd_is_var(na));
  EXPECT_FALSE(m.Bdd_is_var(m.Bdd_and(a, b)));
  EXPECT_FALSE(m.Bdd_is_negvar(a));
  EXPECT_TRUE(m.Bdd_is_negvar(nb));
}

// For "if a then b else c" the cofactors are b and c. For the complement they are the negated
// cofactors, so links propagate through then and else.
TEST_F(BddOps, CofactorsAndTopVariable) {
  bdd f = m.Bdd_or(m.Bdd_and(a, b), m.Bdd_and(na, c)); // if a then b else c
  EXPECT_EQ(m.Bdd_then(f), b);
  EXPECT_EQ(m.Bdd_else(f), c);
  EXPECT_EQ(m.Bdd_if(f), a);
  bdd g = m.Bdd_not(f);
  EXPECT_EQ(m.Bdd_then(g), nb);
  EXPECT_EQ(m.Bdd_else(g), m.Bdd_not(c));
  EXPECT_EQ(m.Bdd_if(m.Bdd_and(nb, c)), b);
  // A constant has index -1, so Bdd_if gives zero and writes an out-of-range warning.
  EXPECT_EQ(m.Bdd_if(m.Bdd_one()), m.Bdd_zero());
  EXPECT_EQ(messages.str(),
            "\ncalling bddpp_manager::Bdd_if() with bdd index= -1 :out of range!\n");
}

// A constant counts as a cube, while or and xor do not. Bdd_satisfy returns one satisfying cube: a
// for a or b, and na and b rather than na and c.
TEST_F(BddOps, CubesAndSatisfyingPaths) {
  EXPECT_TRUE(m.Bdd_is_cube(m.Bdd_and(a, nb)));
  EXPECT_TRUE(m.Bdd_is_cube(m.Bdd_one()));
  EXPECT_TRUE(m.Bdd_is_cube(m.Bdd_zero()));
  EXPECT_TRUE(m.Bdd_is_cube(nb));
  EXPECT_FALSE(m.Bdd_is_cube(m.Bdd_or(a, b)));
  EXPECT_FALSE(m.Bdd_is_cube(m.Bdd_xor(a, b)));
  EXPECT_EQ(m.Bdd_satisfy(m.Bdd_or(a, b)), a);
  EXPECT_EQ(m.Bdd_satisfy(na), na);
  EXPECT_EQ(m.Bdd_satisfy(m.Bdd_and(na, m.Bdd_or(b, c))), m.Bdd_and(na, b));
  EXPECT_EQ(m.Bdd_satisfy(m.Bdd_and(na, m.Bdd_not(m.Bdd_or(b, c)))),
            m.Bdd_and(na, m.Bdd_and(nb, m.Bdd_not(c))));
  // Bdd_OneSat fills values by id, 1 for then and 0 for else. On constant 1 with link -1, which is
  // false, it returns false and leaves the all-2 array untouched.
  std::vector<int> values(3, 2);
  EXPECT_FALSE(m.Bdd_OneSat(m.one_node(), -1, values));
  EXPECT_EQ(values, (std::vector<int>{2, 2, 2}));
  EXPECT_TRUE(m.Bdd_OneSat(b.node(), 1, values));
  EXPECT_EQ(values, (std::vector<int>{2, 1, 2}));
}

// Literal arrays are indexed by id: 1 for a positive literal, 0 for a negated one and 2 for an
// absent variable. Zero gives all 2, and all 2 converts back to one.
TEST_F(BddOps, LiteralArrays) {
  std::vector<int> values;
  m.Bdd_to_literals(m.Bdd_and(a, m.Bdd_not(c)), values);
  EXPECT_EQ(values, (std::vector<int>{1, 2, 0}));
  m.Bdd_to_literals(nb, values);
  EXPECT_EQ(values, (std::vector<int>{2, 0, 2}));
  m.Bdd_to_literals(m.Bdd_zero(), values);
  EXPECT_EQ(values, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(m.Literals_to_bdd({0, 2, 1}), m.Bdd_and(na, c));
  EXPECT_EQ(m.Literals_to_bdd({2, 2, 2}), m.Bdd_one());
}

// Each non-cube shape gets a different warning number, and the text carries no newline.
TEST_F(BddOps, LiteralArraysOfNonCubesWarn) {
  struct row {
    bdd f;
    std::string warning;
  };
  const row rows[] = {
      {m.Bdd_or(a, b), "Warning 1: Bddpp_manager::Bdd_node_to_literals() not used with a cube ..."},
      {m.Bdd_or(m.Bdd_and(a, b), m.Bdd_and(na, c)),
       "Warning 2: Bddpp_manager::Bdd_node_to_literals() not used with a cube ..."},
      {m.Bdd_or(na, b),
       "Warning 3: Bddpp_manager::Bdd_node_to_literals() not used with a cube ..."},
  };
  for (const row& r : rows) {
    std::vector<int> values;
    messages.str("");
    m.Bdd_to_literals(r.f, values);
    EXPECT_EQ(messages.str(), r.warning);
  }
  std::vector<int> values{5};
  messages.str("");
  // A null node warns and resets the array to one 2 per variable, discarding the old {5}.
  m.Bdd_node_to_literals(1, nullptr, values);
  EXPECT_EQ(messages.str(),
            "Warning: bddpp_manager::Bdd_node_to_literals() call with a NULL bdd node !\n");
  EXPECT_EQ(values, (std::vector<int>{2, 2, 2}));
}

// set_of_id_depend_on collects variable ids. Present_variables gives one flag per id, and
// dependence on a negated literal counts as dependence on its variable.
TEST_F(BddOps, SupportsAndDependence) {
  bdd f = m.Bdd_and(a, m.Bdd_or(nb, c));
  EXPECT_EQ(m.set_of_id_depend_on(f), (std::set<long>{0, 1, 2}));
  EXPECT_EQ(m.set_of_id_depend_on(m.Bdd_and(nb, c)), (std::set<long>{1, 2}));
  EXPECT_TRUE(m.set_of_id_depend_on(m.Bdd_one()).empty());
  std::vector<int> flags;
  m.Present_variables(m.Bdd_and(a, c), flags);
  EXPECT_EQ(flags, (std::vector<int>{1, 0, 1}));
  EXPECT_TRUE(m.Bdd_depends_on(f, b));
  EXPECT_TRUE(m.Bdd_depends_on(f, na));
  EXPECT_FALSE(m.Bdd_depends_on(m.Bdd_and(b, c), a));
  EXPECT_FALSE(m.Bdd_depends_on(m.Bdd_one(), a));
  EXPECT_TRUE(m.exists_common_variables(m.Bdd_and(a, b), m.Bdd_or(b, c)));
  EXPECT_FALSE(m.exists_common_variables(a, m.Bdd_or(b, c)));
  EXPECT_FALSE(m.exists_common_variables(m.Bdd_one(), a));

  // A handle from another manager or a null handle does not end the program here: the call returns
  // false and writes one error line per call.
  bddpp_manager other;
  bdd x = other.New_var_last("a");
  EXPECT_FALSE(m.Bdd_depends_on(f, x));
  EXPECT_FALSE(m.Bdd_depends_on(bdd(), a));
  EXPECT_EQ(messages.str(),
            "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not "
            "initialized!\n"
            "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not "
            "initialized!\n");
}

// Bdd_cube_reduce restricts f to the cube. Constant cubes, one or zero, leave f unchanged, and a
// cube that contradicts f gives zero: f under a and nb is b evaluated at 0.
TEST_F(BddOps, RestrictionQuantificationAndReduction) {
  bdd ab = m.Bdd_and(a, b);
  bdd f = m.Bdd_or(ab, m.Bdd_and(na, c));
  EXPECT_EQ(m.Bdd_cube_reduce(f, a), b);
  EXPECT_EQ(m.Bdd_cube_reduce(f, na), c);
  EXPECT_EQ(m.Bdd_cube_reduce(f, m.Bdd_and(a, nb)), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_cube_reduce(m.Bdd_not(f), m.Bdd_and(na, c)), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_cube_reduce(f, m.Bdd_one()), f);
  EXPECT_EQ(m.Bdd_cube_reduce(f, m.Bdd_zero()), f);
  EXPECT_EQ(m.Bdd_cube_reduce(m.Bdd_one(), a), m.Bdd_one());

  // Bdd_exist removes a literal's variable whatever its polarity, while a second argument that is
  // not a literal leaves the function unchanged.
  EXPECT_EQ(m.Bdd_exist(ab, b), a);
  EXPECT_EQ(m.Bdd_exist(ab, nb), a);
  EXPECT_EQ(m.Bdd_exist(ab, c), ab);
  EXPECT_EQ(m.Bdd_exist(ab, m.Bdd_or(b, c)), ab); // not a literal
  EXPECT_EQ(m.Bdd_exist(f, a), m.Bdd_or(b, c));

  // Bdd_reduce simplifies its first argument where the second holds: a or b under a is one and a
  // and b under a is b, but a under a or b is not one.
  EXPECT_EQ(m.Bdd_reduce(m.Bdd_or(a, b), a), m.Bdd_one());
  EXPECT_EQ(m.Bdd_reduce(ab, a), b);
  EXPECT_EQ(m.Bdd_reduce(ab, c), ab);
  EXPECT_EQ(m.Bdd_reduce(m.Bdd_or(a, c), m.Bdd_or(a, c)), m.Bdd_one());
  EXPECT_NE(m.Bdd_reduce(a, m.Bdd_or(a, b)), m.Bdd_one());
}

// Node-level forms take each operand as a link sign and a node, and return the result node with
// its link in r; bdd(&m, r, n) rebuilds a handle. Link -1 negates, so (-1, a) and (-1, b) mean not
// a and not b.
TEST_F(BddOps, NodeLevelFormsCarryTheResultLink) {
  int r = 0;
  bdd_node* n = m.Bdd_and(-1, a.node(), -1, b.node(), r);
  EXPECT_EQ(bdd(&m, r, n), m.Bdd_and(na, nb));
  n = m.Bdd_or(1, a.node(), -1, b.node(), r);
  EXPECT_EQ(bdd(&m, r, n), m.Bdd_or(a, nb));
  bdd f = m.Bdd_or(a, b);
  n = m.Bdd_cube_reduce(-1, f.node(), -1, a.node(), r);
  EXPECT_EQ(bdd(&m, r, n), m.Bdd_not(b));
}

TEST_F(BddOps, CacheDoesNotChangeNodesOrReferences) {
  m.Set_cache_enabled(false);
  EXPECT_FALSE(m.Cache_enabled());
  bdd f = m.Bdd_xor(m.Bdd_or(a, b), m.Bdd_and(b, c));
  m.Set_cache_enabled(true);
  EXPECT_TRUE(m.Cache_enabled());
  bdd g = m.Bdd_xor(m.Bdd_or(a, b), m.Bdd_and(b, c));
  EXPECT_EQ(f, g);
  // The count of 2 matches the two handles f and g, so neither run left an extra reference through
  // the cache.
  EXPECT_EQ(f.node()->refs, 2);
}

// The death tests read the dying program's standard error stream.
class BddOpsDeathTest : public BddOps {
protected:
  // Death tests read the dying child's standard error, so the fixture's stream is switched back to
  // std::cerr.
  BddOpsDeathTest() { m.Set_error_stream(std::cerr); }
};

TEST_F(BddOpsDeathTest, ProgrammingErrorsEndTheProgram) {
  bddpp_manager other;
  bdd foreign = other.New_var_last("a");
  struct row {
    const char* what;
    std::function<void()> call;
    const char* message;
  };
  // Messages are regular expressions, so parentheses are escaped and manager addresses are matched
  // by 0x[0-9a-f]+. A null handle's manager shows as 0.
  const row rows[] = {
      {"and", [&] { m.Bdd_and(a, bdd()); },
       "ERROR: call bddpp_manager::Bdd_and\\(\\) with null reference\nBdd_and\\(0x[0-9a-f]+,0\\)"},
      {"or", [&] { m.Bdd_or(bdd(), a); },
       "ERROR: call bddpp_manager::Bdd_or\\(\\) with null reference"},
      {"onesat",
       [&] {
         std::vector<int> v;
         m.Bdd_OneSat(nullptr, 1, v);
       },
       "ERROR: call bddpp_manager::Bdd_OneSat\\(\\) with null reference"},
      {"literal of 1",
       [&] {
         std::vector<int> v;
         m.Bdd_to_literals(m.Bdd_one(), v);
       },
       "ERROR in  bddpp_manager::Bdd_node_to_literals\\(\\) :\nconstant 1 is not a literal ..."},
      {"reduce null f", [&] { m.Bdd_cube_reduce(bdd(), a); },
       "Error in Bdd_cube_reduce\\(\\): bdd has a Null pointer!"},
      {"reduce null cube", [&] { m.Bdd_cube_reduce(a, bdd()); },
       "Error in Bdd_cube_reduce\\(\\): assertion has a Null pointer!"},
      {"then", [&] { m.Bdd_then(m.Bdd_one()); },
       "ERROR in Bdd_then\\(\\): calling with a tautologic function!"},
      {"else", [&] { m.Bdd_else(m.Bdd_zero()); },
       "ERROR in Bdd_else\\(\\): calling with a tautologic function!"},
      {"sop of another manager",
       [&] {
         std::list<bdd> cover;
         m.Bdd_sop(foreign, cover, 2);
       },
       "ERROR in bddpp_manager::Bdd_sop\\(\\):\n   bdd is not allocated or associated with a bad "
       "BDD manager: awaited 0x[0-9a-f]+ found: 0x[0-9a-f]+ ..."},
      {"sop of no function",
       [&] {
         std::list<bdd> cover;
         m.Bdd_sop(bdd(), cover, 2);
       },
       "awaited 0x[0-9a-f]+ found: 0 ..."},
  };
  // No fatal hook is set here, so each call must end its child process with status 1.
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EXIT(r.call(), testing::ExitedWithCode(1), r.message);
  }
}

} // namespace
