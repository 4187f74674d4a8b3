// The undo history: every step undone gives back exactly the chart before it,
// every step redone the chart after it, whatever the change (renumbering
// deletions, declarations, model, module name); a change that changes nothing is
// no step; 999 steps at most.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "model/chart_history.hpp"
#include "test_chart.hpp"

namespace {

using pellox::chart_history;
using namespace test_chart;

// Every field of a chart, derived ones included, as text: two charts with the
// same dump are the same chart.
std::string dump(const plx_tpen_fichier& c) {
  // Writes every field in a fixed order, so comparing two dumps compares two charts field by
  // field. The stamp is included, so a restored chart must restore its stamp too.
  std::ostringstream out;
  out << "model " << c.mon_modele() << " module " << c.mon_nom_module() << " enc "
      << c.encapsulated() << " stamp " << c.modif_signature() << " cap " << c.capacite_transitions()
      << "\n";
  // Each list is closed with ";", so adjacent lists stay apart: {1} followed by {} does not print
  // like {} followed by {1}.
  auto ints = [&out](const std::list<int>& l) {
    for (int i : l) {
      out << i << ",";
    }
    out << ";";
  };
  for (const plx_tpen_etat& s : c.ma_table_etats()) {
    out << "S " << s.mon_type() << " " << s.ma_posx() << " " << s.ma_posy() << " "
        << s.mon_diametre() << " " << s.mon_nom() << " " << s.mon_nom_genere() << " "
        << s.mon_ident_run() << " " << s.mes_renomages_param_run() << " ";
    ints(s.mes_actions());
    ints(s.mes_transitions_post());
    ints(s.mes_transitions_pre());
    out << "\n";
  }
  for (const plx_tpen_transition& t : c.ma_table_transitions()) {
    out << "T " << t.mon_ident_etat_amont() << ">" << t.mon_ident_etat_aval() << " "
        << t.mon_type_trans() << " " << t.ma_priorite() << " " << t.ma_receptivite() << " "
        << t.posx_receptivite() << " " << t.posy_receptivite() << " ";
    for (double p : t.liste_positions()) {
      out << p << ",";
    }
    ints(t.mes_actions());
    out << "\n";
  }
  for (const auto& component : c.mes_composantes()) {
    out << "C";
    for (int s : component) {
      out << " " << s;
    }
    out << "\n";
  }
  for (const String& a : c.ma_table_actions()) {
    out << "A " << a << "\n";
  }
  for (const String& t : c.ma_table_types()) {
    out << "Y " << t << "\n";
  }
  // The five variable tables each get their own "V" line in a fixed order, so a declaration moved
  // from one table to another changes the dump.
  for (const auto* table : {&c.ma_table_inputs(), &c.ma_table_outputs(), &c.ma_table_locals(),
                            &c.ma_table_variables(), &c.ma_table_sensors()}) {
    out << "V";
    for (const plx_declaration_variables& v : *table) {
      out << " " << v.typev() << ":" << v.nom();
    }
    out << "\n";
  }
  for (const plx_declaration_progs& p : c.ma_table_progs_externes()) {
    out << "R " << p.chemin() << " " << p.nom_fichier() << " " << p.nom_module() << " "
        << p.my_inputs_list().size() << " " << p.my_outputs_list().size() << "\n";
  }
  for (const plx_declaration_functions& f : c.ma_table_functions()) {
    out << "F " << f.result() << " " << f.name() << " " << f.arguments().size() << "\n";
  }
  for (const plx_declaration_constants& k : c.ma_table_constants()) {
    out << "K " << k.typev() << " " << k.name() << " " << k.values()[1] << "\n";
  }
  for (const plx_declaration_pres& p : c.ma_table_pres()) {
    out << "P " << p.prename() << " " << p.actualname() << " " << p.initialname() << "\n";
  }
  return out.str();
}

// A Light Esterel chart of a few states joined in a ring, with a loop, an
// initial transition, actions and declarations.
plx_tpen_fichier ring_chart(int states) {
  // Builds a chart with state i at x = 2i, carrying action i % 2, and transition i going from i to
  // (i + 1) % states on "a". For 6 states, transition 5 wraps from state 5 back to 0. It then adds
  // an initial transition into state 0 and a loop on state 1, giving states + 2 transitions.
  declarations d;
  d.model = plx_tpen_fichier::model_light_esterel;
  d.inputs = {sig("a"), sig("b")};
  d.outputs = {sig("o")};
  d.actions = {"o", "o(1)"};
  std::vector<state_row> rows;
  std::vector<transition_row> links;
  for (int i = 0; i < states; ++i) {
    rows.push_back({.name = "s" + std::to_string(i), .x = 2.0 * i, .y = 3, .actions = {i % 2}});
    links.push_back(
        {.source = i, .target = (i + 1) % states, .condition = "a", .label_x = 2.0 * i});
  }
  links.push_back({.source = -1, .target = 0, .points = {0, 0}});
  links.push_back({.source = 1, .target = 1, .kind = 0, .points = {3, 4, 3, 2}});
  return make_chart(d, rows, links);
}

// An edit made between two recorded versions of the chart.
struct edit_case {
  const char* name;
  std::function<void(plx_tpen_fichier&)> edit;
};

void PrintTo(const edit_case& c, std::ostream* out) {
  *out << c.name;
}

class HistoryEditTest : public ::testing::TestWithParam<edit_case> {};

TEST_P(HistoryEditTest, UndoGivesBackTheChartBeforeAndRedoTheChartAfter) {
  plx_tpen_fichier chart = ring_chart(6);
  // Starts with state counter 6 and records the edited chart with 9, so the counter is also
  // checked to travel with each snapshot.
  chart_history history;
  history.start(chart, 6);
  const std::string before = dump(chart);
  GetParam().edit(chart);
  // Every edit is followed by a new stamp, as an editor would give it.
  chart.change_modif_signature();
  const std::string after = dump(chart);
  ASSERT_NE(before, after);
  // record returns true when the chart became a new step.
  ASSERT_TRUE(history.record(chart, 9));
  EXPECT_EQ(history.undo_steps(), 1);

  const pellox::chart_snapshot* back = history.undo();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(dump(back->chart), before);
  EXPECT_EQ(back->state_counter, 6);
  // Only one step was recorded, so a second undo has nothing to go back to.
  EXPECT_EQ(history.undo(), nullptr) << "undo stops at the start";

  const pellox::chart_snapshot* again = history.redo();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(dump(again->chart), after);
  EXPECT_EQ(again->state_counter, 9);
  EXPECT_EQ(history.redo(), nullptr);
  // And back once more: the step redone is a step like any other.
  EXPECT_EQ(dump(history.undo()->chart), before);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, HistoryEditTest,
    ::testing::Values(
        edit_case{"move_state",
                  [](plx_tpen_fichier& c) { c.ma_table_etats()[3].change_ma_posx(40); }},
        edit_case{"add_state", [](plx_tpen_fichier& c) { add_state(c, "new", 5, 5); }},
        edit_case{"add_transition", [](plx_tpen_fichier& c) { add_transition(c, 4, 2, 1); }},
        // Renumbers every state and transition behind the first.
        edit_case{"delete_first_state", [](plx_tpen_fichier& c) { c.sup_etat(0); }},
        edit_case{"delete_transition", [](plx_tpen_fichier& c) { c.sup_transition(2); }},
        // Changes here and there: several runs in one step.
        edit_case{"scattered",
                  [](plx_tpen_fichier& c) {
                    // Deleting transition 5 before 1 keeps index 1 pointing at the original
                    // transition 1, since only the indices above a deletion shift.
                    c.sup_transition(5);
                    c.sup_transition(1);
                    c.ma_table_etats()[2].change_ma_posy(9);
                    add_state(c, "end", 1, 1);
                    c.ma_table_transitions()[3].modif_priorite(2);
                  }},
        // Too many changes to cut into runs: one run for all.
        edit_case{"everything_moved",
                  [](plx_tpen_fichier& c) {
                    for (plx_tpen_etat& s : c.ma_table_etats()) {
                      s.change_ma_posx(s.ma_posx() + 1);
                    }
                    for (int i = 0; i < 80; ++i) {
                      add_state(c, "more" + std::to_string(i), i, 20);
                    }
                  }},
        edit_case{"bend_point",
                  [](plx_tpen_fichier& c) { c.ma_table_transitions()[0].add_point(1, 1); }},
        edit_case{"condition",
                  [](plx_tpen_fichier& c) { c.ma_table_transitions()[4].modif_receptivite("b"); }},
        edit_case{"rename_state",
                  [](plx_tpen_fichier& c) { c.ma_table_etats()[5].replace_nom(""); }},
        edit_case{"actions_dropped",
                  [](plx_tpen_fichier& c) {
                    // In a 6-state ring, states 1, 3 and 5 are the only users of action 1.
                    // Clearing them leaves it unused, so the purge drops it and the action table
                    // shrinks from two texts to one.
                    c.ma_table_etats()[1].efface_actions();
                    c.ma_table_etats()[3].efface_actions();
                    c.ma_table_etats()[5].efface_actions();
                    c.internal_raj_actions();
                  }},
        edit_case{"inputs", [](plx_tpen_fichier& c) { c.ma_table_inputs().pop_back(); }},
        edit_case{"runs",
                  [](plx_tpen_fichier& c) {
                    c.ma_table_progs_externes().push_back(
                        plx_declaration_progs(".", "lift", "lift", {sig("call")}, {}, {}));
                  }},
        edit_case{"pres",
                  [](plx_tpen_fichier& c) {
                    c.ma_table_pres().push_back(plx_declaration_pres("pa", "a"));
                  }},
        edit_case{"module_name", [](plx_tpen_fichier& c) { c.def_nom_module("other"); }},
        edit_case{"model",
                  [](plx_tpen_fichier& c) {
                    // Changes the model, the types and the derived component list in one step.
                    c.def_modele(plx_tpen_fichier::model_synccharts);
                    c.add_type("integer");
                    c.update_simple_connexite();
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Thirty steps cycle through five kinds of change. seen[0] is the starting chart and seen[k] the
// chart after step k.
TEST(HistoryTest, ManyStepsUndoneInTurnGiveBackEveryChartOnTheWay) {
  plx_tpen_fichier chart = ring_chart(8);
  chart_history history;
  history.start(chart, 8);
  std::vector<std::string> seen = {dump(chart)};
  for (int i = 0; i < 30; ++i) {
    switch (i % 5) {
    case 0:
      add_state(chart, "x" + std::to_string(i), i, 7);
      break;
    case 1:
      // The new transition leaves the last state, and its target wraps by the current state count,
      // so it always exists.
      add_transition(chart, chart.nbr_etats() - 1, i % chart.nbr_etats(), 1, {1, 2});
      break;
    case 2:
      chart.sup_etat(i % chart.nbr_etats());
      break;
    case 3:
      chart.ma_table_etats()[0].change_ma_posy(i);
      break;
    default:
      chart.sup_transition(chart.nbr_transitions() / 2);
      break;
    }
    chart.change_modif_signature();
    // The counter differs at each step, so each record is expected to return true.
    ASSERT_TRUE(history.record(chart, 8 + i));
    seen.push_back(dump(chart));
  }
  // Undoing from step 30 down must pass through every chart in reverse, and redoing must replay
  // them in order.
  for (int i = 29; i >= 0; --i) {
    ASSERT_EQ(dump(history.undo()->chart), seen[i]) << i;
  }
  for (int i = 1; i <= 30; ++i) {
    ASSERT_EQ(dump(history.redo()->chart), seen[i]) << i;
  }
}

TEST(HistoryTest, AChangeThatChangesNothingIsNoStepButItsStampIsKept) {
  plx_tpen_fichier chart = ring_chart(3);
  chart_history history;
  history.start(chart, 3);
  chart.change_modif_signature();
  // Only the stamp differs and the counter is the same, so no step is taken, yet the present
  // snapshot takes the chart's new stamp.
  EXPECT_FALSE(history.record(chart, 3));
  EXPECT_EQ(history.undo_steps(), 0);
  EXPECT_EQ(history.present().chart.modif_signature(), chart.modif_signature());
  // The counter of new states alone is a change worth a step: undo restores it.
  EXPECT_TRUE(history.record(chart, 4));
  EXPECT_TRUE(chart_history::same_content(chart, history.present().chart));
}

// After an undo, recording a different chart drops the undone step. Only the new step remains to
// undo.
TEST(HistoryTest, ANewChangeForgetsWhatWasUndone) {
  plx_tpen_fichier chart = ring_chart(3);
  chart_history history;
  history.start(chart, 3);
  add_state(chart, "a");
  history.record(chart, 4);
  history.undo();
  EXPECT_EQ(history.redo_steps(), 1);
  plx_tpen_fichier other = history.present().chart;
  add_state(other, "b");
  history.record(other, 4);
  EXPECT_EQ(history.redo_steps(), 0);
  EXPECT_EQ(history.redo(), nullptr);
  EXPECT_EQ(history.undo_steps(), 1);
}

// 1000 changes each move state 0 to x = i. Only 999 steps are kept, so undoing everything ends at
// seen[1], the chart after the first change, not at seen[0].
TEST(HistoryTest, KeepsThe999NewestStepsAndStartForgetsThemAll) {
  plx_tpen_fichier chart = ring_chart(2);
  chart_history history;
  history.start(chart, 0);
  std::vector<std::string> seen = {dump(chart)};
  for (int i = 1; i <= 1000; ++i) {
    chart.ma_table_etats()[0].change_ma_posx(i);
    history.record(chart, 0);
    seen.push_back(dump(chart));
  }
  EXPECT_EQ(history.undo_steps(), 999);
  const pellox::chart_snapshot* oldest = nullptr;
  // undo returns null once no step is left, so oldest holds the last snapshot reached.
  while (const pellox::chart_snapshot* back = history.undo()) {
    oldest = back;
  }
  ASSERT_NE(oldest, nullptr);
  EXPECT_EQ(dump(oldest->chart), seen[1]) << "the first change is the step dropped";
  EXPECT_EQ(history.redo_steps(), 999);

  // start replaces the present chart and clears both the undo and the redo steps.
  history.start(ring_chart(4), 4);
  EXPECT_EQ(history.undo_steps(), 0);
  EXPECT_EQ(history.redo_steps(), 0);
  EXPECT_EQ(history.present().chart.nbr_etats(), 4);
}

} // namespace

namespace {

// Random edits of every kind, several in one step now and then: each step
// undone gives back the chart before it, each step redone the chart after it.
TEST(HistoryTest, RandomStepsUndoneAndRedoneGiveBackEveryChart) {
  // A fixed seed makes every run draw the same edits. below(n) gives 0 to n - 1 by modulo.
  std::mt19937 random(7);
  const auto below = [&random](int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
  };
  for (int round = 0; round < 20; ++round) {
    plx_tpen_fichier chart = ring_chart(3 + below(12));
    chart_history history;
    history.start(chart, 0);
    std::vector<std::string> seen = {dump(chart)};
    for (int i = 0; i < 60; ++i) {
      // Usually one edit per step. When below(4) is 0 (about one step in four), 1 + below(6) gives
      // between 1 and 6 edits.
      for (int edits = 1 + (below(4) == 0 ? below(6) : 0); edits > 0; --edits) {
        const int states = chart.nbr_etats();
        const int transitions = chart.nbr_transitions();
        switch (below(6)) {
        case 0:
          add_state(chart, "n" + std::to_string(i), below(20), below(20));
          break;
        case 1:
          if (states > 0) {
            // The source ranges from -1 to states - 1, so initial transitions are drawn too.
            add_transition(chart, below(states + 1) - 1, below(states), below(2), {1, 1});
          }
          break;
        case 2:
          if (states > 1) {
            // The empty sink swallows any warning line, so nothing is written to the terminal.
            chart.sup_etat(below(states), [](const String&) {});
          }
          break;
        case 3:
          if (transitions > 0) {
            chart.sup_transition(below(transitions), [](const String&) {});
          }
          break;
        case 4:
          if (states > 0) {
            chart.ma_table_etats()[below(states)].change_ma_posx(below(30));
          }
          break;
        default:
          if (transitions > 0) {
            chart.ma_table_transitions()[below(transitions)].modif_receptivite(
                "c" + std::to_string(below(3)));
          }
          break;
        }
      }
      chart.change_modif_signature();
      // Edits may change nothing, and then record returns false. Only steps actually taken are
      // pushed, so seen matches the history step for step.
      if (history.record(chart, i)) {
        seen.push_back(dump(chart));
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    // Undo i takes the chart from seen[i] back to seen[i - 1], from the newest step down to the
    // first.
    for (std::size_t i = seen.size() - 1; i > 0; --i) {
      ASSERT_EQ(dump(history.undo()->chart), seen[i - 1]) << i;
    }
    for (std::size_t i = 1; i < seen.size(); ++i) {
      ASSERT_EQ(dump(history.redo()->chart), seen[i]) << i;
    }
  }
}

} // namespace
