// A manager past the exact range of the display signature: more than 2^20
// nodes, whose global ids no longer fit its fields. Lookups use the full node
// content, so the representation stays canonical.
#include "bdd/bdd.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

// Evaluates f where the variables at the given order positions take the bits of
// `assignment` (bit k for positions[k]) and every other variable is 0.
bool eval_at(const bddpp_manager& m, const bdd& f, const std::vector<long>& positions,
             unsigned assignment) {
  int link = f.link_type();
  const bdd_node* n = f.node();
  while (n != m.one_node()) {
    const long index = m.Node_index(n);
    bool value = false;
    for (std::size_t k = 0; k < positions.size(); ++k) {
      if (positions[k] == index) {
        value = ((assignment >> k) & 1U) != 0;
      }
    }
    if (value) {
      n = m.Then(n);
    } else {
      link *= n->else_link_type();
      n = m.Else(n);
    }
  }
  return link == 1;
}

TEST(BddLarge, CanonicalBeyondTheSignatureRange) {
  bddpp_manager m;
  const long count = (1L << 20) + 64;
  for (long i = 0; i < count; ++i) {
    // Built piecewise: the one-expression form trips a false -Wrestrict in
    // optimised GCC 12 builds.
    String name = "v";
    name += std::to_string(i);
    m.New_node_var_last(name);
  }
  ASSERT_EQ(m.nb_vars(), count);
  ASSERT_GT(m.unique_table_size(), std::size_t{1} << 20);
  const long high = (1L << 20) + 50;

  // These two conjunctions share their display signature: the then child's
  // global id of the first overflows into the variable field.
  bdd f = m.Bdd_and(m.Bdd_var_by_index(0), m.Bdd_var_by_index(high));
  bdd g = m.Bdd_and(m.Bdd_var_by_index(1), m.Bdd_var_by_index(50));
  EXPECT_EQ(m.Node_signature(f.node()), m.Node_signature(g.node()));
  EXPECT_NE(f, g);
  EXPECT_EQ(m.Bdd_cube_reduce(f, m.Bdd_var_by_index(0)), m.Bdd_var_by_index(high));
  EXPECT_EQ(m.Bdd_cube_reduce(g, m.Bdd_var_by_index(1)), m.Bdd_var_by_index(50));
  EXPECT_EQ(m.set_of_id_depend_on(f), (std::set<long>{0, high}));

  // Random functions over variables on both sides of the range, against truth
  // tables; building each again creates nothing.
  const std::vector<long> positions{0, 1, 50, 51, 1L << 20, high, high + 1, count - 1};
  std::mt19937 rng(5);
  std::vector<bdd> built;
  std::vector<std::vector<bool>> tables;
  for (int round = 0; round < 300; ++round) {
    std::vector<bdd> parts;
    std::vector<std::vector<bool>> part_tables;
    for (std::size_t k = 0; k < positions.size(); ++k) {
      parts.push_back(m.Bdd_var_by_index(positions[k]));
      std::vector<bool> t(256);
      for (unsigned a = 0; a < 256; ++a) {
        t[a] = ((a >> k) & 1U) != 0;
      }
      part_tables.push_back(t);
    }
    // Combine random pairs until one function is left.
    while (parts.size() > 1) {
      const std::size_t i = rng() % parts.size();
      std::size_t j = rng() % parts.size();
      if (i == j) {
        j = (j + 1) % parts.size();
      }
      bdd combined;
      std::vector<bool> t(256);
      const unsigned op = rng() % 3;
      for (unsigned a = 0; a < 256; ++a) {
        const bool x = part_tables[i][a];
        const bool y = part_tables[j][a];
        t[a] = op == 0 ? (x && !y) : op == 1 ? (x || y) : (x != y);
      }
      combined = op == 0   ? m.Bdd_and(parts[i], m.Bdd_not(parts[j]))
                 : op == 1 ? m.Bdd_or(parts[i], parts[j])
                           : m.Bdd_xor(parts[i], parts[j]);
      parts[i] = combined;
      part_tables[i] = t;
      parts.erase(parts.begin() + static_cast<long>(j));
      part_tables.erase(part_tables.begin() + static_cast<long>(j));
    }
    for (unsigned a = 0; a < 256; ++a) {
      ASSERT_EQ(eval_at(m, parts[0], positions, a), part_tables[0][a]) << round;
    }
    ASSERT_TRUE(parts[0].node() == m.one_node() || parts[0].node()->is_correct(m));
    built.push_back(parts[0]);
    tables.push_back(part_tables[0]);
  }
  // Equal tables exactly when equal handles.
  for (std::size_t i = 0; i < built.size(); ++i) {
    for (std::size_t j = i + 1; j < built.size(); ++j) {
      EXPECT_EQ(built[i] == built[j], tables[i] == tables[j]);
    }
  }
  const long next = m.next_global_id();
  EXPECT_EQ(m.Bdd_and(m.Bdd_var_by_index(high), m.Bdd_var_by_index(0)), f);
  EXPECT_EQ(m.Bdd_and(m.Bdd_var_by_index(50), m.Bdd_var_by_index(1)), g);
  EXPECT_EQ(m.next_global_id(), next);
  EXPECT_GT(next, (1L << 20) + 64);
}

} // namespace
