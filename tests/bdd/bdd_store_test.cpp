// The node store: variables, canonical nodes, reference counts, the display
// signature and the statistics report.
#include "bdd/bdd.hpp"
#include "bdd_test_support.hpp"

#include <gtest/gtest.h>

#include <functional>

#include <sstream>
#include <vector>

namespace {

std::string stats_without_address(bddpp_manager& m) {
  std::ostringstream out;
  m.Bdd_stats(out);
  // The address differs from one manager to another: blank it.
  std::string text = out.str();
  // 15 is the length of the label memory adress: with its trailing space, so at points at the
  // address's first character; the address runs to the next space and becomes one @.
  const std::size_t at = text.find("memory adress: ") + 15;
  text.replace(at, text.find(' ', at) - at, 1, '@');
  return text;
}

// Only the terminal exists, global id 1, so the next id is 2; one and zero are that same node
// reached with link 1 and -1, and its then child is itself.
TEST(BddStore, NewManagerHoldsOnlyTheTerminal) {
  bddpp_manager m;
  EXPECT_EQ(m.nb_vars(), 0);
  EXPECT_EQ(m.capacity(), 16);
  EXPECT_EQ(m.next_global_id(), 2);
  EXPECT_EQ(m.unique_table_size(), 0U);
  EXPECT_EQ(m.gc_calls(), 0);
  bdd_node* one = m.one_node();
  EXPECT_EQ(m.Global_id(one), 1);
  EXPECT_EQ(one->var_id, -1);
  EXPECT_EQ(m.Node_signature(one), -1);
  EXPECT_EQ(m.Then(one), one);
  EXPECT_TRUE(one->is_correct(m));
  bdd t = m.Bdd_one();
  bdd f = m.Bdd_zero();
  EXPECT_EQ(t.node(), f.node());
  EXPECT_EQ(t.link_type(), 1);
  EXPECT_EQ(f.link_type(), -1);
  EXPECT_NE(t, f);
  EXPECT_EQ(m.Bdd_version(), "4.9");
}

// The first variable gets id and index 0 and global id 2; both children are the terminal with the
// else edge complemented, so a is 1 on its then side and 0 on its else side.
TEST(BddStore, FirstVariableNodeAndSignature) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd_node* n = a.node();
  EXPECT_EQ(a.link_type(), 1);
  EXPECT_EQ(n->var_id, 0);
  EXPECT_EQ(m.index_by_id(0), 0);
  EXPECT_EQ(m.id_by_index(0), 0);
  EXPECT_EQ(m.Global_id(n), 2);
  EXPECT_EQ(m.Then(n), m.one_node());
  EXPECT_EQ(m.Else(n), m.one_node());
  EXPECT_EQ(n->else_link_type(), -1);
  // Variable 0 << 41, then global id 1 << 21, else global id 1 << 1, and a low bit of 0 for the
  // complemented else edge: 2097152 + 2.
  EXPECT_EQ(m.Node_signature(n), (std::int64_t{1} << 21) + 2);
  EXPECT_EQ(n->refs, 1); // the handle a
  EXPECT_TRUE(n->is_correct(m));
  EXPECT_EQ(m.set_of_id_depend_on(a), std::set<long>{0});
  EXPECT_TRUE(m.Bdd_is_var(a));
  EXPECT_TRUE(m.Bdd_is_negvar(m.Bdd_not(a)));
  EXPECT_EQ(m.unique_table_size(), 1U);
}

// Declaring a again returns the existing variable: still two variables, and the next id stays 4
// after the terminal, a and b.
TEST(BddStore, RedeclaringANameChangesNothing) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  m.New_var_last("b");
  bdd again = m.New_var_last("a");
  EXPECT_EQ(again, a);
  EXPECT_EQ(m.nb_vars(), 2);
  EXPECT_EQ(m.next_global_id(), 4);
}

// Sixteen variables fill the initial capacity and the seventeenth doubles it to 32; names, indices
// and node addresses from before the growth must still hold.
TEST(BddStore, TablesGrowByDoublingAndKeepEarlierVariables) {
  bddpp_manager m;
  std::vector<bdd_node*> nodes;
  for (int i = 0; i < 16; ++i) {
    nodes.push_back(m.New_node_var_last(bddtest::numbered("v", i)));
  }
  EXPECT_EQ(m.capacity(), 16);
  m.New_var_last("v16");
  EXPECT_EQ(m.capacity(), 32);
  EXPECT_EQ(m.nb_vars(), 17);
  for (int i = 0; i < 16; ++i) {
    const std::string name = bddtest::numbered("v", i);
    EXPECT_EQ(m.var_name(i), name);
    EXPECT_EQ(m.Index_var_by_name(name), i);
    EXPECT_EQ(m.node_by_id(i), nodes[static_cast<std::size_t>(i)]);
    EXPECT_EQ(m.Bdd_var_by_id(i).node(), nodes[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(m.Index_var_by_name("v16"), 16);
}

TEST(BddStore, LookupsOfVariables) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  EXPECT_EQ(m.Bdd_var_by_name("b"), b);
  EXPECT_EQ(m.Bdd_var_by_index(0), a);
  // An unknown name gives index -1 and the zero function, while index -1 gives the one function.
  EXPECT_EQ(m.Index_var_by_name("zz"), -1);
  EXPECT_EQ(m.Bdd_var_by_name("zz"), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_var_by_index(-1), m.Bdd_one());

  // Out of range ids give zero with a message, but an out of range index gives an empty handle
  // with no node and no manager.
  std::ostringstream messages;
  m.Set_error_stream(messages);
  EXPECT_EQ(m.Bdd_var_by_id(2), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_var_by_id(-1), m.Bdd_zero());
  bdd none = m.Bdd_var_by_index(2);
  EXPECT_EQ(none.node(), nullptr);
  EXPECT_EQ(none.manager_ref(), nullptr);
  EXPECT_EQ(messages.str(),
            "calling bddpp_manager::Bdd_var_by_id() with id= 2 :out of range!\n"
            "calling bddpp_manager::Bdd_var_by_id() with id= -1 :out of range!\n"
            "calling bddpp_manager::Bdd_var_by_index() with index= 2 :out of range!\n");
}

// refs counts handles on a node: copies and assignments add one, re-assigning the node a handle
// already holds adds none even with the other link, a move passes its reference on, and assigning
// another node takes one away.
TEST(BddStore, HandlesCountReferences) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd_node* n = a.node();
  EXPECT_EQ(n->refs, 1);
  {
    bdd copy = a;
    EXPECT_EQ(n->refs, 2);
    bdd assigned;
    assigned = a;
    EXPECT_EQ(n->refs, 3);
    assigned = a; // same node: nothing changes
    EXPECT_EQ(n->refs, 3);
    assigned = m.Bdd_not(a); // same node, other link
    EXPECT_EQ(n->refs, 3);
    EXPECT_EQ(assigned.link_type(), -1);
    bdd moved = std::move(copy);
    EXPECT_EQ(n->refs, 3);
    assigned = m.Bdd_one();
    EXPECT_EQ(n->refs, 2);
  }
  // After the block no handle but a holds the node, so the count is back to 1.
  EXPECT_EQ(n->refs, 1);
  bdd empty;
  EXPECT_EQ(empty.node(), nullptr);
  EXPECT_EQ(empty.link_type(), 0);
  EXPECT_EQ(empty.manager_ref(), nullptr);
}

// g builds f with the terms and the operands of a b swapped; the equal handle, unchanged next id
// and unchanged table size show that no node is made.
TEST(BddStore, SameFunctionTwiceCreatesNoNode) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  bdd f = m.Bdd_or(m.Bdd_and(a, b), m.Bdd_and(m.Bdd_not(a), c));
  const long next = m.next_global_id();
  const std::size_t size = m.unique_table_size();
  bdd g = m.Bdd_or(m.Bdd_and(m.Bdd_not(a), c), m.Bdd_and(b, a));
  EXPECT_EQ(f, g);
  EXPECT_EQ(m.next_global_id(), next);
  EXPECT_EQ(m.unique_table_size(), size);
  EXPECT_TRUE(f.node()->is_correct(m));
}

// The arguments are the variable index, the link types of the then and else edges, the then and
// else nodes, and link, which receives the sign of the result's edge; it is reset to 1 before each
// call.
TEST(BddStore, FindOrCreateFollowsTheCanonicalRules) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd_node* one = m.one_node();
  int link = 1;
  // Both children the terminal with equal edges: the terminal, link as asked.
  EXPECT_EQ(m.Find_or_create_bdd_node(0, -1, -1, one, one, link), one);
  EXPECT_EQ(link, -1);
  link = 1;
  // A normal then edge and a complemented else edge, both to the terminal, on index 1 is the
  // variable b, so its existing node comes back.
  EXPECT_EQ(m.Find_or_create_bdd_node(1, 1, -1, one, one, link), b.node());
  EXPECT_EQ(link, 1);
  link = 1;
  // Index -1 gives the terminal whatever nodes are passed, and -2 gives no node.
  EXPECT_EQ(m.Find_or_create_bdd_node(-1, 1, 1, nullptr, nullptr, link), one);
  link = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(-2, 1, 1, nullptr, nullptr, link), nullptr);
  // A complemented then-edge is pushed up: NOT a AND b is the complement of a
  // node whose then-edge is normal.
  link = 1;
  bdd_node* n = m.Find_or_create_bdd_node(0, -1, 1, one, b.node(), link);
  EXPECT_EQ(link, -1);
  EXPECT_EQ(m.Then(n), one);
  EXPECT_EQ(n->else_link_type(), -1);
  // The new node has no handle yet, so its count is 0, while b gains one for its new parent.
  EXPECT_EQ(n->refs, 0);
  EXPECT_EQ(b.node()->refs, 2); // handle b and the new parent
  EXPECT_EQ(bdd(&m, link, n), m.Bdd_and(m.Bdd_not(a), b));
  // Order violations are refused with a message.
  std::ostringstream messages;
  m.Set_error_stream(messages);
  // A node's index must be below those of both children: b has index 1 and a has index 0, so both
  // calls on index 1 are refused.
  link = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(1, 1, 1, b.node(), one, link), nullptr);
  link = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(1, 1, 1, one, a.node(), link), nullptr);
  EXPECT_EQ(messages.str(), "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():\n"
                            "  index 1 is not less than  its then node index (1)\n"
                            "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():\n"
                            "  index 1 is not less than  its else node index (0)\n");
}

// Index shifted by 41, then global id shifted by 21, else global id shifted by 1, and the low bit
// set only when the else link is 1; a negative index is returned as the signature itself.
TEST(BddStore, SignatureOfTheTerminalAndOfSpecialVariables) {
  EXPECT_EQ(bdd_node_signature(-1, 1, 0, 0), -1);
  EXPECT_EQ(bdd_node_signature(-3, 1, 0, 0), -3);
  EXPECT_EQ(bdd_node_signature(2, 1, 5, 3),
            (std::int64_t{2} << 41) | (std::int64_t{5} << 21) | (std::int64_t{3} << 1) | 1);
  EXPECT_EQ(bdd_node_signature(2, -1, 5, 3),
            (std::int64_t{2} << 41) | (std::int64_t{5} << 21) | (std::int64_t{3} << 1));
}

TEST(BddStoreDeathTest, NegativeGlobalIdInASignatureIsFatal) {
  EXPECT_EXIT(bdd_node_signature(0, 1, -4, 1), testing::ExitedWithCode(1),
              "ERROR in bdd_node_signature\\(\\): then node have a bad global id!");
  EXPECT_EXIT(bdd_node_signature(0, 1, 1, -4), testing::ExitedWithCode(1),
              "ERROR in bdd_node_signature\\(\\): else node have a bad global id!");
}

TEST(BddStore, IsCorrectRejectsBrokenNodes) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd f = m.Bdd_and(a, b);
  ASSERT_TRUE(f.node()->is_correct(m));
  // Each case breaks the stored node in place and puts it back.
  bdd_node& node = *f.node();
  const bdd_node kept = node;
  // Store position is global id minus one, so self lets a child edge point back at the node
  // itself.
  const auto self = static_cast<std::uint32_t>(m.Global_id(&node) - 1);
  const std::vector<std::pair<const char*, std::function<void(bdd_node&)>>> cases = {
      {"not above its then child b", [](bdd_node& n) { n.var_id = 1; }},
      {"variable out of range", [](bdd_node& n) { n.var_id = 7; }},
      {"its own else child", [self](bdd_node& n) { n.else_edge = bdd_node::edge(self, 1); }},
      {"its own then child", [self](bdd_node& n) { n.then_index = self; }},
      {"a child beyond the store", [](bdd_node& n) { n.then_index = 1000; }},
  };
  // var_id 1 puts the node at b's own index, 7 is beyond the two variables, and 1000 is beyond the
  // nodes made.
  for (const auto& [what, breaks] : cases) {
    breaks(node);
    EXPECT_FALSE(node.is_correct(m)) << what;
    node = kept;
  }
  ASSERT_TRUE(f.node()->is_correct(m));
  // A copy is no node of the manager, nor is a node of another manager.
  const bdd_node copy = *f.node();
  EXPECT_FALSE(copy.is_correct(m));
  bddpp_manager other;
  EXPECT_FALSE(f.node()->is_correct(other));
}

TEST(BddStore, StatisticsReport) {
  bddpp_manager m;
  EXPECT_EQ(stats_without_address(m), "BDD MANAGER statistics:\n"
                                      "memory adress: @ Version: 4.9\n"
                                      "bdd constant number: 1\n"
                                      "-: 1 --> -1\n"
                                      "bdd variables number: 0\n"
                                      "\n"
                                      "Map:\n"
                                      "global id: sign = var_index then_node else_node "
                                      "else_link_type (refs number)\n"
                                      "Finaly:\n"
                                      "Map Nodes number: 0 --> useless: 0\n"
                                      "Global references number: 0\n"
                                      "number of garbage collector calls: 0\n"
                                      "----------------------------------------------\n");
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd f = m.Bdd_and(a, b);
  // The handle for c is dropped at once, so its node has no reference and is the one useless node
  // counted below.
  m.New_var_last("c");
  const std::string dashes(43, '-');
  // b's signature is 1 << 41 + 1 << 21 + 2 = 2199025352706, and the node of a and b, with then
  // child 3, is 3 << 21 + 2 = 6291458; b's count 2 is its handle plus that parent, and the global
  // count 4 is 1 + 1 + 2 + 0.
  EXPECT_EQ(stats_without_address(m), "BDD MANAGER statistics:\n"
                                      "memory adress: @ Version: 4.9\n"
                                      "bdd constant number: 1\n"
                                      "-: 1 --> -1\n"
                                      "bdd variables number: 3\n"
                                      "Index (Id): name --> signature\n"
                                      "0(0): a --> 2097154\n"
                                      "1(1): b --> 2199025352706\n"
                                      "2(2): c --> 4398048608258\n"
                                      "\n"
                                      "Map:\n"
                                      "global id: sign = var_index then_node else_node "
                                      "else_link_type (refs number)\n"
                                      "2: 2097154 = 0 1 1 inverse (1)\n"
                                      "a\n" +
                                          dashes +
                                          "\n"
                                          "4: 6291458 = 0 3 1 inverse (1)\n"
                                          "if a (node: 4,index: 0)\n"
                                          "  b\n"
                                          "else (not a)\n"
                                          "  not(\n"
                                          "      1\n"
                                          "     )\n" +
                                          dashes +
                                          "\n"
                                          "3: 2199025352706 = 1 1 1 inverse (2)\n"
                                          "b\n" +
                                          dashes +
                                          "\n"
                                          "5: 4398048608258 = 2 1 1 inverse (0)\n"
                                          "c\n" +
                                          dashes +
                                          "\n"
                                          "Finaly:\n"
                                          "Map Nodes number: 4 --> useless: 1\n"
                                          "Global references number: 4\n"
                                          "number of garbage collector calls: 0\n"
                                          "----------------------------------------------\n");
  // The unblanked report must carry this manager's own address, written as a void pointer.
  std::ostringstream out;
  m.Bdd_stats(out);
  std::ostringstream address;
  address << static_cast<const void*>(&m);
  EXPECT_NE(out.str().find("memory adress: " + address.str() + " Version: 4.9\n"),
            std::string::npos);
}

// A manager's node store is handed to the next manager when it goes: the next
// one must start as new, whatever the old nodes held.
TEST(BddStore, AManagerAfterALargeOneStartsAsNew) {
  // Each call builds the same small function in a new manager and returns its blanked report,
  // first checking next id 2 and a single reference on the terminal.
  auto report = [] {
    bddpp_manager m;
    EXPECT_EQ(m.next_global_id(), 2);
    EXPECT_EQ(m.one_node()->refs, 1);
    bdd a = m.New_var_last("a");
    bdd b = m.New_var_last("b");
    bdd f = m.Bdd_or(m.Bdd_and(a, m.Bdd_not(b)), m.Bdd_not(a));
    EXPECT_TRUE(f.node()->is_correct(m));
    return stats_without_address(m);
  };
  // Releasing the spares first makes the baseline come from a store that held nothing before.
  node_store::release_spares();
  const std::string fresh = report();
  {
    // Beyond what a kept store holds, with every node referenced.
    bddpp_manager large;
    std::vector<bdd> vars;
    for (int i = 0; i < 20; ++i) {
      vars.push_back(large.New_var_last("v" + std::to_string(i)));
    }
    bdd sum = large.Bdd_zero();
    // 5000 products over all 20 variables, bit i of k times the multiplier, wrapped to 32 bits,
    // choosing the sign of literal i; sum keeps every node referenced until the block ends.
    for (unsigned k = 0; k < 5000; ++k) {
      bdd cube = large.Bdd_one();
      for (unsigned i = 0; i < 20; ++i) {
        cube = large.Bdd_and(cube,
                             ((k * 2654435761U) >> i & 1U) != 0 ? vars[i] : large.Bdd_not(vars[i]));
      }
      sum = large.Bdd_or(sum, cube);
    }
    ASSERT_GT(large.next_global_id(), 10000);
  }
  // Both later reports must match the baseline: the first after the large manager's store is
  // handed on, the second after the first report's manager has gone as well.
  EXPECT_EQ(report(), fresh);
  EXPECT_EQ(report(), fresh);
}

} // namespace
