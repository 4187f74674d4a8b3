// States and transitions.
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "model/plx_tpen_etat.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "model/plx_tpen_transition.hpp"

namespace {

// A default state has kind 1, the same value normal() sets. Its position is 0, 0 and its diameter
// 1. Its name and renaming text are empty, its run ident is -1 and its three lists are empty.
TEST(State, Defaults) {
  const plx_tpen_etat s;
  EXPECT_EQ(s.mon_type(), 1);
  EXPECT_EQ(s.ma_posx(), 0);
  EXPECT_EQ(s.ma_posy(), 0);
  EXPECT_EQ(s.mon_diametre(), 1.0);
  EXPECT_EQ(s.mon_nom(), "");
  EXPECT_EQ(s.mon_ident_run(), -1);
  EXPECT_EQ(s.mes_renomages_param_run(), "");
  EXPECT_TRUE(s.mes_actions().empty());
  EXPECT_TRUE(s.mes_transitions_post().empty());
  EXPECT_TRUE(s.mes_transitions_pre().empty());
  // With mon_nom empty, un_nom falls back to the generated name. The regex requires exactly
  // sixteen upper-case letters and nothing else.
  EXPECT_TRUE(std::regex_match(s.un_nom(), std::regex("[A-Z]{16}"))) << s.un_nom();
}

// The view constructor takes a kind, a name pointer, plain x and y, a run instance by value and an
// actions pointer. The reader constructor below takes x, y and the run through pointers.
TEST(State, ViewAndReaderConstructors) {
  const String name = "Idle";
  const std::list<int> actions{2, 0, 2};
  const plx_tpen_etat view(2, &name, 3.5, -1, plx_run_instance(1, "X\\A"), &actions);
  EXPECT_EQ(view.mon_type(), 2);
  EXPECT_EQ(view.mon_nom(), "Idle");
  EXPECT_EQ(view.ma_posx(), 3.5);
  EXPECT_EQ(view.ma_posy(), -1);
  // Neither constructor takes a diameter, so it keeps its default of 1.0.
  EXPECT_EQ(view.mon_diametre(), 1.0);
  // The run instance's ident and renaming text are copied into the state's own fields.
  EXPECT_EQ(view.mon_ident_run(), 1);
  EXPECT_EQ(view.mes_renomages_param_run(), "X\\A");
  EXPECT_EQ(view.mes_actions(), actions);

  // A null actions pointer gives an empty action list.
  const plx_tpen_etat no_actions(1, &name, 0, 0, plx_run_instance(), nullptr);
  EXPECT_TRUE(no_actions.mes_actions().empty());

  const double x = 10, y = 5;
  const plx_run_instance run(-1, "");
  const plx_tpen_etat reader(1, &name, &x, &y, &run, &actions);
  EXPECT_EQ(reader.ma_posx(), 10);
  EXPECT_EQ(reader.ma_posy(), 5);
  EXPECT_EQ(reader.mes_actions(), actions);
  // A non-empty name is what un_nom reports, so no generated name shows.
  EXPECT_EQ(reader.un_nom(), "Idle");
}

// The generated name is drawn once, at construction. Setting and clearing mon_nom only hides it
// and shows it again.
TEST(State, UnNomFallsBackToTheGeneratedName) {
  plx_tpen_etat s;
  const String generated = s.un_nom();
  s.replace_nom("Busy");
  EXPECT_EQ(s.un_nom(), "Busy");
  // Emptying the name brings back the same generated string, not a new draw.
  s.replace_nom("");
  EXPECT_EQ(s.un_nom(), generated);
  // Copies keep the generated name; new states get another one.
  const plx_tpen_etat copy = s;
  EXPECT_EQ(copy.un_nom(), generated);
  plx_tpen_etat assigned;
  assigned = s;
  EXPECT_EQ(assigned.un_nom(), generated);
  // A freshly made state draws the next name from the sequence, so its name differs from the
  // copied one.
  EXPECT_NE(plx_tpen_etat().un_nom(), generated);
}

TEST(State, KindsAndKeywords) {
  plx_tpen_etat s;
  // convert_type maps kind 1 to "NS" and kind 2 to "FS".
  EXPECT_EQ(s.convert_type(), "NS");
  s.final();
  EXPECT_EQ(s.mon_type(), 2);
  EXPECT_EQ(s.convert_type(), "FS");
  s.normal();
  EXPECT_EQ(s.mon_type(), 1);
  // The values 0, 3 and -1 lie below, above and outside the two known kinds. Each maps to
  // "UNDEFS".
  for (int kind : {0, 3, -1}) {
    // This construction passes a null name pointer and null actions.
    const plx_tpen_etat odd(kind, nullptr, 0, 0, plx_run_instance(), nullptr);
    EXPECT_EQ(odd.convert_type(), "UNDEFS") << kind;
  }
}

TEST(State, ActionsAndTransitionLists) {
  plx_tpen_etat s;
  for (int a : {1, 2, 1, 3}) {
    s.add_action(a);
  }
  // replace_action rewrites every occurrence of the old value. Both 1s become 7, and the 2 and the
  // 3 stay in place.
  s.replace_action(1, 7);
  EXPECT_EQ(s.mes_actions(), (std::list<int>{7, 2, 7, 3}));
  // When the old value is absent, the list is left untouched.
  s.replace_action(9, 0);
  EXPECT_EQ(s.mes_actions(), (std::list<int>{7, 2, 7, 3}));
  s.efface_actions();
  EXPECT_TRUE(s.mes_actions().empty());

  // Each transition list keeps the call order, giving {4, 1}. The same ident, 4, may sit in both
  // the pre and post lists.
  s.add_post_transition(4);
  s.add_post_transition(1);
  s.add_pre_transition(4);
  EXPECT_EQ(s.mes_transitions_post(), (std::list<int>{4, 1}));
  EXPECT_EQ(s.mes_transitions_pre(), (std::list<int>{4}));
  // One call empties both lists.
  s.clear_pre_post_transitions();
  EXPECT_TRUE(s.mes_transitions_post().empty());
  EXPECT_TRUE(s.mes_transitions_pre().empty());
}

TEST(State, RunAndRenaming) {
  plx_tpen_etat s;
  s.change_renomages_param_run("X1\\A,Y\\B");
  // No run: the signal is its own name whatever the text says.
  EXPECT_EQ(s.renaming_signal_run_instance("A"), "A");
  // Ident 0 already counts as a run, so renaming starts to apply from here on.
  s.change_ident_run(0);
  EXPECT_EQ(s.mon_ident_run(), 0);
  // The renaming text maps A to X1 and B to Y. A signal with no entry, such as C, comes back
  // unchanged.
  EXPECT_EQ(s.renaming_signal_run_instance("A"), "X1");
  EXPECT_EQ(s.renaming_signal_run_instance("B"), "Y");
  EXPECT_EQ(s.renaming_signal_run_instance("C"), "C");
  s.change_ma_posx(1.5);
  s.change_ma_posy(2.5);
  s.change_mon_diametre(3);
  EXPECT_EQ(s.ma_posx(), 1.5);
  EXPECT_EQ(s.ma_posy(), 2.5);
  EXPECT_EQ(s.mon_diametre(), 3);
}

// The names of the first states a fresh program makes, recorded once; the
// generator is the C standard's example generator, which starts 16838, 5758,
// 10113, ... ("N", "E", "I", ...). Every generator starts there, so a fresh one
// shows them whatever the other tests constructed before.
const std::vector<String> first_names = {"NEINYESFMDCKHJZN", "TQTUVDQIJXNKPUYW", "WRTPKJFVKMZDFYTK",
                                         "UTYAITGPBYIBLXOD"};

// first_four draws one name through each generator-taking constructor: the plain one, the view one
// and the reader one. It then draws a fourth name straight from next(). Matching first_names shows
// that each construction consumes exactly one name.
std::vector<String> first_four(plx_name_generator& names) {
  std::vector<String> drawn;
  // The empty name makes un_nom report the generated name.
  const String none;
  drawn.push_back(plx_tpen_etat(names).un_nom());
  drawn.push_back(
      plx_tpen_etat(plx_tpen_etat::kind_normal, &none, 1.0, 2.0, {}, nullptr, names).un_nom());
  const double x = 3;
  drawn.push_back(
      plx_tpen_etat(plx_tpen_etat::kind_final, &none, &x, &x, nullptr, nullptr, names).un_nom());
  // Calling next() directly proves that no construction above drew more than one name.
  drawn.push_back(names.next());
  return drawn;
}

TEST(GeneratedNames, EveryGeneratorGivesTheSameSequence) {
  plx_name_generator first;
  plx_name_generator second;
  // Both generators are fresh, so both produce the same four names in the same order.
  EXPECT_EQ(first_four(first), first_names);
  EXPECT_EQ(first_four(second), first_names);
  // Copies of a state keep its name and draw nothing.
  const plx_tpen_etat state(first);
  const plx_tpen_etat copy = state;
  EXPECT_EQ(copy.un_nom(), state.un_nom());
  // Each generator goes its own way: the fifth name of both.
  EXPECT_EQ(plx_tpen_etat(second).un_nom(), state.un_nom());
}

// States drawing from their chart's generator are not shifted by states made for
// anything else, from the process-wide generator or from another chart's.
TEST(GeneratedNames, AChartsGeneratorIsItsOwn) {
  // edited and other each get their own fresh generator.
  plx_tpen_fichier edited;
  edited.set_name_generator(std::make_shared<plx_name_generator>());
  plx_tpen_fichier other;
  other.set_name_generator(std::make_shared<plx_name_generator>());
  std::vector<String> drawn;
  for (int i = 0; i < 4; ++i) {
    // A copy of the chart (an undo snapshot) shares its generator.
    const plx_tpen_fichier snapshot = edited;
    // The snapshot shares edited's generator, so this draw advances edited. If copying cloned the
    // generator instead, edited would never advance, and all four entries would equal the first
    // name.
    drawn.push_back(plx_tpen_etat(snapshot.name_generator()).un_nom());
    // The remaining draws in this iteration must not shift edited's sequence. They are a temporary
    // state from the other chart, a plain name draw and a default state.
    plx_tpen_etat(other.name_generator());
    plx_norm_genere_nom();
    plx_tpen_etat();
  }
  EXPECT_EQ(drawn, first_names);
  // Without one, a chart's states draw from the process-wide generator.
  EXPECT_EQ(&plx_tpen_fichier().name_generator(), &plx_name_generator::process());
}

TEST(Transition, Defaults) {
  const plx_tpen_transition t;
  EXPECT_EQ(t.mon_type_trans(), 1);
  EXPECT_EQ(t.ma_priorite(), 0);
  EXPECT_EQ(t.ma_receptivite(), "???");
  EXPECT_EQ(t.posx_receptivite(), 0);
  EXPECT_EQ(t.posy_receptivite(), 0);
  EXPECT_TRUE(t.liste_positions().empty());
  EXPECT_TRUE(t.mes_actions().empty());
  EXPECT_EQ(t.mon_ident_etat_amont(), -1);
  EXPECT_EQ(t.mon_ident_etat_aval(), -1);
  // est_initiale is true here, following mon_ident_etat_amont being -1. The setters test shows
  // that an upstream of 3 with a downstream of -1 is not initial.
  EXPECT_TRUE(t.est_initiale());
}

TEST(Transition, Constructors) {
  // The view constructor takes the upstream and downstream idents, the kind, a flat list of x, y
  // values and the label position.
  const plx_tpen_transition view(0, 2, 3, {1, 2, 3, 4}, 5, 6);
  EXPECT_EQ(view.mon_ident_etat_amont(), 0);
  EXPECT_EQ(view.mon_ident_etat_aval(), 2);
  EXPECT_EQ(view.mon_type_trans(), 3);
  EXPECT_EQ(view.liste_positions(), (std::list<double>{1, 2, 3, 4}));
  // nbr_points counts pairs, so four values make 2 points.
  EXPECT_EQ(view.nbr_points(), 2);
  EXPECT_EQ(view.posx_receptivite(), 5);
  EXPECT_EQ(view.posy_receptivite(), 6);
  EXPECT_EQ(view.ma_priorite(), 0);
  EXPECT_EQ(view.ma_receptivite(), "");
  EXPECT_FALSE(view.est_initiale());

  const std::list<double> points{1, 1, 2, 2, 3, 3};
  const double lx = 7, ly = 8;
  const String condition = "a and b";
  const std::list<int> actions{0, 0, 1};
  // The reader constructor adds a priority, a condition and actions, and takes the points, label
  // position, condition and actions through pointers.
  const plx_tpen_transition reader(-1, 1, 0, &points, &lx, &ly, -1, &condition, &actions);
  EXPECT_TRUE(reader.est_initiale());
  // Six values make 3 points, one more than add_point would ever accept.
  EXPECT_EQ(reader.nbr_points(), 3); // a file keeps all its points
  EXPECT_EQ(reader.posx_receptivite(), 7);
  EXPECT_EQ(reader.posy_receptivite(), 8);
  EXPECT_EQ(reader.ma_priorite(), -1);
  EXPECT_EQ(reader.ma_receptivite(), "a and b");
  EXPECT_EQ(reader.mes_actions(), actions);
}

TEST(Transition, Setters) {
  plx_tpen_transition t;
  t.modif_type_trans(2);
  t.modif_priorite(10);
  t.modif_receptivite("x");
  t.modif_actions({4, 5, 4});
  // Both 4s in the action list become 1. The 5 keeps its place.
  t.replace_action(4, 1);
  t.modif_ident_etat_amont(3);
  t.modif_ident_etat_aval(-1);
  t.modif_coords_condition(1.5, 2.5);
  EXPECT_EQ(t.mon_type_trans(), 2);
  EXPECT_EQ(t.ma_priorite(), 10);
  EXPECT_EQ(t.ma_receptivite(), "x");
  EXPECT_EQ(t.mes_actions(), (std::list<int>{1, 5, 1}));
  EXPECT_EQ(t.mon_ident_etat_amont(), 3);
  EXPECT_EQ(t.mon_ident_etat_aval(), -1);
  // The upstream is now 3, so the transition is not initial even though its downstream is -1.
  EXPECT_FALSE(t.est_initiale());
  EXPECT_EQ(t.posx_receptivite(), 1.5);
  EXPECT_EQ(t.posy_receptivite(), 2.5);
  // Self-assignment keeps everything.
  plx_tpen_transition& same = t;
  t = same;
  EXPECT_EQ(t.mes_actions(), (std::list<int>{1, 5, 1}));
}

TEST(Transition, AtMostTwoPointsAreAdded) {
  plx_tpen_transition t;
  t.add_point(1, 2);
  t.add_point(3, 4);
  // The list already holds two points, so this third add_point is dropped.
  t.add_point(5, 6);
  EXPECT_EQ(t.liste_positions(), (std::list<double>{1, 2, 3, 4}));
}

TEST(Transition, MovingPoints) {
  plx_tpen_transition t(0, 1, 1, {1, 2, 3, 4}, 0, 0);
  // The index counts points, not values: index 1 is the second x, y pair.
  t.modif_coords_point(1, 9, 8);
  t.modif_coords_point(0, -1, -2);
  EXPECT_EQ(t.liste_positions(), (std::list<double>{-1, -2, 9, 8}));
  // With two points, the indexes 2 and -1 are both out of range.
  for (int missing : {2, -1}) {
    std::ostringstream said;
    // Each out-of-range index writes the two-line message to the sink and leaves every point where
    // it was.
    t.modif_coords_point(missing, 0, 0, plx_line_sink(said));
    EXPECT_EQ(said.str(), "probleme dans plx_tpen_transition:: modif_coords_point();\npoint " +
                              std::to_string(missing) + " non trouve ...\n");
    EXPECT_EQ(t.liste_positions(), (std::list<double>{-1, -2, 9, 8}));
  }
  // The offset (10, 100) is added to every point and also moves the label from 0, 0 to 10, 100.
  t.translation_points(10, 100);
  EXPECT_EQ(t.liste_positions(), (std::list<double>{9, 98, 19, 108}));
  EXPECT_EQ(t.posx_receptivite(), 10);
  EXPECT_EQ(t.posy_receptivite(), 100);
}

// Each row holds the points, the label position and the condition text, followed by the four
// extents the transition should report.
struct extent_case {
  const char* what;
  std::list<double> points;
  double label_x, label_y;
  const char* condition;
  double xmax, ymax, xmin, ymin;
};

TEST(Transition, Extents) {
  // In the first row, ymax is 0.5 because the label adds 0.5 above its y. In the last row, the
  // label at 2e12 lies above the starting minimum, so xmin and ymin stay at 1e12.
  const extent_case cases[] = {
      // The maxima start at 0, the minima at 1e12.
      {"no points, label at origin", {}, 0, 0, "", 0, 0.5, 0, 0},
      {"negative points", {-5, -6, -3, -2}, -10, -10, "", 0, 0, -10, -10},
      // 17 condition characters are 5 chart units.
      {"condition widens to the right", {-5, -6}, -10, -1, "abcdefghijklmnopq", 0, 0, -10, -6},
      {"label right of the points", {1, 2}, 4, 1, "abcdefghijklmnopq", 9, 2, 1, 1},
      {"points beyond the label", {20, 30, -4, 7}, 2, 3, "ab", 20, 30, -4, 3},
      {"far label", {}, 2e12, 3e12, "", 2e12, 3e12 + 0.5, 1e12, 1e12},
  };
  for (const extent_case& c : cases) {
    // The view constructor gives an empty condition, so the condition text is set on a copy
    // afterwards.
    const plx_tpen_transition t(0, 0, 1, c.points, c.label_x, c.label_y);
    plx_tpen_transition labelled = t;
    labelled.modif_receptivite(c.condition);
    EXPECT_DOUBLE_EQ(labelled.posxmax(), c.xmax) << c.what;
    EXPECT_DOUBLE_EQ(labelled.posymax(), c.ymax) << c.what;
    EXPECT_DOUBLE_EQ(labelled.posxmin(), c.xmin) << c.what;
    EXPECT_DOUBLE_EQ(labelled.posymin(), c.ymin) << c.what;
  }
}

} // namespace
