// Connected components, component boxes, state diameters and self-loops.
#include <cmath>
#include <deque>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "model/plx_tpen_fichier.hpp"
#include "test_chart.hpp"

namespace {

using test_chart::placed;

using components = std::vector<std::vector<int>>;

plx_tpen_transition transition(int source, int target) {
  return plx_tpen_transition(source, target, 1, {}, 0, 0);
}

plx_tpen_fichier chart(int model, int states, const std::vector<std::pair<int, int>>& arcs) {
  plx_tpen_fichier c;
  c.def_modele(model);
  std::list<plx_tpen_etat> s(states);
  std::list<plx_tpen_transition> t;
  for (const auto& [from, to] : arcs) {
    t.push_back(transition(from, to));
  }
  test_chart::finish(c, s, t);
  return c;
}

struct components_case {
  const char* what;
  int states;
  std::vector<std::pair<int, int>> arcs;
  components expected;
};

// Each case is built once per model from 1 to 3 and must give the same list, so the walk's order
// does not depend on the model. Components appear in the order of their lowest state, and each one
// lists states in the order the breadth-first walk reaches them.
TEST(Components, OrderOfTheBreadthFirstWalk) {
  const components_case cases[] = {
      {"two pairs", 4, {{0, 1}, {2, 3}}, {{0, 1}, {2, 3}}},
      {"predecessor before successor", 3, {{1, 0}, {0, 2}}, {{0, 1, 2}}},
      {"chain backwards", 3, {{2, 1}, {1, 0}}, {{0, 1, 2}}},
      {"isolated middle", 3, {{2, 0}}, {{0, 2}, {1}}},
      {"initial and final transitions connect nothing",
       3,
       {{-1, 0}, {-1, 1}, {2, -1}},
       {{0}, {1}, {2}}},
      {"no states", 0, {}, {}},
      {"self-loops only", 2, {{1, 1}, {0, 0}}, {{0}, {1}}},
      // From 0: predecessors 4 then 3 (transition order), then successor 1;
      // then from 4 its successor 2 comes before 1's successor 5.
      {"transition order decides",
       6,
       {{4, 0}, {0, 1}, {3, 0}, {1, 5}, {4, 2}},
       {{0, 4, 3, 1, 2, 5}}},
      {"parallel arcs queue once", 3, {{0, 2}, {0, 2}, {2, 0}, {1, 2}}, {{0, 2, 1}}},
  };
  for (const components_case& k : cases) {
    for (int model : {1, 2, 3}) {
      const plx_tpen_fichier c = chart(model, k.states, k.arcs);
      EXPECT_EQ(c.mes_composantes(), k.expected) << k.what << ", model " << model;
    }
  }
}

// In models -1 and 0, building the chart leaves the component list empty. Later edits are expected
// to give only what the edits themselves produce.
TEST(Components, NotRecomputedWithoutModelOrInTheBasicModel) {
  for (int model : {-1, 0}) {
    plx_tpen_fichier c = chart(model, 3, {{0, 1}, {1, 2}});
    EXPECT_TRUE(c.mes_composantes().empty()) << "states read from a file have no component";
    // After this state and an arc from it into state 0, the expected list holds only the new state
    // 3, not the states 0 to 2 that the arc reaches.
    c.add_fin_etat(plx_tpen_etat());
    c.add_fin_transition(transition(3, 0));
    EXPECT_EQ(c.mes_composantes(), components{{3}}) << model;
  }
  // After a change of model the editor asks for them.
  plx_tpen_fichier c = chart(0, 3, {{0, 1}});
  // Setting a model does not recompute the components. update_simple_connexite has to be called
  // afterwards, and only then does the list match the arcs.
  c.def_modele(1);
  EXPECT_TRUE(c.mes_composantes().empty());
  c.update_simple_connexite();
  EXPECT_EQ(c.mes_composantes(), (components{{0, 1}, {2}}));
}

// The walk as it reads, scanning every transition for every state.
components reference_components(const plx_tpen_fichier& c) {
  // Start states are taken in index order, so each component begins with its lowest unvisited
  // state. For each dequeued state, every predecessor is enqueued before any successor, and each
  // group follows transition order.
  components result;
  std::vector<bool> visited(c.nbr_etats(), false);
  for (int i = 0; i < c.nbr_etats(); ++i) {
    if (visited[i]) {
      continue;
    }
    std::vector<int> component;
    std::deque<int> queue{i};
    // queued is reset for each component, while visited is kept across all of them; a state
    // already placed in an earlier component is never queued again.
    std::vector<bool> queued(c.nbr_etats(), false);
    queued[i] = true;
    // A state is queued at most once, however many parallel arcs lead to it, and never after it
    // has been visited.
    const auto enqueue = [&](int s) {
      if (!visited[s] && !queued[s]) {
        queued[s] = true;
        queue.push_back(s);
      }
    };
    while (!queue.empty()) {
      const int s = queue.front();
      queue.pop_front();
      component.push_back(s);
      visited[s] = true;
      for (const auto& t : c.ma_table_transitions()) {
        // An endpoint of -1 marks an initial or final transition, which has no state on that side,
        // so it links nothing.
        if (t.mon_ident_etat_amont() != -1 && t.mon_ident_etat_aval() == s) {
          enqueue(t.mon_ident_etat_amont());
        }
      }
      for (const auto& t : c.ma_table_transitions()) {
        if (t.mon_ident_etat_aval() != -1 && t.mon_ident_etat_amont() == s) {
          enqueue(t.mon_ident_etat_aval());
        }
      }
    }
    result.push_back(component);
  }
  return result;
}

TEST(Components, SameAsTheWalkOnRandomCharts) {
  // A fixed seed and a linear congruential step make every run draw the same 50 charts. next(n)
  // keeps the bits from 16 up and returns a value from 0 to n-1.
  unsigned seed = 7;
  const auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int round = 0; round < 50; ++round) {
    // Charts have from 1 to 40 states and from 0 to 49 arcs.
    const int states = 1 + next(40);
    std::vector<std::pair<int, int>> arcs;
    for (int k = next(50); k > 0; --k) {
      // Endpoints range from -1 to states-1, so random charts also get initial and final
      // transitions, self-loops and parallel arcs.
      arcs.emplace_back(next(states + 1) - 1, next(states + 1) - 1);
    }
    const plx_tpen_fichier c = chart(3, states, arcs);
    ASSERT_EQ(c.mes_composantes(), reference_components(c)) << "round " << round;
  }
}

// In model 2 the components follow each added state, each added transition and each removed state.
TEST(Components, FollowEveryEdit) {
  plx_tpen_fichier c;
  c.def_modele(2);
  for (int i = 0; i < 4; ++i) {
    c.add_fin_etat(plx_tpen_etat());
  }
  EXPECT_EQ(c.mes_composantes(), (components{{0}, {1}, {2}, {3}}));
  c.add_fin_transition(transition(3, 1));
  EXPECT_EQ(c.mes_composantes(), (components{{0}, {1, 3}, {2}}));
  c.add_fin_transition(transition(1, 0));
  EXPECT_EQ(c.mes_composantes(), (components{{0, 1, 3}, {2}}));
  // Removing state 1 also drops both arcs that touch it, and states 2 and 3 become 1 and 2, which
  // leaves three single-state components.
  c.sup_etat(1);
  EXPECT_EQ(c.mes_composantes(), (components{{0}, {1}, {2}}));
}

// Each component gets its own bounding box, and each box adds a 0.5 margin. A state at (0,0) with
// the default size reaches from -1 to 1.
TEST(Boxes, CoverStatesAndTheirTransitionsWithAMargin) {
  plx_tpen_fichier c;
  c.def_modele(1);
  c.add_fin_etat(placed(0, 0));
  c.add_fin_etat(placed(4, 0));
  c.add_fin_etat(placed(10, 10, 3));
  // The list {2, 3} is the transition's one intermediate point, and (2, 3.5) is where its
  // condition label sits.
  plx_tpen_transition arc(0, 1, 1, {2, 3}, 2, 3.5);
  arc.modif_receptivite("ab");
  c.add_fin_transition(arc);
  c.add_fin_transition(plx_tpen_transition(2, -1, 1, {}, 12, 10)); // final, label right
  c.add_fin_transition(plx_tpen_transition(-1, 2, 1, {}, 10, 7));  // initial, label above
  ASSERT_EQ(c.mes_composantes(), (components{{0, 1}, {2}}));
  // Component 0: states reach -1 .. 5 horizontally, -1 .. 1 vertically; the
  // transition's point and label reach y 3.5 + 0.5 label height.
  // Component 1: state 10 +- 2; final label at 12 (+0.5 margin); initial label
  // at y 7 (-0.5 margin).
  EXPECT_EQ(c.SC_xmin(), (std::vector<double>{-1, 8}));
  // Component 0's right edge comes from state 1 at x 4 plus 1. Component 1's right edge is the
  // final label at 12 plus the 0.5 margin.
  EXPECT_EQ(c.SC_xmax(), (std::vector<double>{5, 12.5}));
  EXPECT_EQ(c.SC_ymin(), (std::vector<double>{-1, 6.5}));
  // 4.5 is the label at 3.5, plus its 0.5 height, plus the 0.5 margin.
  EXPECT_EQ(c.SC_ymax(), (std::vector<double>{4.5, 12}));
}

TEST(Boxes, LongConditionWidensTheBox) {
  plx_tpen_fichier c;
  c.def_modele(3);
  c.add_fin_etat(placed(0, 0));
  plx_tpen_transition loop(0, 0, 1, {}, 1, 0);
  // At 3.4 characters per unit, 34 characters come to 10 units. The label at x 1, plus 10, plus
  // the 0.5 margin, gives 11.5.
  loop.modif_receptivite(String(34, 'c')); // 10 chart units
  c.add_fin_transition(loop);
  EXPECT_DOUBLE_EQ(c.SC_xmax().at(0), 11.5);
}

TEST(Boxes, ComponentsWithoutValidStatesKeepTheStartingValues) {
  // In the basic model the component list is not kept up to date: state 2 is
  // gone but its component remains.
  plx_tpen_fichier c;
  c.def_modele(0);
  for (int i = 0; i < 3; ++i) {
    c.add_fin_etat(placed(i, i));
  }
  c.sup_etat(2);
  ASSERT_EQ(c.mes_composantes(), (components{{0}, {1}, {2}}));
  // Component 2 refers to a state that no longer exists. Its box keeps the starting extremes, 0
  // for the maximum and 1e12 for the minimum.
  EXPECT_EQ(c.SC_xmax(), (std::vector<double>{1, 2, 0}));
  EXPECT_EQ(c.SC_xmin(), (std::vector<double>{-1, 0, 1e12}));
  // A chart with no states has no components, so it gets no boxes.
  EXPECT_TRUE(plx_tpen_fichier().SC_ymin().empty());
}

TEST(Diameters, RoomForTheRunModuleName) {
  struct diameter_case {
    int model;
    std::vector<double> expected;
  };
  // The run name controller_main has 15 characters. At 3.4 characters per unit, that needs a
  // diameter of about 4.41.
  const double long_name = 15 / 3.4;
  const diameter_case cases[] = {
      {3, {long_name, 1.0, 2.5, 2.5}},
      {2, {long_name, 1.0, 2.5, 2.5}},
      {1, {1, 1, 1, 1}},
      {0, {1, 1, 1, 1}},
      {-1, {1, 1, 1, 1}},
  };
  for (const diameter_case& k : cases) {
    plx_tpen_fichier c;
    // A state's run number indexes this table, and the third field is the name whose length sets
    // the diameter.
    c.ma_table_progs_externes() = {plx_declaration_progs("d", "f", "controller_main", {}, {}, {}),
                                   plx_declaration_progs("d", "g", "abc", {}, {}, {})};
    c.parse_etats({placed(0, 0, 2.5), placed(0, 0, 2.5), placed(0, 0, 2.5), placed(0, 0, 2.5)});
    c.ma_table_etats()[0].change_ident_run(0);
    c.ma_table_etats()[1].change_ident_run(1);  // 3 characters: less than 1 unit
    c.ma_table_etats()[3].change_ident_run(-1); // no run keeps its diameter
    c.ma_table_etats()[2].change_ident_run(9);  // no such run: left alone
    // The model must be set before normalise_diametre_etats. In models 2 and 3 a state with a run
    // gets the width of the run's name, but at least 1, so 2.5 shrinks to 1. Lower models set
    // every diameter to 1.
    c.def_modele(k.model);
    c.normalise_diametre_etats();
    for (int s = 0; s < 4; ++s) {
      EXPECT_DOUBLE_EQ(c.ma_table_etats()[s].mon_diametre(), k.expected[s])
          << "model " << k.model << ", state " << s;
    }
  }
}

struct point {
  double x, y;
};

// The position list is read as alternating x and y values, two at a time, one point for each pair.
std::vector<point> points_of(const plx_tpen_transition& t) {
  std::vector<point> result;
  for (auto it = t.liste_positions().begin(); it != t.liste_positions().end();
       std::advance(it, 2)) {
    result.push_back({*it, *std::next(it)});
  }
  return result;
}

// With no model set, the loop's two points go to the state's right at plus and minus one eighth of
// the turn. The condition label goes 1.2 to the right of the centre.
TEST(SelfLoops, OneLoopOnTheRight) {
  plx_tpen_fichier c;
  c.add_fin_etat(placed(3, 4));
  c.add_fin_transition(plx_tpen_transition(0, 0, 1, {0, 0, 0, 0}, 0, 0));
  c.homogenise_boucles_etat(0);
  const plx_tpen_transition& t = c.ma_table_transitions()[0];
  const auto p = points_of(t);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(p[0].x, 3.7071, 1e-4);
  EXPECT_NEAR(p[0].y, 4.7071, 1e-4);
  EXPECT_NEAR(p[1].x, 3.7071, 1e-4);
  EXPECT_NEAR(p[1].y, 3.2929, 1e-4);
  // The turn is 6.283, not 2 pi: the angle is 0.785375.
  EXPECT_DOUBLE_EQ(p[0].y, 4 + std::sin(6.283 / 8));
  EXPECT_DOUBLE_EQ(t.posx_receptivite(), 4.2);
  EXPECT_DOUBLE_EQ(t.posy_receptivite(), 4);
}

// The three loops on state 1 share the turn in transition order. Loop k has its axis at K/3·k and
// its points at 0.2 of that spacing on either side, at distance 2. Its label sits on the axis at
// distance 2.4.
TEST(SelfLoops, SeveralLoopsShareTheTurn) {
  const double K = 6.283;
  plx_tpen_fichier c;
  c.add_fin_etat(placed(0, 0));
  c.add_fin_etat(placed(1, 1, 2));
  c.add_fin_transition(plx_tpen_transition(1, 1, 1, {0, 0, 0, 0}, 0, 0));
  c.add_fin_transition(plx_tpen_transition(0, 1, 1, {0, 0, 0, 0}, 9, 9)); // not a loop
  c.add_fin_transition(plx_tpen_transition(1, 1, 1, {0, 0, 0, 0}, 0, 0));
  c.add_fin_transition(plx_tpen_transition(0, 0, 1, {0, 0, 0, 0}, 9, 9)); // another state's
  c.add_fin_transition(plx_tpen_transition(1, 1, 1, {0, 0, 0, 0}, 0, 0));
  c.homogenise_boucles_etat(1);
  const int loops[] = {0, 2, 4};
  for (int k = 0; k < 3; ++k) {
    const plx_tpen_transition& t = c.ma_table_transitions()[loops[k]];
    const auto p = points_of(t);
    const double a0 = K / 3 * (k - 0.2), a1 = K / 3 * (k + 0.2), axis = K / 3 * k;
    EXPECT_DOUBLE_EQ(p[0].x, 1 + 2 * std::cos(a0)) << k;
    EXPECT_DOUBLE_EQ(p[0].y, 1 + 2 * std::sin(a0)) << k;
    EXPECT_DOUBLE_EQ(p[1].x, 1 + 2 * std::cos(a1)) << k;
    EXPECT_DOUBLE_EQ(p[1].y, 1 + 2 * std::sin(a1)) << k;
    EXPECT_DOUBLE_EQ(t.posx_receptivite(), 1 + 2.4 * std::cos(axis)) << k;
    EXPECT_DOUBLE_EQ(t.posy_receptivite(), 1 + 2.4 * std::sin(axis)) << k;
  }
  // The transition between different states and the loop on state 0 keep their points and labels.
  for (int other : {1, 3}) {
    EXPECT_EQ(c.ma_table_transitions()[other].posx_receptivite(), 9);
    EXPECT_EQ(c.ma_table_transitions()[other].liste_positions(), (std::list<double>{0, 0, 0, 0}));
  }
}

// The position list holds one pair, so the second point cannot be found.
TEST(SelfLoops, MissingPointsAreReportedAndOthersStillPlaced) {
  plx_tpen_fichier c;
  c.add_fin_etat(placed(0, 0));
  c.add_fin_transition(plx_tpen_transition(0, 0, 1, {5, 5}, 0, 0));
  // The loop's missing point is told in two lines, as batch mode prints them.
  std::ostringstream said;
  // The missing point is reported through the sink, while the point that exists and the label are
  // still moved.
  c.homogenise_boucles_etat(0, plx_line_sink(said));
  EXPECT_EQ(said.str(),
            "probleme dans plx_tpen_transition:: modif_coords_point();\npoint 1 non trouve ...\n");
  const plx_tpen_transition& t = c.ma_table_transitions()[0];
  EXPECT_EQ(t.nbr_points(), 1);
  EXPECT_NE(t.liste_positions().front(), 5);
  EXPECT_DOUBLE_EQ(t.posx_receptivite(), 1.2);
}

// Placing loops on a state without loops, or on an index outside 0 to 1, is expected to leave the
// only arc's points and label as they were.
TEST(SelfLoops, NothingForAStateWithoutLoopsOrOutOfRange) {
  plx_tpen_fichier c;
  c.add_fin_etat(placed(0, 0));
  c.add_fin_etat(placed(5, 5));
  c.add_fin_transition(plx_tpen_transition(0, 1, 1, {1, 1}, 2, 2));
  for (int s : {0, 1, -1, 2}) {
    c.homogenise_boucles_etat(s);
  }
  EXPECT_EQ(c.ma_table_transitions()[0].liste_positions(), (std::list<double>{1, 1}));
  EXPECT_EQ(c.ma_table_transitions()[0].posx_receptivite(), 2);
}

} // namespace
