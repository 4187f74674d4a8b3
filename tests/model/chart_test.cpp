// The chart container: construction, models, tables, deletion and renumbering.
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/plx_tpen_fichier.hpp"
#include "test_chart.hpp"

namespace {

// A normal state at the origin.
plx_tpen_etat state(const String& name, std::list<int> actions = {}, int run = -1) {
  // The run identifier defaults to -1.
  return test_chart::state(plx_tpen_etat::kind_normal, name, 0, 0, std::move(actions), run);
}

plx_tpen_transition transition(int source, int target, std::list<int> actions = {}) {
  // The actions are set after construction, so the same constructor arguments serve every test.
  plx_tpen_transition t(source, target, 1, {}, 0, 0);
  t.modif_actions(actions);
  return t;
}

std::vector<String> state_names(const plx_tpen_fichier& c) {
  std::vector<String> names;
  for (const plx_tpen_etat& s : c.ma_table_etats()) {
    names.push_back(s.mon_nom());
  }
  return names;
}

// (source, target) of every transition.
std::vector<std::pair<int, int>> arcs(const plx_tpen_fichier& c) {
  std::vector<std::pair<int, int>> result;
  for (const plx_tpen_transition& t : c.ma_table_transitions()) {
    result.emplace_back(t.mon_ident_etat_amont(), t.mon_ident_etat_aval());
  }
  return result;
}

// Declares a variable of type "bool" with the given name.
plx_declaration_variables sig(const String& name) {
  return plx_declaration_variables("bool", name);
}

std::vector<String> names_of(const std::vector<plx_declaration_variables>& table) {
  std::vector<String> names;
  for (const plx_declaration_variables& v : table) {
    names.push_back(v.nom());
  }
  return names;
}

// A new chart has model -1, no module name, no states or transitions, empty tables and room for 8
// transitions.
TEST(Chart, NewChartIsEmptyWithoutModel) {
  const plx_tpen_fichier c;
  EXPECT_EQ(c.mon_modele(), -1);
  EXPECT_EQ(c.mon_nom_module(), "");
  EXPECT_EQ(c.encapsulated(), 0);
  EXPECT_EQ(c.nbr_etats(), 0);
  EXPECT_EQ(c.nbr_transitions(), 0);
  EXPECT_EQ(c.capacite_transitions(), 8);
  EXPECT_TRUE(c.mes_composantes().empty());
  for (int n : {c.nbr_types(), c.nbr_inputs(), c.nbr_outputs(), c.nbr_sensors(), c.nbr_locals(),
                c.nbr_variables(), c.nbr_progs_externes(), c.nbr_functions(), c.nbr_constants(),
                c.nbr_pres(), c.nbr_actions()}) {
    EXPECT_EQ(n, 0);
  }
}

TEST(Chart, ReaderConstructorTakesSensorsBeforeOutputs) {
  // The arguments are module name, model, types, inputs, sensors, outputs, locals, variables,
  // runs, functions, constants, pres and actions. Sensors come before outputs.
  const plx_tpen_fichier c(
      "lift", 3, {"boolean", "integer"}, {sig("in")}, {sig("sens")}, {sig("out1"), sig("out2")},
      {sig("loc")}, {sig("var")}, {plx_declaration_progs("d", "f", "m", {}, {}, {})},
      {plx_declaration_functions("integer", "f", {})}, {plx_declaration_constants("integer", "K")},
      {plx_declaration_pres("p", "out1")}, {"emit A", "emit B"});
  EXPECT_EQ(c.mon_nom_module(), "lift");
  EXPECT_EQ(c.mon_modele(), 3);
  EXPECT_EQ(c.ma_table_types(), (std::vector<String>{"boolean", "integer"}));
  EXPECT_EQ(names_of(c.ma_table_inputs()), std::vector<String>{"in"});
  EXPECT_EQ(names_of(c.ma_table_sensors()), std::vector<String>{"sens"});
  EXPECT_EQ(names_of(c.ma_table_outputs()), (std::vector<String>{"out1", "out2"}));
  EXPECT_EQ(names_of(c.ma_table_locals()), std::vector<String>{"loc"});
  EXPECT_EQ(names_of(c.ma_table_variables()), std::vector<String>{"var"});
  EXPECT_EQ(c.ma_table_progs_externes().at(0).nom_module(), "m");
  EXPECT_EQ(c.ma_table_functions().at(0).name(), "f");
  EXPECT_EQ(c.ma_table_constants().at(0).name(), "K");
  EXPECT_EQ(c.ma_table_pres().at(0).prename(), "p");
  EXPECT_EQ(c.ma_table_actions(), (std::vector<String>{"emit A", "emit B"}));
  EXPECT_EQ(c.nbr_etats(), 0);
  EXPECT_EQ(c.capacite_transitions(), 8);
}

// The tables expected after def_modele switches to model.
struct model_case {
  int model;
  std::vector<String> locals, variables, inputs, sensors;
  int pres;
};

TEST(Chart, DefModeleAdaptsTheTables) {
  // From the data: models 0 and 1 keep only the inputs. Model 2 appends the variables to the
  // locals and the sensors to the inputs and keeps the pres. Models 3 and 7 keep every table, but
  // model 3 drops the pres.
  const model_case cases[] = {
      {0, {}, {}, {"I1"}, {}, 0},
      {1, {}, {}, {"I1"}, {}, 0},
      {2, {"L1", "V1", "V2"}, {}, {"I1", "S1"}, {}, 1},
      {3, {"L1"}, {"V1", "V2"}, {"I1"}, {"S1"}, 0},
      {7, {"L1"}, {"V1", "V2"}, {"I1"}, {"S1"}, 1},
  };
  for (const model_case& m : cases) {
    plx_tpen_fichier c("m", -1, {"bool"}, {sig("I1")}, {sig("S1")}, {sig("O1")}, {sig("L1")},
                       {sig("V1"), sig("V2")}, {plx_declaration_progs()},
                       {plx_declaration_functions()}, {plx_declaration_constants()},
                       {plx_declaration_pres("p", "O1")}, {"a"});
    // One state and a loop carrying action 0, so the state, transition, action and component
    // tables can be checked as left alone.
    c.add_fin_etat(state("s"));
    c.add_fin_transition(transition(0, 0, {0}));
    const auto components = c.mes_composantes();
    const int stamp = c.modif_signature();
    c.def_modele(m.model);
    EXPECT_NE(c.modif_signature(), stamp);
    EXPECT_EQ(c.mon_modele(), m.model);
    EXPECT_EQ(names_of(c.ma_table_locals()), m.locals) << m.model;
    EXPECT_EQ(names_of(c.ma_table_variables()), m.variables) << m.model;
    EXPECT_EQ(names_of(c.ma_table_inputs()), m.inputs) << m.model;
    EXPECT_EQ(names_of(c.ma_table_sensors()), m.sensors) << m.model;
    EXPECT_EQ(c.nbr_pres(), m.pres) << m.model;
    // Never touched.
    EXPECT_EQ(c.nbr_types(), 1);
    EXPECT_EQ(names_of(c.ma_table_outputs()), std::vector<String>{"O1"});
    EXPECT_EQ(c.nbr_progs_externes(), 1);
    EXPECT_EQ(c.nbr_functions(), 1);
    EXPECT_EQ(c.nbr_constants(), 1);
    EXPECT_EQ(c.nbr_actions(), 1);
    EXPECT_EQ(c.nbr_etats(), 1);
    EXPECT_EQ(c.nbr_transitions(), 1);
    EXPECT_EQ(c.mes_composantes(), components) << "not recomputed by def_modele";
  }
}

TEST(Chart, EveryChangeTakesANewStamp) {
  // Even adding a type that already exists takes a new stamp, though the table stays as it was, as
  // the check on c2 below shows.
  const std::pair<const char*, std::function<void(plx_tpen_fichier&)>> changes[] = {
      {"def_modele", [](plx_tpen_fichier& c) { c.def_modele(1); }},
      {"def_nom_module", [](plx_tpen_fichier& c) { c.def_nom_module("x"); }},
      {"add_type new", [](plx_tpen_fichier& c) { c.add_type("t2"); }},
      {"add_type existing", [](plx_tpen_fichier& c) { c.add_type("t"); }},
      {"add_fin_etat", [](plx_tpen_fichier& c) { c.add_fin_etat(plx_tpen_etat()); }},
      {"add_fin_transition", [](plx_tpen_fichier& c) { c.add_fin_transition(transition(0, 1)); }},
      {"add_fin_action", [](plx_tpen_fichier& c) { c.add_fin_action("z"); }},
      {"sup_etat", [](plx_tpen_fichier& c) { c.sup_etat(0); }},
      {"sup_transition", [](plx_tpen_fichier& c) { c.sup_transition(0); }},
      {"sup_action", [](plx_tpen_fichier& c) { c.sup_action(0); }},
      {"change_modif_signature", [](plx_tpen_fichier& c) { c.change_modif_signature(); }},
  };
  plx_tpen_fichier c;
  c.add_type("t");
  c.add_fin_action("a");
  c.add_fin_etat(state("A"));
  c.add_fin_etat(state("B"));
  c.add_fin_transition(transition(0, 1));
  // Done in a tight loop on purpose: two changes within one clock tick still
  // give different stamps.
  for (int round = 0; round < 3; ++round) {
    for (const auto& [what, change] : changes) {
      // A copy starts with the same stamp as c. Changing the copy must then move its stamp away
      // from c's.
      plx_tpen_fichier copy = c;
      EXPECT_EQ(copy.modif_signature(), c.modif_signature()) << "a copy keeps the stamp";
      change(copy);
      EXPECT_NE(copy.modif_signature(), c.modif_signature()) << what;
    }
  }
  plx_tpen_fichier c2 = c;
  c2.add_type("t");
  EXPECT_EQ(c2.ma_table_types(), std::vector<String>{"t"});
}

// The chart has one state and no transitions, so -1 and 1 are out of range for both sup_etat and
// sup_transition. The stamp must survive every refused call.
TEST(Chart, FailedOrEmptyOperationsKeepTheStamp) {
  plx_tpen_fichier c;
  c.add_fin_etat(state("A"));
  c.add_fin_action("used");
  c.ma_table_etats()[0].add_action(0);
  const int stamp = c.modif_signature();
  const String message[] = {"ERROR in plx_tpen_fichier::sup_etat: out of range\n",
                            "ERROR in plx_tpen_fichier::sup_transition: out of range\n"};
  for (int bad : {-1, 1}) {
    testing::internal::CaptureStderr();
    c.sup_etat(bad);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message[0]);
    testing::internal::CaptureStderr();
    c.sup_transition(bad);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message[1]);
    testing::internal::CaptureStderr();
    // An out-of-range sup_action writes nothing at all.
    c.sup_action(bad);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  // Given a sink, the lines go there and not to the terminal.
  std::vector<String> lines;
  const plx_warning_sink sink = [&](const String& line) { lines.push_back(line); };
  testing::internal::CaptureStderr();
  c.sup_etat(3, sink);
  c.sup_transition(-4, sink);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Lines sent to a sink carry no final line feed, unlike the ones written to stderr.
  EXPECT_EQ(lines,
            (std::vector<String>{"ERROR in plx_tpen_fichier::sup_etat: out of range",
                                 "ERROR in plx_tpen_fichier::sup_transition: out of range"}));
  // The only action is used by state 0, so the purge has nothing to remove and keeps the stamp.
  c.internal_raj_actions(); // nothing to purge
  EXPECT_EQ(c.modif_signature(), stamp);
  EXPECT_EQ(c.nbr_etats(), 1);
  EXPECT_EQ(c.nbr_actions(), 1);
}

// A state's pre list holds the transitions entering it and its post list those leaving it. Loop 2
// appears in both lists of state 1. Final transition 3 is only in state 1's post list. Transition
// 4 is in state 0's pre list, though its source 5 has no post list.
TEST(Chart, AddingTransitionsFillsTheStateLists) {
  plx_tpen_fichier c;
  c.def_modele(3);
  c.add_fin_etat(state("A"));
  c.add_fin_etat(state("B"));
  c.add_fin_transition(transition(-1, 0)); // 0: initial
  c.add_fin_transition(transition(0, 1));  // 1
  c.add_fin_transition(transition(1, 1));  // 2: self-loop
  c.add_fin_transition(transition(1, -1)); // 3: final
  c.add_fin_transition(transition(5, 0));  // 4: source beyond the states: not listed
  const auto& s = c.ma_table_etats();
  EXPECT_EQ(s[0].mes_transitions_pre(), (std::list<int>{0, 4}));
  EXPECT_EQ(s[0].mes_transitions_post(), (std::list<int>{1}));
  EXPECT_EQ(s[1].mes_transitions_pre(), (std::list<int>{1, 2}));
  EXPECT_EQ(s[1].mes_transitions_post(), (std::list<int>{2, 3}));
  EXPECT_EQ(c.mes_composantes(), (std::vector<std::vector<int>>{{0, 1}}));
}

// States 0, 1, 2; transitions 0->1 (0), 1->2 (1), 2->0 (2), initial into 2 (3).
plx_tpen_fichier triangle(int model) {
  plx_tpen_fichier c;
  c.def_modele(model);
  for (const char* n : {"S0", "S1", "S2"}) {
    c.add_fin_etat(state(n));
  }
  c.add_fin_transition(transition(0, 1));
  c.add_fin_transition(transition(1, 2));
  c.add_fin_transition(transition(2, 0));
  c.add_fin_transition(transition(-1, 2));
  return c;
}

// Deleting S1 removes 0->1 and 1->2. The remaining 2->0 and -1->2 become transitions 0 and 1, and
// S2 becomes state 1, which gives {1,0} and {-1,1}.
TEST(Chart, DeletingAStateRenumbersStatesAndTransitions) {
  plx_tpen_fichier c = triangle(3);
  c.sup_etat(1);
  EXPECT_EQ(state_names(c), (std::vector<String>{"S0", "S2"}));
  EXPECT_EQ(arcs(c), (std::vector<std::pair<int, int>>{{1, 0}, {-1, 1}}));
  const auto& s = c.ma_table_etats();
  EXPECT_TRUE(s[0].mes_transitions_post().empty());
  EXPECT_EQ(s[0].mes_transitions_pre(), std::list<int>{0});
  EXPECT_EQ(s[1].mes_transitions_post(), std::list<int>{0});
  EXPECT_EQ(s[1].mes_transitions_pre(), std::list<int>{1});
  EXPECT_EQ(c.mes_composantes(), (std::vector<std::vector<int>>{{0, 1}}));
  EXPECT_EQ(c.capacite_transitions(), 8);
  EXPECT_TRUE(c.identifiers_valid());
}

// Deleting B removes transition 1 once. Transitions 0, 2 and 3 become 0, 1 and 2, and C becomes
// state 1. So C's pre list is {0,2} and its post list {1,2}.
TEST(Chart, DeletingAStateWithASelfLoopRemovesTheLoopOnce) {
  plx_tpen_fichier c;
  c.def_modele(1);
  for (const char* n : {"A", "B", "C"}) {
    c.add_fin_etat(state(n));
  }
  c.add_fin_transition(transition(0, 2)); // 0
  c.add_fin_transition(transition(1, 1)); // 1: loop on B
  c.add_fin_transition(transition(2, 0)); // 2
  c.add_fin_transition(transition(2, 2)); // 3
  c.sup_etat(1);
  EXPECT_EQ(arcs(c), (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {1, 1}}));
  EXPECT_EQ(c.ma_table_etats()[1].mes_transitions_pre(), (std::list<int>{0, 2}));
  EXPECT_EQ(c.ma_table_etats()[1].mes_transitions_post(), (std::list<int>{1, 2}));
  EXPECT_EQ(c.mes_composantes(), (std::vector<std::vector<int>>{{0, 1}}));
}

TEST(Chart, DeletingTheOnlyStateOfAChartWithoutTransitions) {
  plx_tpen_fichier c;
  c.def_modele(3);
  c.add_fin_etat(state("A"));
  c.sup_etat(0);
  EXPECT_EQ(c.nbr_etats(), 0);
  EXPECT_TRUE(c.mes_composantes().empty());
}

// Under model 0, the list holds one component per state appended. Deleting a state or a transition
// does not rebuild it, so {2} stays even after only two states remain.
TEST(Chart, BasicModelKeepsItsComponentListOnDeletion) {
  plx_tpen_fichier c = triangle(0);
  const std::vector<std::vector<int>> appended{{0}, {1}, {2}};
  EXPECT_EQ(c.mes_composantes(), appended);
  c.sup_etat(1);
  EXPECT_EQ(c.mes_composantes(), appended);
  c.sup_transition(0);
  EXPECT_EQ(c.mes_composantes(), appended);
}

TEST(Chart, DeletingATransition) {
  plx_tpen_fichier c = triangle(1);
  // Removing the initial transition leaves S2 entered only by transition 1.
  c.sup_transition(3); // the last one
  EXPECT_EQ(arcs(c), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 0}}));
  EXPECT_TRUE(c.ma_table_etats()[2].mes_transitions_pre() == std::list<int>{1});
  // Removing 0->1 renumbers 1->2 and 2->0 to 0 and 1, which leaves S0 with no outgoing transition.
  c.sup_transition(0);
  EXPECT_EQ(arcs(c), (std::vector<std::pair<int, int>>{{1, 2}, {2, 0}}));
  EXPECT_EQ(c.ma_table_etats()[0].mes_transitions_pre(), std::list<int>{1});
  EXPECT_TRUE(c.ma_table_etats()[0].mes_transitions_post().empty());
  EXPECT_EQ(c.ma_table_etats()[1].mes_transitions_post(), std::list<int>{0});
  // 1 -> 2 -> 0: one component, found from state 0 through its predecessor 2.
  EXPECT_EQ(c.mes_composantes(), (std::vector<std::vector<int>>{{0, 2, 1}}));
  c.sup_transition(1);
  // With 2->0 gone, S0 is alone, and S1 and S2 are joined by 1->2.
  EXPECT_EQ(c.mes_composantes(), (std::vector<std::vector<int>>{{0}, {1, 2}}));
}

TEST(Chart, TransitionCapacityDoublesFromEight) {
  plx_tpen_fichier c;
  c.add_fin_etat(state("A"));
  // The capacity stays 8 up to 8 transitions and doubles on the 9th (16) and the 17th (32).
  const std::pair<int, int> growth[] = {{1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}};
  int added = 0;
  for (const auto& [count, capacity] : growth) {
    while (added < count) {
      c.add_fin_transition(transition(0, 0));
      ++added;
    }
    EXPECT_EQ(c.nbr_transitions(), count);
    EXPECT_EQ(c.capacite_transitions(), capacity) << count << " transitions";
  }
  // Deleting keeps the room; so does a copy.
  c.sup_transition(0);
  // The 16 remaining loops all sit on state 0, so deleting it removes them all.
  c.sup_etat(0);
  EXPECT_EQ(c.nbr_transitions(), 0);
  EXPECT_EQ(c.capacite_transitions(), 32);
  EXPECT_EQ(plx_tpen_fichier(c).capacite_transitions(), 32);
}

TEST(Chart, ParseTransitionsKeepsOrSetsTheCapacity) {
  // (count read, capacity before, capacity after)
  const int cases[][3] = {{8, 8, 8}, {5, 8, 8}, {0, 8, 8}, {20, 8, 20}, {5, 20, 20}, {9, 16, 16}};
  for (const auto& [count, before, after] : cases) {
    plx_tpen_fichier c;
    c.add_fin_etat(state("A"));
    if (before > 8) {
      // A capacity above 8 is reached by first reading that many transitions.
      c.parse_transitions(std::list<plx_tpen_transition>(before, transition(0, 0)));
    }
    ASSERT_EQ(c.capacite_transitions(), before);
    std::list<plx_tpen_transition> read;
    for (int i = 0; i < count; ++i) {
      read.push_back(transition(0, 0, {i}));
    }
    c.parse_transitions(read);
    EXPECT_EQ(c.nbr_transitions(), count);
    EXPECT_EQ(c.capacite_transitions(), after) << count << " read into " << before;
    if (count > 0) {
      // Each transition read carries its position as its action, so the last one holds count - 1,
      // showing the order is kept.
      EXPECT_EQ(c.ma_table_transitions().back().mes_actions(), std::list<int>{count - 1});
    }
  }
}

TEST(Chart, ParseEtatsReplacesTheStatesOnly) {
  plx_tpen_fichier c;
  c.def_modele(3);
  c.add_fin_etat(state("old"));
  // The old state is gone and the two new ones take its place.
  c.parse_etats({state("A"), state("B")});
  EXPECT_EQ(state_names(c), (std::vector<String>{"A", "B"}));
  EXPECT_EQ(c.mes_composantes(), std::vector<std::vector<int>>{{0}});
}

TEST(Chart, SupActionRenumbersTheIdentifiersAboveIt) {
  plx_tpen_fichier c;
  for (const char* a : {"A", "B", "C", "D"}) {
    c.add_fin_action(a);
  }
  c.add_fin_etat(state("s", {0, 1, 2, 3, 3}));
  c.add_fin_transition(transition(0, 0, {3, 1, 0}));
  // Identifiers above 1 drop by one, while those equal to 1 stay 1. The state's {0,1,2,3,3}
  // becomes {0,1,1,2,2} and the transition's {3,1,0} becomes {2,1,0}.
  c.sup_action(1);
  EXPECT_EQ(c.ma_table_actions(), (std::vector<String>{"A", "C", "D"}));
  // References to the deleted action itself now designate the following text.
  EXPECT_EQ(c.ma_table_etats()[0].mes_actions(), (std::list<int>{0, 1, 1, 2, 2}));
  EXPECT_EQ(c.ma_table_transitions()[0].mes_actions(), (std::list<int>{2, 1, 0}));
  // Now no identifier lies above 2, so the state's list is unchanged.
  c.sup_action(2);
  EXPECT_EQ(c.ma_table_actions(), (std::vector<String>{"A", "C"}));
  EXPECT_EQ(c.ma_table_etats()[0].mes_actions(), (std::list<int>{0, 1, 1, 2, 2}));
}

TEST(Chart, PurgeKeepsOnlyTheUsedActions) {
  plx_tpen_fichier c;
  for (const char* a : {"A", "B", "C"}) {
    c.add_fin_action(a);
  }
  c.add_fin_etat(state("s"));
  c.add_fin_transition(transition(0, 0, {2}));
  // Only "C" is used, so it alone stays and the transition's identifier 2 becomes 0.
  c.internal_raj_actions();
  EXPECT_EQ(c.ma_table_actions(), std::vector<String>{"C"});
  EXPECT_EQ(c.ma_table_transitions()[0].mes_actions(), std::list<int>{0});

  plx_tpen_fichier unused;
  unused.add_fin_action("x");
  unused.add_fin_action("y");
  // No state or transition names an action, so the whole table is dropped.
  unused.internal_raj_actions();
  EXPECT_EQ(unused.nbr_actions(), 0);
}

// The purge must give what deleting the unused actions one by one, from the
// highest identifier down, gives.
TEST(Chart, PurgeMatchesDeletingFromTheTopDown) {
  unsigned seed = 12345;
  // A linear congruential generator with a fixed seed, so every run builds the same 20 charts. The
  // shift by 16 discards the low bits before taking the modulo.
  const auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int round = 0; round < 20; ++round) {
    plx_tpen_fichier c;
    const int actions = 1 + next(12);
    for (int a = 0; a < actions; ++a) {
      c.add_fin_action("act" + std::to_string(a));
    }
    for (int s = 0; s < 4; ++s) {
      std::list<int> ids;
      for (int k = next(4); k > 0; --k) {
        ids.push_back(next(actions));
      }
      c.add_fin_etat(state("s", ids));
    }
    for (int t = 0; t < 5; ++t) {
      std::list<int> ids;
      for (int k = next(3); k > 0; --k) {
        ids.push_back(next(actions));
      }
      c.add_fin_transition(transition(next(4), next(4), ids));
    }
    plx_tpen_fichier expected = c;
    const auto texts_of = [](const plx_tpen_fichier& chart) {
      std::vector<std::vector<String>> texts;
      for (const auto& s : chart.ma_table_etats()) {
        texts.emplace_back();
        for (int id : s.mes_actions()) {
          texts.back().push_back(chart.ma_table_actions().at(id));
        }
      }
      for (const auto& t : chart.ma_table_transitions()) {
        texts.emplace_back();
        for (int id : t.mes_actions()) {
          texts.back().push_back(chart.ma_table_actions().at(id));
        }
      }
      return texts;
    };
    const auto texts_before = texts_of(c);
    // Marks each action named by a state or a transition.
    std::vector<bool> used(actions, false);
    for (const auto& s : c.ma_table_etats()) {
      for (int id : s.mes_actions()) {
        used[id] = true;
      }
    }
    for (const auto& t : c.ma_table_transitions()) {
      for (int id : t.mes_actions()) {
        used[id] = true;
      }
    }
    // Deleting from the highest identifier down means each deletion shifts only identifiers above
    // it, and those were already handled.
    for (int a = actions - 1; a >= 0; --a) {
      if (!used[a]) {
        expected.sup_action(a);
      }
    }
    c.internal_raj_actions();
    ASSERT_EQ(c.ma_table_actions(), expected.ma_table_actions()) << "round " << round;
    for (int s = 0; s < c.nbr_etats(); ++s) {
      EXPECT_EQ(c.ma_table_etats()[s].mes_actions(), expected.ma_table_etats()[s].mes_actions());
    }
    for (int t = 0; t < c.nbr_transitions(); ++t) {
      EXPECT_EQ(c.ma_table_transitions()[t].mes_actions(),
                expected.ma_table_transitions()[t].mes_actions());
    }
    // Every identifier still designates the same text.
    EXPECT_EQ(texts_of(c), texts_before);
    EXPECT_TRUE(c.identifiers_valid());
  }
}

TEST(Chart, AddFinActionAllowsDuplicatesAndChains) {
  plx_tpen_fichier c;
  // add_fin_action returns the chart itself, so calls chain. The same text may appear twice.
  c.add_fin_action("x").add_fin_action("x");
  EXPECT_EQ(c.ma_table_actions(), (std::vector<String>{"x", "x"}));
}

TEST(Chart, ModuleNameAndEncapsulation) {
  plx_tpen_fichier c;
  c.def_nom_module("door");
  EXPECT_EQ(c.mon_nom_module(), "door");
  c.set_encapsulation();
  EXPECT_EQ(c.encapsulated(), 1);
}

TEST(Chart, RajPrePostRebuildsTheListsAfterDirectEdits) {
  plx_tpen_fichier c;
  // parse_etats and parse_transitions leave the pre and post lists empty, as the first check
  // shows.
  c.parse_etats({state("A"), state("B")});
  c.parse_transitions({transition(1, 0), transition(0, 0), transition(-1, 1), transition(1, 7)});
  EXPECT_TRUE(c.ma_table_etats()[0].mes_transitions_pre().empty());
  c.raj_pre_post_transitions();
  const auto& s = c.ma_table_etats();
  // Transition 3 (1->7) has no existing target, so it appears only in state 1's post list.
  // Transition 2 (-1->1) appears only in state 1's pre list.
  EXPECT_EQ(s[0].mes_transitions_pre(), (std::list<int>{0, 1}));
  EXPECT_EQ(s[0].mes_transitions_post(), (std::list<int>{1}));
  EXPECT_EQ(s[1].mes_transitions_pre(), (std::list<int>{2}));
  EXPECT_EQ(s[1].mes_transitions_post(), (std::list<int>{0, 3}));
}

// A way to spoil a valid chart, and the single reason identifiers_valid should then give.
struct identifiers_case {
  const char* what;
  std::function<void(plx_tpen_fichier&)> spoil;
  const char* why; // "" when valid
};

TEST(Chart, IdentifiersValid) {
  // Each message names the first problem found. The count uses the singular when it is 1 ("1 run",
  // "1 action").
  const identifiers_case cases[] = {
      {"untouched", [](plx_tpen_fichier&) {}, ""},
      {"target beyond the states",
       [](plx_tpen_fichier& c) { c.ma_table_transitions()[1].modif_ident_etat_aval(7); },
       "transition 1: target state 7 does not exist (the chart has 3 states)"},
      {"source below -1",
       [](plx_tpen_fichier& c) { c.ma_table_transitions()[0].modif_ident_etat_amont(-2); },
       "transition 0: source state -2 does not exist (the chart has 3 states)"},
      {"source equal to the count",
       [](plx_tpen_fichier& c) { c.ma_table_transitions()[2].modif_ident_etat_amont(3); },
       "transition 2: source state 3 does not exist (the chart has 3 states)"},
      {"transition action",
       [](plx_tpen_fichier& c) {
         c.ma_table_transitions()[2].modif_actions({0, 2});
       },
       "transition 2: action 2 does not exist (the chart has 2 actions)"},
      {"negative transition action",
       [](plx_tpen_fichier& c) { c.ma_table_transitions()[0].modif_actions({-1}); },
       "transition 0: action -1 does not exist (the chart has 2 actions)"},
      {"state action", [](plx_tpen_fichier& c) { c.ma_table_etats()[1].add_action(5); },
       "state 1: action 5 does not exist (the chart has 2 actions)"},
      {"state run", [](plx_tpen_fichier& c) { c.ma_table_etats()[2].change_ident_run(1); },
       "state 2: run 1 does not exist (the chart has 1 run)"},
      {"state run below -1",
       [](plx_tpen_fichier& c) { c.ma_table_etats()[0].change_ident_run(-3); },
       "state 0: run -3 does not exist (the chart has 1 run)"},
      {"one action left",
       [](plx_tpen_fichier& c) {
         c.ma_table_actions().pop_back();
         c.ma_table_etats()[0].add_action(1);
       },
       "state 0: action 1 does not exist (the chart has 1 action)"},
      {"no states",
       [](plx_tpen_fichier& c) {
         // With no states, transition 0 (now from -1 into state 1) fails on its target.
         c.ma_table_etats().clear();
         c.ma_table_transitions()[0].modif_ident_etat_amont(-1);
       },
       "transition 0: target state 1 does not exist (the chart has 0 states)"},
  };
  for (const identifiers_case& k : cases) {
    // The base chart is valid: 3 states, actions "a" and "b", and one run, which state 0 uses
    // along with action 1; transition 1 uses action 0.
    plx_tpen_fichier c = triangle(3);
    c.add_fin_action("a").add_fin_action("b");
    c.ma_table_progs_externes().push_back(plx_declaration_progs());
    c.ma_table_etats()[0].change_ident_run(0);
    c.ma_table_etats()[0].add_action(1);
    c.ma_table_transitions()[1].modif_actions({0});
    k.spoil(c);
    String why = "untouched";
    // When the chart is valid, why is left untouched. A null pointer is also accepted and gives
    // the same verdict.
    const bool valid = c.identifiers_valid(&why);
    EXPECT_EQ(valid, String(k.why).empty()) << k.what;
    EXPECT_EQ(why, valid ? String("untouched") : String(k.why)) << k.what;
    EXPECT_EQ(c.identifiers_valid(nullptr), valid);
  }
}

// Everything that names a type, as the types dialog names it when refusing to
// delete the type; other types and pres of other signals are not listed.
TEST(ChartTest, TypeUsersNameEachDeclarationUsingTheType) {
  // "count", "cycles", "ZERO" and "pre_count" each involve integer directly or through their
  // signal. "odd" takes an integer argument and "incr" returns one. "flag", "tick", "ON", "not_"
  // and "pre_flag" do not, so the list follows the declaration tables in order and names only
  // these six.
  test_chart::declarations d;
  d.types = {"integer", "boolean"};
  d.inputs = {{"integer", "count"}, {"boolean", "flag"}};
  d.outputs = {{"integer", "cycles"}};
  d.locals = {{"pure", "tick"}};
  d.constants = {plx_declaration_constants("integer", "ZERO"),
                 plx_declaration_constants("boolean", "ON")};
  d.functions = {plx_declaration_functions("boolean", "odd", {"integer"}),
                 plx_declaration_functions("integer", "incr", {}),
                 plx_declaration_functions("boolean", "not_", {"boolean"})};
  d.pres = {plx_declaration_pres("pre_count", "count"), plx_declaration_pres("pre_flag", "flag")};
  const plx_tpen_fichier chart = test_chart::make_chart(d, {}, {});
  EXPECT_EQ(chart.type_users("integer"),
            (std::vector<String>{"input count", "output cycles", "constant ZERO", "function odd",
                                 "function incr", "pre pre_count"}));
  // A type no declaration names has no users.
  EXPECT_TRUE(chart.type_users("float").empty());
}

} // namespace
