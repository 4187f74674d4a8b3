// Sum-of-products covers, their printed text, and the diagram printers.
#include "bdd/bdd.hpp"
#include "bdd_test_support.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// a, b and c are declared in that order and so hold indices 0, 1 and 2, which fixes the literal
// order of every expected text below.
class BddSop : public testing::Test {
protected:
  // Prints with the words or, and, not and an empty negation suffix; method 2 is the default, the
  // same number the cyclic test passes to Bdd_sop.
  std::string sop(const bdd& f, int method = 2) {
    return m.Print_sop_to_String(" or ", " and ", "not ", "", f, method);
  }
  // A member pointer lets one helper run any of the three cover methods; the two stray entries
  // would survive as extras in a method that appended instead of replacing.
  std::vector<bdd> list(void (bddpp_manager::*method)(const bdd&, std::list<bdd>&), const bdd& f) {
    std::list<bdd> out{m.Bdd_one(), m.Bdd_one()}; // cleared by every method
    (m.*method)(f, out);
    return {out.begin(), out.end()};
  }
  // m is declared first so it is built before the handles, as members initialise in declaration
  // order.
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  bdd na = m.Bdd_not(a);
  bdd nb = m.Bdd_not(b);
  bdd nc = m.Bdd_not(c);
};

TEST_F(BddSop, PrintedCovers) {
  struct row {
    bdd f;
    const char* text;
  };
  // The two products differ only in operand order and print alike; in a b + not a c + b c the term
  // b c is covered by the other two and is not printed.
  const row rows[] = {
      {m.Bdd_zero(), "0"},
      {m.Bdd_one(), "1"},
      {a, "a"},
      {na, "not a"},
      {m.Bdd_and(a, nb), "a and not b"},
      {m.Bdd_and(nb, a), "a and not b"},
      {m.Bdd_or(a, b), "a or b"},
      {m.Bdd_xor(a, b), "a and not b or not a and b"},
      {m.Bdd_or(m.Bdd_or(m.Bdd_and(a, b), m.Bdd_and(na, c)), m.Bdd_and(b, c)),
       "a and b or not a and c"},
      {m.Bdd_or(m.Bdd_and(a, nb), c), "c or a and not b"},
      {m.Bdd_not(m.Bdd_and(a, m.Bdd_and(b, c))), "not c or not b or not a"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(sop(r.f), r.text);
  }
}

// b is declared first and gets index 0, so the product built as not a and b prints with b first.
TEST(BddSopOrder, LiteralsFollowDeclarationOrder) {
  bddpp_manager m;
  bdd b = m.New_var_last("b");
  bdd a = m.New_var_last("a");
  EXPECT_EQ(m.Print_sop_to_String(" or ", " and ", "not ", "", m.Bdd_and(m.Bdd_not(a), b), 2),
            "b and not a");
}

TEST_F(BddSop, SeparatorsPrefixesAndSuffixes) {
  bdd f = m.Bdd_or(m.Bdd_and(a, nb), c);
  // The literal prefix and suffix wrap the name first, giving <b>, and a negated literal is then
  // wrapped again by the negation prefix and suffix, giving !(<b>).
  EXPECT_EQ(m.Print_sop_to_String_pref_suff(" + ", "*", "!(", ")", f, "<", ">", 2),
            "<c> + <a>*!(<b>)");
  EXPECT_EQ(m.Print_sop_to_String("|", "&", "~", "", m.Bdd_zero(), 1), "0");
  // With '.' between literals and '-' and "'" around a negated one, not a and c prints as -a'.c.
  EXPECT_EQ(m.Print_product_to_String_pref_suff(".", "-", "'", m.Bdd_and(na, c), "", ""), "-a'.c");
  EXPECT_EQ(m.Print_product_to_String_pref_suff(".", "-", "", m.Bdd_one(), "", ""), "1");
  EXPECT_EQ(m.Print_product_to_String_pref_suff(".", "-", "", m.Bdd_zero(), "", ""), "0");
}

TEST_F(BddSop, CoverLists) {
  bdd f = m.Bdd_or(a, b);
  // For a or b the first method gives a and not a and b, cubes with no point in common, while the
  // other two give the shorter a, b.
  EXPECT_EQ(list(&bddpp_manager::Bdd_sop_0, f), (std::vector<bdd>{a, m.Bdd_and(na, b)}));
  EXPECT_EQ(list(&bddpp_manager::Bdd_sop_1, f), (std::vector<bdd>{a, b}));
  EXPECT_EQ(list(&bddpp_manager::Bdd_sop_2, f), (std::vector<bdd>{a, b}));
  // A constant node gives the list [f] to the expanding method, and the path
  // cover of 0 is empty.
  EXPECT_EQ(list(&bddpp_manager::Bdd_sop_0, m.Bdd_zero()), std::vector<bdd>{});
  EXPECT_EQ(list(&bddpp_manager::Bdd_sop_0, m.Bdd_one()), std::vector<bdd>{m.Bdd_one()});
  EXPECT_EQ(list(&bddpp_manager::Bdd_sop_1, m.Bdd_zero()), std::vector<bdd>{m.Bdd_zero()});
  EXPECT_EQ(list(&bddpp_manager::Bdd_sop_1, m.Bdd_one()), std::vector<bdd>{m.Bdd_one()});
  // The second method lists nothing for 0, yet every method still prints it as 0 below.
  EXPECT_EQ(list(&bddpp_manager::Bdd_sop_2, m.Bdd_zero()), std::vector<bdd>{});
  EXPECT_EQ(list(&bddpp_manager::Bdd_sop_2, m.Bdd_one()), std::vector<bdd>{m.Bdd_one()});
  for (int method = 0; method <= 2; ++method) {
    EXPECT_EQ(sop(m.Bdd_zero(), method), "0");
    EXPECT_EQ(sop(m.Bdd_one(), method), "1");
  }
  // Seeding with a shows that an unknown method number empties the list instead of leaving it as
  // it was.
  std::list<bdd> cover{a};
  m.Bdd_sop(f, cover, 5); // no such method: an empty cover
  EXPECT_TRUE(cover.empty());
}

// b c is the consensus of a b and not a c: it is a prime, but each of its points lies in one of
// them, so it is not essential.
TEST_F(BddSop, PrimesAndEssentialPrimes) {
  bdd ab = m.Bdd_and(a, b);
  bdd nac = m.Bdd_and(na, c);
  bdd bc = m.Bdd_and(b, c);
  bdd f = m.Bdd_or(m.Bdd_or(ab, nac), bc);
  std::list<bdd> primes;
  m.Bdd_prime_implicants(f, primes);
  EXPECT_EQ(std::vector<bdd>(primes.begin(), primes.end()), (std::vector<bdd>{ab, nac, bc}));
  std::list<bdd> essential;
  std::list<bdd> other;
  m.Bdd_essential_implicants(f, essential, other);
  EXPECT_EQ(std::vector<bdd>(essential.begin(), essential.end()), (std::vector<bdd>{ab, nac}));
  EXPECT_EQ(std::vector<bdd>(other.begin(), other.end()), (std::vector<bdd>{bc}));

  // The call replaces the earlier three primes, leaving only c and a and not b, c first.
  m.Bdd_prime_implicants(m.Bdd_or(m.Bdd_and(a, nb), c), primes);
  EXPECT_EQ(std::vector<bdd>(primes.begin(), primes.end()),
            (std::vector<bdd>{c, m.Bdd_and(a, nb)}));

  // For 0 the prime list holds 0 itself, unlike the second cover method's empty list.
  m.Bdd_prime_implicants(m.Bdd_zero(), primes);
  EXPECT_EQ(std::vector<bdd>(primes.begin(), primes.end()), std::vector<bdd>{m.Bdd_zero()});
  m.Bdd_essential_implicants(m.Bdd_zero(), essential, other);
  EXPECT_TRUE(essential.empty());
  EXPECT_EQ(std::vector<bdd>(other.begin(), other.end()), std::vector<bdd>{m.Bdd_zero()});
  // For 1 the roles swap, and the other list, holding 0 from the last call, is emptied.
  m.Bdd_essential_implicants(m.Bdd_one(), essential, other);
  EXPECT_EQ(std::vector<bdd>(essential.begin(), essential.end()), std::vector<bdd>{m.Bdd_one()});
  EXPECT_TRUE(other.empty());
}

// f is true on all points but 000 and 111; each true point lies in exactly two of the six
// two-literal primes, so none of them is essential.
TEST_F(BddSop, CyclicCoverNeedsTheGreedyStep) {
  // No essential prime: a and not b, b and not c, c and not a, and their mirrors.
  bdd f = m.Bdd_and(m.Bdd_or(a, m.Bdd_or(b, c)), m.Bdd_or(na, m.Bdd_or(nb, nc)));
  std::list<bdd> essential;
  std::list<bdd> other;
  m.Bdd_essential_implicants(f, essential, other);
  EXPECT_TRUE(essential.empty());
  EXPECT_EQ(other.size(), 6U);
  std::list<bdd> cover;
  // Three of the six primes suffice; the loop below checks that their sum is exactly f.
  m.Bdd_sop(f, cover, 2);
  EXPECT_EQ(cover.size(), 3U);
  bdd sum = m.Bdd_zero();
  for (const bdd& cube : cover) {
    sum = m.Bdd_or(sum, cube);
  }
  EXPECT_EQ(sum, f);
  EXPECT_EQ(sop(f), "a and not c or not a and b or not b and c");
}

// With no manager the message goes to the given stream, the tree gets no subtree, and asking it
// for primes empties the list.
TEST(BddTdd, WithoutManagerBuildsAnEmptyTree) {
  std::ostringstream errors;
  Tdd tree(nullptr, bdd(), errors);
  EXPECT_EQ(errors.str(), "in Tdd::Tdd() : error: bdd manager not yet created !\n");
  EXPECT_EQ(tree.then_tree, nullptr);
  std::list<bdd> primes{bdd()};
  tree.Bdd_prime_implicants(primes);
  EXPECT_TRUE(primes.empty());
}

// The root splits on a; below a=1 the tree tests b, below a=0 and in the both branch it tests c,
// and a=1, b=0 reaches the leaf 1 with no subtrees.
TEST_F(BddSop, TreeOfAFunction) {
  bdd f = m.Bdd_or(m.Bdd_and(a, nb), c);
  Tdd tree(&m, f);
  EXPECT_EQ(tree.value, a);
  EXPECT_EQ(tree.then_tree->value, b);
  EXPECT_EQ(tree.else_tree->value, c);
  EXPECT_EQ(tree.both_tree->value, c);
  EXPECT_EQ(tree.then_tree->then_tree->value, c);
  EXPECT_EQ(tree.then_tree->else_tree->value, m.Bdd_one());
  EXPECT_EQ(tree.then_tree->else_tree->then_tree, nullptr);
}

// Complemented edges print as not( ) blocks; node numbers count from 0 within one print, and a
// node met again prints as already found node: n. Zero is the complemented terminal, hence not(1).
TEST_F(BddSop, StructurePrinters) {
  struct row {
    bdd f;
    const char* text;
  };
  bdd b_or_c = m.Bdd_or(b, c);
  const row rows[] = {
      {a, "a\n"},
      {na, "not(\n     a\n   )\n"},
      {m.Bdd_one(), "1\n"},
      {m.Bdd_zero(), "not(\n     1\n   )\n"},
      {m.Bdd_xor(a, b), "not(\n"
                        "     if a (node: 0,index: 0)\n"
                        "       b\n"
                        "     else (not a)\n"
                        "       not(\n"
                        "           b\n"
                        "          )\n"
                        "   )\n"},
      {m.Bdd_xnor(a, b_or_c), "if a (node: 0,index: 0)\n"
                              "  if b (node: 1,index: 1)\n"
                              "    1\n"
                              "  else (not b)\n"
                              "    c\n"
                              "else (not a)\n"
                              "  not(\n"
                              "      already found node: 1\n"
                              "     )\n"},
  };
  for (const row& r : rows) {
    std::ostringstream out;
    m.Print_bdd_structure(out, r.f);
    EXPECT_EQ(out.str(), r.text);
  }
  // The global form repeats shared parts and shows creation numbers.
  bdd g = m.Bdd_xnor(a, b_or_c);
  std::ostringstream out;
  // 2 is the starting indent; the numbers are Global_id values, read from the manager because they
  // depend on creation order.
  m.Print_bdd_global_structure_loc(out, 2, g.node());
  const std::string inner = std::to_string(m.Global_id(b_or_c.node()));
  const std::string top = std::to_string(m.Global_id(g.node()));
  EXPECT_EQ(out.str(), "  if a (node: " + top +
                           ",index: 0)\n"
                           "    if b (node: " +
                           inner +
                           ",index: 1)\n"
                           "      1\n"
                           "    else (not b)\n"
                           "      c\n"
                           "  else (not a)\n"
                           "    not(\n"
                           "        if b (node: " +
                           inner +
                           ",index: 1)\n"
                           "          1\n"
                           "        else (not b)\n"
                           "          c\n"
                           "       )\n");
}

// The call numbers each unmarked node it reaches from g, marks it and returns the next free
// number: four nodes numbered from 10 give 14.
TEST_F(BddSop, NumberingAndMarks) {
  bdd g = m.Bdd_xnor(a, m.Bdd_or(b, c));
  m.Bdd_clear_marks(g.node());
  EXPECT_EQ(m.Bdd_incremental_id(g.node(), 10), 14); // g, b or c, 1, c
  EXPECT_TRUE(m.Node_mark(g.node()));
  EXPECT_EQ(m.Node_print_id(g.node()), 10);
  EXPECT_EQ(m.Node_print_id(m.one_node()), 12);
  EXPECT_EQ(m.Bdd_incremental_id(g.node(), 20), 20); // already marked
  m.Bdd_clear_marks(g.node());
  EXPECT_FALSE(m.Node_mark(g.node()));
  EXPECT_FALSE(m.Node_mark(m.one_node()));
  // Numbering again gives the global clear marks to remove, the node of c among them.
  m.Bdd_incremental_id(g.node(), 0);
  m.Bdd_global_clear_marks();
  EXPECT_FALSE(m.Node_mark(g.node()));
  EXPECT_FALSE(m.Node_mark(c.node()));
  std::ostringstream messages;
  m.Set_error_stream(messages);
  // A null node only writes the warning and returns the start value.
  EXPECT_EQ(m.Bdd_incremental_id(nullptr, 3), 3);
  EXPECT_EQ(messages.str(),
            "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!\n");
  std::ostringstream out;
  bddpp_manager::Chars('*', 3, out);
  bddpp_manager::Chars('*', 0, out);
  EXPECT_EQ(out.str(), "***");
}

// The printing's safety valve: a prime walk past its budget gives way to the
// expanded irredundant cover, always the same, and still the function.
TEST(BddSopValve, PastTheBudgetPrintsTheExpandedCover) {
  // x0 x1 or x2 x3 or ... or x10 x11, plus a cyclic part that has no essential
  // prime, so that the two methods may differ.
  auto build = [](bddpp_manager& m) {
    for (int i = 0; i < 12; ++i) {
      m.New_var_last(bddtest::numbered("x", i));
    }
    bdd f = m.Bdd_zero();
    for (int i = 0; i < 12; i += 2) {
      f = m.Bdd_or(f, m.Bdd_and(m.Bdd_var_by_index(i), m.Bdd_var_by_index(i + 1)));
    }
    // x0 and not x1, x1 and not x2, x2 and not x0 form the cyclic part, (i + 1) % 3 wrapping the
    // last term back to x0.
    for (int i = 0; i < 3; ++i) {
      f = m.Bdd_or(f, m.Bdd_and(m.Bdd_var_by_index(i), m.Bdd_not(m.Bdd_var_by_index((i + 1) % 3))));
    }
    return f;
  };
  std::string first_text;
  for (int run = 0; run < 2; ++run) {
    bddpp_manager m;
    const bdd f = build(m);
    std::list<bdd> primes;
    // The default budget lets the walk finish; the work it reports becomes the threshold for the
    // rest of this run.
    ASSERT_TRUE(m.Bdd_prime_implicants_within(f, primes, bddpp_manager::default_prime_walk_budget));
    const std::uint64_t needed = m.last_prime_walk_work();
    ASSERT_GT(needed, 1000U);
    EXPECT_FALSE(m.Bdd_prime_implicants_within(f, primes, needed - 1));
    EXPECT_TRUE(primes.empty());
    const std::uint64_t stopped = m.last_prime_walk_work();
    EXPECT_GE(stopped, needed); // the search stops as soon as it passes the budget

    // Under a budget of 1000 the second method stops its walk past 1000 but short of needed, and
    // its cover then matches the one from Bdd_sop_1.
    m.Set_prime_walk_budget(1000);
    std::list<bdd> cover;
    m.Bdd_sop_2(f, cover);
    EXPECT_GT(m.last_prime_walk_work(), 1000U);
    EXPECT_LT(m.last_prime_walk_work(), needed);
    std::list<bdd> expanded;
    m.Bdd_sop_1(f, expanded);
    EXPECT_EQ(cover, expanded);
    bdd sum = m.Bdd_zero();
    for (const bdd& cube : cover) {
      EXPECT_TRUE(m.Bdd_is_cube(cube));
      EXPECT_TRUE(m.Bdd_imply(cube, f));
      sum = m.Bdd_or(sum, cube);
    }
    EXPECT_EQ(sum, f);
    const std::string text = m.Print_sop_to_String(" or ", " and ", "not ", "", f, 2);
    if (run == 0) {
      first_text = text;
    } else {
      EXPECT_EQ(text, first_text);
    }
    // Within the budget the primes decide, as without a valve.
    m.Set_prime_walk_budget(needed);
    m.Bdd_sop_2(f, cover);
    EXPECT_EQ(m.last_prime_walk_work(), needed);
  }
}

} // namespace
