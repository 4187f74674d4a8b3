// Mouse editing of the chart view, driven by the pointer events the sheet
// hands over (push, drag, release, motion) at pixel positions, with the view
// painting into a recorder and the user's answers scripted.
#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <algorithm>
#include <array>
#include <deque>
#include <optional>

#include "view/OFL_feuille.hpp"
#include "view_support.hpp"

namespace {

using view_test::add_state;
using view_test::add_transition;
using view_test::painted;

constexpr int model_basic = plx_tpen_fichier::model_basic;
constexpr int model_le = plx_tpen_fichier::model_light_esterel;
constexpr int model_sc = plx_tpen_fichier::model_synccharts;
constexpr int kind_strong = plx_tpen_transition::kind_strong;
constexpr int kind_weak = plx_tpen_transition::kind_weak;

struct px {
  int x;
  int y;
  bool operator==(const px&) const = default;
};

// The pixel of a chart point at scale 30 with no scrolling.
px at(double x, double y) {
  return {static_cast<int>(view_test::sheet_x + 30 * x),
          static_cast<int>(view_test::sheet_y + 30 * y)};
}

using message = std::array<String, 3>;

// The user on the other side: records the messages, answers the dialogs as told.
struct scripted_user {
  std::vector<message> messages;
  int state_dialogs = 0;
  int transition_dialogs = 0;
  std::optional<plx_tpen_etat> state_answer;
  std::optional<plx_tpen_transition> transition_answer;
  // Names the dialog adds to the action table on confirmation.
  std::vector<String> new_actions;

  pellox::user_dialogs questions() {
    pellox::user_dialogs q;
    q.message = [this](const String& text) {
      // The view's message box has three lines.
      message lines;
      String rest = text;
      for (String& line : lines) {
        line = next_record(rest, '\n', rest);
      }
      messages.push_back(lines);
    };
    q.edit_state = [this](Fl_Window*, plx_tpen_fichier& view, int, plx_tpen_etat& result) {
      ++state_dialogs;
      if (!state_answer) {
        return false;
      }
      for (const String& name : new_actions) {
        view.add_fin_action(name);
      }
      result = *state_answer;
      return true;
    };
    q.edit_transition = [this](Fl_Window*, plx_tpen_fichier& view, int,
                               plx_tpen_transition& result) {
      ++transition_dialogs;
      if (!transition_answer) {
        return false;
      }
      for (const String& name : new_actions) {
        view.add_fin_action(name);
      }
      result = *transition_answer;
      return true;
    };
    return q;
  }
};

// A painted view of a chart, with the scripted user.
struct editing {
  explicit editing(const plx_tpen_fichier& chart, int scale = 30) : p(chart, scale) {
    v().use_dialogs(user.questions());
  }
  visusynccharts& v() { return p.view; }
  // Pointer over `from`, press, drag to `to` when it differs, release there.
  void gesture(px from, px to) {
    v().motion(from.x, from.y);
    v().push(from.x, from.y);
    if (!(from == to)) {
      v().drag(to.x, to.y, to.x - from.x, to.y - from.y);
    }
    v().release(to.x, to.y);
  }
  void click(px where) { gesture(where, where); }
  painted p;
  scripted_user user;
};

plx_tpen_fichier named_chart(int model) {
  plx_tpen_fichier chart;
  chart.def_modele(model);
  chart.def_nom_module("m");
  return chart;
}

std::list<double> points(const plx_tpen_transition& t) {
  return t.liste_positions();
}

// Was something painted red in the box (x, y, w, h) of a disc?
bool red_disc(const OFL_recording_backend& rec, int x, int y) {
  for (const OFL_drawn& d : rec.of(OFL_draw_op::pie)) {
    if (d.colour == FL_RED && d.x1 == x && d.y1 == y) {
      return true;
    }
  }
  return false;
}

bool line_in(const OFL_recording_backend& rec, Fl_Color colour) {
  for (const OFL_drawn& d : rec.of(OFL_draw_op::line)) {
    if (d.colour == colour) {
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// The insert table.
//
// A (2,4) and B (8,4); T: A to B straight, label at (4,6); U: B to A through
// (5,1), label at (10,1). A point of T's line: (5,4); of U's line: (3.5,2.5).
// Empty space: (6,9) and (12,8).

plx_tpen_fichier insert_chart(int model) {
  plx_tpen_fichier chart = named_chart(model);
  add_state(chart, "A", 2, 4);
  add_state(chart, "B", 8, 4);
  add_transition(chart, 0, 1, kind_strong, {}, 4, 6);
  add_transition(chart, 1, 0, kind_strong, {5, 1}, 10, 1);
  return chart;
}

const px on_a = at(2, 4);
const px on_b = at(8, 4);
const px on_t = at(5, 4);
const px on_u = at(3.5, 2.5);
const px on_t_label = at(4.3, 6.2);
const px empty = at(6, 9);
const px empty2 = at(12, 8);

struct insert_row {
  const char* what;
  int model;
  px from;
  px to;
  // What is expected afterwards.
  int states;
  int transitions;
  std::vector<message> messages;
};

class InsertTable : public ::testing::TestWithParam<insert_row> {};

TEST_P(InsertTable, ReleaseActsOnThePressAndReleaseObjects) {
  const insert_row& row = GetParam();
  editing e(insert_chart(row.model));
  const int stamp = e.v().modif_signature();
  e.gesture(row.from, row.to);
  EXPECT_EQ(e.v().nbr_etats(), row.states) << row.what;
  EXPECT_EQ(e.v().nbr_transitions(), row.transitions) << row.what;
  EXPECT_EQ(e.user.messages, row.messages) << row.what;
  const bool changed = row.states != 2 || row.transitions != 2;
  EXPECT_EQ(e.v().modif_signature() != stamp, changed) << row.what;
}

const message star_to_transition = {"STAR to TRANSITION", "FORBIDDEN", ""};
const message transition_to_star = {"TRANSITION to STAR", "FORBIDDEN", ""};

INSTANTIATE_TEST_SUITE_P(
    Rows, InsertTable,
    ::testing::Values(
        insert_row{"click on a state: loop", model_sc, on_b, on_b, 2, 3, {}},
        insert_row{"state to state: transition", model_sc, on_a, on_b, 2, 3, {}},
        insert_row{
            "transition to state: refused", model_sc, on_t, on_b, 2, 2, {star_to_transition}},
        insert_row{"nothing to state: initial transition", model_sc, empty, on_b, 2, 3, {}},
        insert_row{"label to state: initial transition", model_sc, on_t_label, on_b, 2, 3, {}},
        insert_row{
            "state to transition: refused", model_sc, on_a, on_u, 2, 2, {transition_to_star}},
        insert_row{"nothing to transition: nothing", model_sc, empty, on_t, 2, 2, {}},
        insert_row{"transition to another: nothing", model_sc, on_u, on_t, 2, 2, {}},
        insert_row{"click on a label: nothing", model_sc, on_t_label, on_t_label, 2, 2, {}},
        insert_row{"state to a label, not hit while dragging: nothing",
                   model_sc,
                   on_a,
                   on_t_label,
                   2,
                   2,
                   {}},
        insert_row{"click on nothing: state", model_sc, empty, empty, 3, 2, {}},
        insert_row{"nothing to nothing: state", model_sc, empty, empty2, 3, 2, {}},
        insert_row{"label to nothing: state", model_sc, on_t_label, empty, 3, 2, {}},
        insert_row{"state to nothing, Light Esterel: final", model_le, on_a, empty, 2, 3, {}},
        insert_row{"state to nothing, SyncCharts: nothing", model_sc, on_a, empty, 2, 2, {}},
        insert_row{"state to nothing, Basic: nothing", model_basic, on_a, empty, 2, 2, {}},
        insert_row{"transition to nothing: nothing", model_sc, on_t, empty, 2, 2, {}}));

TEST(ViewInsert, LoopHasItsTwoPointsAndLabelBesideTheState) {
  editing e(insert_chart(model_sc));
  e.click(on_b);
  const plx_tpen_transition& loop = e.v().ma_table_transitions().back();
  EXPECT_EQ(loop.mon_ident_etat_amont(), 1);
  EXPECT_EQ(loop.mon_ident_etat_aval(), 1);
  EXPECT_EQ(loop.mon_type_trans(), kind_strong);
  // Made with its points at (9, 5) and (9, 3) and its label at (9, 4), then laid
  // out with the state's other loops.
  plx_tpen_fichier expected = insert_chart(model_sc);
  add_transition(expected, 1, 1, kind_strong, {9, 5, 9, 3}, 9, 4);
  expected.homogenise_boucles_etat(1);
  const plx_tpen_transition& laid_out = expected.ma_table_transitions().back();
  EXPECT_EQ(points(loop), points(laid_out));
  EXPECT_DOUBLE_EQ(loop.posx_receptivite(), laid_out.posx_receptivite());
  EXPECT_DOUBLE_EQ(loop.posy_receptivite(), laid_out.posy_receptivite());
  EXPECT_EQ(loop.nbr_points(), 2);
  EXPECT_EQ(loop.ma_priorite(), 0);
  EXPECT_EQ(loop.ma_receptivite(), "");
  EXPECT_TRUE(loop.mes_actions().empty());
}

TEST(ViewInsert, ANewLoopLeavesTheLoopsPlacedByHandAlone) {
  plx_tpen_fichier chart = insert_chart(model_sc);
  add_transition(chart, 1, 1, kind_strong, {7.5, 5.5, 9.5, 5.5}, 8, 6);
  editing e(chart);
  e.click(on_b);
  ASSERT_EQ(e.v().nbr_transitions(), 4);
  EXPECT_EQ(points(e.v().ma_table_transitions()[2]), (std::list<double>{7.5, 5.5, 9.5, 5.5}));
  EXPECT_EQ(points(e.v().ma_table_transitions()[3]), (std::list<double>{9, 5, 9, 3}));
  // A loop landing on another one: the state's loops are laid out anew.
  e.click(on_b);
  ASSERT_EQ(e.v().nbr_transitions(), 5);
  EXPECT_NE(points(e.v().ma_table_transitions()[3]), points(e.v().ma_table_transitions()[4]));
}

TEST(ViewInsert, TransitionBetweenStatesHasItsLabelHalfAUnitPastTheMiddle) {
  editing e(insert_chart(model_sc));
  e.gesture(on_a, on_b);
  const plx_tpen_transition& t = e.v().ma_table_transitions().back();
  EXPECT_EQ(t.mon_ident_etat_amont(), 0);
  EXPECT_EQ(t.mon_ident_etat_aval(), 1);
  EXPECT_EQ(t.mon_type_trans(), kind_strong);
  EXPECT_EQ(t.nbr_points(), 0);
  EXPECT_DOUBLE_EQ(t.posx_receptivite(), 5.5);
  EXPECT_DOUBLE_EQ(t.posy_receptivite(), 4.5);
  // The new transition joins the states' lists.
  EXPECT_EQ(e.v().ma_table_etats()[0].mes_transitions_post().back(), 2);
}

TEST(ViewInsert, InitialTransitionStartsWhereTheButtonWasPressed) {
  plx_tpen_fichier chart = insert_chart(model_sc);
  editing e(chart);
  // Scrolled: the press position counts the scroll offsets.
  e.v().xforms_hslide(30);
  e.v().xforms_vslide(60);
  const px press{100, 250};
  const px b{on_b.x - 30, on_b.y - 60};
  e.gesture(press, b);
  ASSERT_EQ(e.v().nbr_transitions(), 3);
  const plx_tpen_transition& t = e.v().ma_table_transitions().back();
  EXPECT_EQ(t.mon_ident_etat_amont(), -1);
  EXPECT_EQ(t.mon_ident_etat_aval(), 1);
  const double x = (100.0 - 10 + 30) / 30;
  const double y = (250.0 - 60 + 60) / 30;
  EXPECT_EQ(points(t), (std::list<double>{x, y}));
  EXPECT_DOUBLE_EQ(t.posx_receptivite(), (x + 8) / 2 + 0.5);
  EXPECT_DOUBLE_EQ(t.posy_receptivite(), (y + 4) / 2 + 0.5);
}

TEST(ViewInsert, FinalTransitionEndsWhereTheButtonWasReleasedOnAScrolledSheet) {
  editing e(insert_chart(model_le));
  e.v().xforms_hslide(30);
  e.v().xforms_vslide(45);
  const px a{on_a.x - 30, on_a.y - 45};
  const px release{400, 420};
  e.gesture(a, release);
  ASSERT_EQ(e.v().nbr_transitions(), 3);
  const plx_tpen_transition& t = e.v().ma_table_transitions().back();
  EXPECT_EQ(t.mon_ident_etat_amont(), 0);
  EXPECT_EQ(t.mon_ident_etat_aval(), -1);
  EXPECT_EQ(t.mon_type_trans(), kind_weak);
  const double x = (400.0 - 10 + 30) / 30;
  const double y = (420.0 - 60 + 45) / 30;
  EXPECT_EQ(points(t), (std::list<double>{x, y}));
  EXPECT_DOUBLE_EQ(t.posx_receptivite(), (x + 2) / 2 + 0.5);
  EXPECT_DOUBLE_EQ(t.posy_receptivite(), (y + 4) / 2 + 0.5);
}

TEST(ViewInsert, NewStateSnapsToTheNearestUnitAndIsNamedByTheCounter) {
  editing e(insert_chart(model_sc));
  // 14 pixels right of (6, 9) and 16 below: x rounds down, y up.
  e.click({empty.x + 14, empty.y + 16});
  ASSERT_EQ(e.v().nbr_etats(), 3);
  const plx_tpen_etat& s = e.v().ma_table_etats().back();
  EXPECT_EQ(s.ma_posx(), 6);
  EXPECT_EQ(s.ma_posy(), 10);
  // Two states came from the file: the counter starts at 2.
  EXPECT_EQ(s.mon_nom(), "star2");
  EXPECT_EQ(s.mon_type(), plx_tpen_etat::kind_normal);
  EXPECT_EQ(s.mon_diametre(), 1);
  EXPECT_EQ(s.mon_ident_run(), -1);
  EXPECT_EQ(s.mes_renomages_param_run(), "");
  EXPECT_TRUE(s.mes_actions().empty());
  EXPECT_EQ(e.v().state_counter(), 3);
}

TEST(ViewInsert, NewChartNamesItsStatesFromZeroByModel) {
  struct row {
    int model;
    const char* first;
    const char* second;
  };
  for (const row& r : {row{model_basic, "state0", "state1"}, row{model_le, "state0", "state1"},
                       row{model_sc, "star0", "star1"}}) {
    editing e(named_chart(r.model));
    e.click(at(2, 2));
    e.click(at(5, 2));
    ASSERT_EQ(e.v().nbr_etats(), 2);
    EXPECT_EQ(e.v().ma_table_etats()[0].mon_nom(), r.first);
    EXPECT_EQ(e.v().ma_table_etats()[1].mon_nom(), r.second);
  }
}

TEST(ViewInsert, BendPointsAtTheClickAndNoThird) {
  editing e(insert_chart(model_sc));
  const int stamp = e.v().modif_signature();
  e.click(at(3.5, 4));
  EXPECT_NE(e.v().modif_signature(), stamp);
  e.click(at(6.5, 4));
  e.click(at(5, 4));
  const plx_tpen_transition& t = e.v().ma_table_transitions()[0];
  EXPECT_EQ(points(t), (std::list<double>{3.5, 4, 6.5, 4}));
  EXPECT_EQ(e.v().nbr_transitions(), 2);
  EXPECT_EQ(e.v().nbr_etats(), 2);
}

TEST(ViewInsert, BendPointEraseTheTransitionWithoutFullRepaint) {
  editing e(insert_chart(model_sc));
  e.v().motion(on_t.x, on_t.y);
  e.v().push(on_t.x, on_t.y);
  e.p.rec.clear();
  e.v().release(on_t.x, on_t.y);
  // Drawn in the background colour; no full repaint (which starts with a rectf).
  EXPECT_TRUE(line_in(e.p.rec, e.v().background()));
  EXPECT_TRUE(e.p.rec.of(OFL_draw_op::rectf).empty());
}

TEST(ViewInsert, CountersSurviveDeletionAndCopy) {
  editing e(named_chart(model_basic));
  e.click(at(2, 2));
  e.click(at(5, 2));
  e.v().change_mode(visusynccharts::mode_delete);
  e.click(at(2, 2));
  ASSERT_EQ(e.v().nbr_etats(), 1);
  e.v().change_mode(visusynccharts::mode_insert);
  e.click(at(8, 2));
  EXPECT_EQ(e.v().ma_table_etats().back().mon_nom(), "state2");
  const visusynccharts snapshot(e.v());
  EXPECT_EQ(snapshot.state_counter(), 3);
}

// ---------------------------------------------------------------------------
// The guard.

TEST(ViewGuard, PressOnAChartNotSetUpTellsAndDoesNothing) {
  struct row {
    int model;
    const char* name;
    const char* text;
  };
  for (const row& r :
       {row{plx_tpen_fichier::model_none, "m", "CREATE, CHANGE MODEL OR LOAD AN AUTOMATON FIRST!"},
        row{model_sc, "", "NAME THE AUTOMATON MODULE FIRST!"}}) {
    plx_tpen_fichier chart;
    chart.def_modele(r.model);
    chart.def_nom_module(r.name);
    editing e(chart);
    e.click(at(3, 3));
    EXPECT_EQ(e.user.messages, (std::vector<message>{{"", r.text, ""}}));
    EXPECT_EQ(e.v().nbr_etats(), 0);
    EXPECT_EQ(e.v().press_x(), 0);
    EXPECT_EQ(e.v().correct_initialisation(), 0);
  }
  editing ready(named_chart(model_le));
  EXPECT_EQ(ready.v().correct_initialisation(), 1);
  EXPECT_TRUE(ready.user.messages.empty());
}

TEST(ViewGuard, WithoutModelMotionDragAndReleaseAreIgnoredSilently) {
  plx_tpen_fichier chart = insert_chart(model_sc);
  chart.def_modele(plx_tpen_fichier::model_none);
  editing e(chart);
  e.p.rec.clear();
  const int stamp = e.v().modif_signature();
  e.v().motion(on_a.x, on_a.y);
  e.v().drag(on_b.x, on_b.y, 0, 0);
  e.v().release(empty.x, empty.y);
  EXPECT_EQ(e.v().hover_kind(), visusynccharts::object_none);
  EXPECT_TRUE(e.p.rec.calls().empty());
  EXPECT_EQ(e.v().modif_signature(), stamp);
  EXPECT_TRUE(e.user.messages.empty());
}

// ---------------------------------------------------------------------------
// Hit tests.

TEST(ViewHit, StateAreaIsTheSquareAroundTheDisc) {
  plx_tpen_fichier chart = named_chart(model_sc);
  add_state(chart, "S", 2, 2); // centre (70, 120), radius 15
  editing e(chart);
  struct row {
    int x, y;
    bool hit;
  };
  for (const row& r : {row{70, 120, true}, row{55, 105, true}, row{84, 134, true},
                       row{55, 134, true}, row{84, 105, true}, row{85, 120, false},
                       row{54, 120, false}, row{70, 135, false}, row{70, 104, false}}) {
    EXPECT_EQ(e.v().state_under(0, r.x, r.y), r.hit) << r.x << "," << r.y;
    EXPECT_EQ(e.v().step_xforms_highlight(0, r.x, r.y), r.hit ? 1 : 0);
  }
  // A state of diameter 2 reaches twice as far.
  e.v().ma_table_etats()[0].change_mon_diametre(2);
  EXPECT_TRUE(e.v().state_under(0, 41, 91));
  EXPECT_FALSE(e.v().state_under(0, 39, 120));
}

TEST(ViewHit, LabelBoxIs41By21PixelsAtEveryScale) {
  plx_tpen_fichier chart = named_chart(model_sc);
  add_state(chart, "A", 1, 1);
  add_state(chart, "B", 1, 9);
  add_transition(chart, 0, 1, kind_strong, {}, 4, 6);
  struct row {
    int scale;
    int left, top; // the label's corner: 10 + 4·scale, 60 + 6·scale
  };
  for (const row& r : {row{30, 130, 240}, row{10, 50, 120}}) {
    editing e(chart, r.scale);
    EXPECT_TRUE(e.v().label_under(0, r.left, r.top)) << r.scale;
    EXPECT_TRUE(e.v().label_under(0, r.left + 40, r.top + 20)) << r.scale;
    EXPECT_FALSE(e.v().label_under(0, r.left + 41, r.top + 10)) << r.scale;
    EXPECT_FALSE(e.v().label_under(0, r.left + 20, r.top + 21)) << r.scale;
    EXPECT_FALSE(e.v().label_under(0, r.left - 1, r.top)) << r.scale;
    EXPECT_FALSE(e.v().label_under(0, r.left, r.top - 1)) << r.scale;
  }
}

TEST(ViewHit, TransitionLineWithinFivePixels) {
  editing e(insert_chart(model_sc));
  // T runs from (85, 180) to (235, 180).
  EXPECT_TRUE(e.v().transition_under(0, 150, 180));
  EXPECT_TRUE(e.v().transition_under(0, 150, 184));
  EXPECT_TRUE(e.v().transition_under(0, 150, 176));
  EXPECT_FALSE(e.v().transition_under(0, 150, 185));
  EXPECT_FALSE(e.v().transition_under(0, 150, 175));
  // Beyond the circles, inside the states: not the line.
  EXPECT_FALSE(e.v().transition_under(0, 80, 180));
  EXPECT_FALSE(e.v().transition_under(0, 240, 180));
  // U's second segment, from its point toward A.
  EXPECT_TRUE(e.v().transition_under(1, on_u.x, on_u.y));
  EXPECT_FALSE(e.v().transition_under(0, on_u.x, on_u.y));
}

TEST(ViewHit, ShortLinesOfTransitionsWithoutPointsCount) {
  plx_tpen_fichier chart = named_chart(model_le);
  add_state(chart, "S", 5, 5); // centre (160, 210)
  add_transition(chart, -1, 0, kind_strong, {}, 1, 1);
  add_transition(chart, 0, -1, kind_weak, {}, 1, 3);
  editing e(chart);
  // The initial one comes from one unit left of the circle: x 115 to 145.
  EXPECT_TRUE(e.v().transition_under(0, 120, 212));
  EXPECT_FALSE(e.v().transition_under(0, 110, 210));
  // The final one leaves the circle to the right: x 175 to 205.
  EXPECT_TRUE(e.v().transition_under(1, 200, 208));
  EXPECT_FALSE(e.v().transition_under(1, 210, 210));
  EXPECT_FALSE(e.v().transition_under(1, 200, 216));
}

// S0 (2,2) and S1 (8,2); S2 (5,5). T0: S0 to S1, label at (10,6); T1: S0 to S2
// (a diagonal leaving S0's disc at its lower right), label at (10.5,6.2); T2:
// S1 to S0 through (5, 0), label on S0's square at (1.8,1.8).
plx_tpen_fichier priority_chart() {
  plx_tpen_fichier chart = named_chart(model_sc);
  add_state(chart, "S0", 2, 2);
  add_state(chart, "S1", 8, 2);
  add_state(chart, "S2", 5, 5);
  add_transition(chart, 0, 1, kind_strong, {}, 10, 6);
  add_transition(chart, 0, 2, kind_strong, {}, 10.5, 6.2);
  add_transition(chart, 1, 0, kind_strong, {5, 0}, 1.8, 1.8);
  return chart;
}

TEST(ViewHit, LineBeatsStateBeatsLabelAndTheHighestIndexWins) {
  struct row {
    const char* what;
    px where;
    int kind;
    int index;
  };
  const int state = visusynccharts::object_state;
  const int transition = visusynccharts::object_transition;
  const int label = visusynccharts::object_label;
  for (const row& r : {
           row{"state alone", {60, 110}, state, 0},
           // (83, 133): inside S0's square, on T1's diagonal.
           row{"line over state", {83, 133}, transition, 1},
           // (70, 120) is S0's centre and inside T2's label box (64..104, 114..134).
           row{"state over label", {70, 120}, state, 0},
           row{"label alone", {100, 125}, label, 2},
           // Both labels of T0 (310..350, 240..260) and T1 (325..365, 246..266).
           row{"higher label index", {330, 250}, label, 1},
           row{"label of T0 alone", {312, 242}, label, 0},
           row{"nothing", {500, 400}, visusynccharts::object_none, -1},
       }) {
    editing e(priority_chart());
    e.v().motion(r.where.x, r.where.y);
    EXPECT_EQ(e.v().hover_kind(), r.kind) << r.what;
    if (r.kind != visusynccharts::object_none) {
      EXPECT_EQ(e.v().hover_index(), r.index) << r.what;
    }
  }
}

// ---------------------------------------------------------------------------
// Highlight.

TEST(ViewHighlight, MotionPaintsTheObjectRedAndTheNextMotionRestoresIt) {
  editing e(insert_chart(model_sc));
  e.p.rec.clear();
  e.v().motion(on_a.x, on_a.y);
  // A's disc at (55, 165), 30 wide, filled red.
  EXPECT_TRUE(red_disc(e.p.rec, 55, 165));
  EXPECT_EQ(e.v().hover_kind(), visusynccharts::object_state);
  e.p.rec.clear();
  e.v().motion(on_t.x, on_t.y);
  // A back in white, T in red with its markers.
  bool white = false;
  for (const OFL_drawn& d : e.p.rec.of(OFL_draw_op::pie)) {
    white = white || (d.colour == FL_WHITE && d.x1 == 55 && d.y1 == 165);
  }
  EXPECT_TRUE(white);
  EXPECT_FALSE(red_disc(e.p.rec, 55, 165));
  EXPECT_TRUE(line_in(e.p.rec, FL_RED));
  EXPECT_EQ(e.v().hover_kind(), visusynccharts::object_transition);
  EXPECT_EQ(e.v().hover_index(), 0);
  // Leaving T: its markers in the background, its line in black.
  editing bent(insert_chart(model_sc));
  bent.v().motion(on_u.x, on_u.y);
  bool red_marker = false;
  for (const OFL_drawn& d : bent.p.rec.of(OFL_draw_op::rect)) {
    red_marker = red_marker || (d.colour == FL_RED && d.x1 == 160 - 2 && d.y1 == 90 - 2);
  }
  EXPECT_TRUE(red_marker);
  bent.p.rec.clear();
  bent.v().motion(empty.x, empty.y);
  ASSERT_FALSE(bent.p.rec.of(OFL_draw_op::rect).empty());
  EXPECT_EQ(bent.p.rec.of(OFL_draw_op::rect).front().colour, bent.v().background());
  EXPECT_TRUE(line_in(bent.p.rec, FL_BLACK));
  EXPECT_FALSE(line_in(bent.p.rec, FL_RED));
  EXPECT_EQ(bent.v().hover_kind(), visusynccharts::object_none);
}

TEST(ViewHighlight, LabelHighlightAndRestore) {
  editing e(insert_chart(model_sc));
  e.p.rec.clear();
  e.v().motion(on_t_label.x, on_t_label.y);
  ASSERT_EQ(e.v().hover_kind(), visusynccharts::object_label);
  ASSERT_FALSE(e.p.rec.of(OFL_draw_op::text).empty());
  EXPECT_EQ(e.p.rec.of(OFL_draw_op::text).back().colour, FL_RED);
  e.p.rec.clear();
  e.v().xforms_unhighlight();
  ASSERT_FALSE(e.p.rec.of(OFL_draw_op::text).empty());
  EXPECT_EQ(e.p.rec.of(OFL_draw_op::text).back().colour, FL_BLACK);
  EXPECT_EQ(e.v().hover_kind(), visusynccharts::object_none);
}

// Black text over its red self keeps a red fringe: the label's box is filled with
// the background first, for a label and for a transition's label alike, and the
// view paints within the whole sheet again afterwards.
TEST(ViewHighlight, UnhighlightedTextIsPaintedOnAClearedBox) {
  for (const px where : {on_t_label, on_t}) {
    editing e(insert_chart(model_sc));
    e.v().motion(where.x, where.y);
    ASSERT_NE(e.v().hover_kind(), visusynccharts::object_none);
    e.p.rec.clear();
    e.v().motion(empty.x, empty.y);
    const auto fills = e.p.rec.of(OFL_draw_op::rectf);
    ASSERT_EQ(fills.size(), 1U);
    EXPECT_EQ(fills[0].colour, e.v().background());
    // The label's line, one unit high from its corner (4, 6) at (130, 240): the
    // box covers its start, and no more than the label's reach.
    EXPECT_LE(fills[0].x1, 131);
    EXPECT_GT(fills[0].x1 + fills[0].x2, 131);
    EXPECT_LE(fills[0].y1, 255);
    EXPECT_GT(fills[0].y1 + fills[0].y2, 255);
    EXPECT_LT(fills[0].x2, 400);
    const auto texts = e.p.rec.of(OFL_draw_op::text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().colour, FL_BLACK);
    EXPECT_EQ(e.v().vision().x_max(), view_test::sheet_x + view_test::sheet_w);
  }
}

// The same for a state: its name drawn again over itself would look bold until
// the next repaint. The pointer leaving A paints A's box anew, its name once.
TEST(ViewHighlight, AStateLeftIsPaintedOnAClearedBox) {
  for (const bool selected : {false, true}) {
    SCOPED_TRACE(selected ? "selected" : "not selected");
    editing e(insert_chart(model_sc));
    if (selected) {
      e.v().select_state(0);
    }
    e.v().motion(on_a.x, on_a.y);
    ASSERT_EQ(e.v().hover_kind(), visusynccharts::object_state);
    e.p.rec.clear();
    e.v().motion(empty.x, empty.y);
    const auto fills = e.p.rec.of(OFL_draw_op::rectf);
    ASSERT_EQ(fills.size(), 1U);
    EXPECT_EQ(fills[0].colour, e.v().background());
    // A's disc at (55, 165), 30 wide, its name in the unit above.
    EXPECT_LE(fills[0].x1, 55);
    EXPECT_GE(fills[0].x1 + fills[0].x2, 85);
    EXPECT_LT(fills[0].y1, 150);
    EXPECT_GE(fills[0].y1 + fills[0].y2, 195);
    EXPECT_LT(fills[0].x2, 100);
    int names = 0;
    for (const OFL_drawn& t : e.p.rec.of(OFL_draw_op::text)) {
      names += t.text == "A" ? 1 : 0;
    }
    // As often as a full repaint draws it (the selection paints its states again).
    EXPECT_EQ(names, selected ? 2 : 1);
    // Its disc last filled with its own colour, a selected state's in the selection's.
    Fl_Color fill = FL_RED;
    for (const OFL_drawn& d : e.p.rec.of(OFL_draw_op::pie)) {
      if (d.x1 == 55 && d.y1 == 165) {
        fill = d.colour;
      }
    }
    EXPECT_EQ(fill, selected ? visusynccharts::selected_fill : visusynccharts::state_fill);
    EXPECT_EQ(e.v().vision().x_max(), view_test::sheet_x + view_test::sheet_w);
  }
}

TEST(ViewHighlight, InsertDragPaintsWhatItCrossesWithoutRestoring) {
  editing e(insert_chart(model_sc));
  e.v().motion(empty.x, empty.y);
  e.v().push(empty.x, empty.y);
  e.p.rec.clear();
  e.v().drag(on_a.x, on_a.y, 0, 0);
  e.v().drag(on_b.x, on_b.y, 0, 0);
  // A stays red, B is red, nothing went back to white.
  EXPECT_TRUE(red_disc(e.p.rec, 55, 165));
  EXPECT_TRUE(red_disc(e.p.rec, 235, 165));
  for (const OFL_drawn& d : e.p.rec.of(OFL_draw_op::pie)) {
    EXPECT_NE(d.colour, FL_WHITE);
  }
  EXPECT_EQ(e.v().hover_kind(), visusynccharts::object_state);
  EXPECT_EQ(e.v().hover_index(), 1);
  // A drag over empty space leaves nothing under the pointer.
  e.v().drag(empty2.x, empty2.y, 0, 0);
  EXPECT_EQ(e.v().hover_kind(), visusynccharts::object_none);
}

// ---------------------------------------------------------------------------
// Move mode.

// S0 (2,2) with a loop and an initial transition; S1 (8,2); T: S0 to S1 through
// (5,0), label at (5,1).
plx_tpen_fichier move_chart() {
  plx_tpen_fichier chart = named_chart(model_sc);
  add_state(chart, "S0", 2, 2);
  add_state(chart, "S1", 8, 2);
  add_transition(chart, 0, 0, kind_strong, {3, 3, 3, 1}, 3, 2);
  add_transition(chart, -1, 0, kind_strong, {0.5, 2}, 1, 3);
  add_transition(chart, 0, 1, kind_strong, {5, 0}, 5, 1);
  return chart;
}

TEST(ViewMove, StateSnapsAndTakesItsLoopsAndInitialTransitionsAlong) {
  editing e(move_chart());
  e.v().change_mode(visusynccharts::mode_move);
  e.v().motion(70, 120);
  ASSERT_EQ(e.v().hover_kind(), visusynccharts::object_state);
  e.v().push(70, 120);
  const int stamp = e.v().modif_signature();
  e.p.rec.clear();
  // (167, 166): (167 + 15 − 10)/30 = 5, (166 + 15 − 60)/30 = 4.
  e.v().drag(167, 166, 0, 0);
  const plx_tpen_etat& s = e.v().ma_table_etats()[0];
  EXPECT_EQ(s.ma_posx(), 5);
  EXPECT_EQ(s.ma_posy(), 4);
  EXPECT_NE(e.v().modif_signature(), stamp);
  const auto& ts = e.v().ma_table_transitions();
  EXPECT_EQ(points(ts[0]), (std::list<double>{6, 5, 6, 3}));
  EXPECT_DOUBLE_EQ(ts[0].posx_receptivite(), 6);
  EXPECT_DOUBLE_EQ(ts[0].posy_receptivite(), 4);
  EXPECT_EQ(points(ts[1]), (std::list<double>{3.5, 4}));
  EXPECT_DOUBLE_EQ(ts[1].posx_receptivite(), 4);
  EXPECT_EQ(points(ts[2]), (std::list<double>{5, 0}));
  EXPECT_DOUBLE_EQ(ts[2].posx_receptivite(), 5);
  EXPECT_DOUBLE_EQ(ts[2].posy_receptivite(), 1);
  // Painted red at its new place: (5,4) → centre (160, 180).
  EXPECT_TRUE(red_disc(e.p.rec, 145, 165));
  // Within the same unit: no change, no new stamp.
  const int moved = e.v().modif_signature();
  e.v().drag(170, 170, 0, 0);
  EXPECT_EQ(e.v().modif_signature(), moved);
  e.p.rec.clear();
  e.v().release(170, 170);
  EXPECT_FALSE(e.p.rec.of(OFL_draw_op::rectf).empty()); // full repaint
}

TEST(ViewMove, TransitionMovesItsNearestPointHoweverFar) {
  plx_tpen_fichier chart = named_chart(model_sc);
  add_state(chart, "A", 1, 6);
  add_state(chart, "B", 9, 6);
  add_state(chart, "C", 1, 12);
  add_transition(chart, 0, 1, kind_strong, {3, 6, 7, 6}, 4, 8);
  add_transition(chart, 0, 2, kind_strong, {}, 4, 9);
  editing e(chart);
  e.v().change_mode(visusynccharts::mode_move);
  e.v().motion(at(5, 6).x, at(5, 6).y);
  ASSERT_EQ(e.v().hover_kind(), visusynccharts::object_transition);
  ASSERT_EQ(e.v().hover_index(), 0);
  e.v().push(at(5, 6).x, at(5, 6).y);
  // The pointer at (6.8, 11): far from the line, nearer to (7, 6).
  const px to = at(6.8, 11);
  e.v().drag(to.x, to.y, 0, 0);
  const auto& t = e.v().ma_table_transitions()[0];
  const double x = (to.x - 10) / 30.0;
  const double y = (to.y - 60) / 30.0;
  EXPECT_EQ(points(t), (std::list<double>{3, 6, x, y}));
  // A transition without points stays, and nothing is marked as changed.
  const int stamp = e.v().modif_signature();
  e.v().trans_xforms_move(1, 300, 300);
  EXPECT_EQ(e.v().ma_table_transitions()[1].nbr_points(), 0);
  EXPECT_EQ(e.v().modif_signature(), stamp);
  // Nor is a point dragged back onto itself, nor a label.
  e.v().trans_xforms_move(0, to.x - 15, to.y - 15);
  const plx_tpen_transition& u = e.v().ma_table_transitions()[0];
  e.v().cond_trans_xforms_move(0, at(u.posx_receptivite(), u.posy_receptivite()).x,
                               at(u.posx_receptivite(), u.posy_receptivite()).y);
  EXPECT_EQ(e.v().modif_signature(), stamp);
}

TEST(ViewMove, AStraightTransitionDraggedTakesNoStamp) {
  editing e(insert_chart(model_sc));
  e.v().change_mode(visusynccharts::mode_move);
  const int stamp = e.v().modif_signature();
  e.gesture(on_t, empty);
  EXPECT_EQ(e.v().modif_signature(), stamp);
  EXPECT_TRUE(points(e.v().ma_table_transitions()[0]).empty());
}

// Past the left or top edge a state, a point or a label stops at 0.
TEST(ViewMove, MovesStopAtTheLeftAndTopEdges) {
  editing e(move_chart());
  e.v().change_mode(visusynccharts::mode_move);
  const px beyond{view_test::sheet_x - 120, view_test::sheet_y - 100};
  // S1 (8, 2) dragged far up and left.
  e.gesture(at(8, 2), beyond);
  EXPECT_EQ(e.v().ma_table_etats()[1].ma_posx(), 0);
  EXPECT_EQ(e.v().ma_table_etats()[1].ma_posy(), 0);
  // T's point (5, 0), then T's label (5, 1).
  e.gesture(at(5, 0), beyond);
  EXPECT_EQ(points(e.v().ma_table_transitions()[2]), (std::list<double>{0, 0}));
  e.gesture(at(5.3, 1.2), beyond);
  EXPECT_DOUBLE_EQ(e.v().ma_table_transitions()[2].posx_receptivite(), 0);
  EXPECT_DOUBLE_EQ(e.v().ma_table_transitions()[2].posy_receptivite(), 0);
  // Scrolled, the same pixels are within the chart: no clamp.
  e.v().xforms_hslide(300);
  e.v().xforms_vslide(300);
  e.gesture(at(-10 + 2, -10 + 2), at(-10 + 5, -10 + 6));
  EXPECT_EQ(e.v().ma_table_etats()[0].ma_posx(), 5);
  EXPECT_EQ(e.v().ma_table_etats()[0].ma_posy(), 6);
}

TEST(ViewMove, EqualDistanceMovesTheEarlierPoint) {
  plx_tpen_fichier chart = named_chart(model_sc);
  add_state(chart, "A", 1, 6);
  add_state(chart, "B", 9, 6);
  add_transition(chart, 0, 1, kind_strong, {3, 6, 7, 6}, 4, 8);
  editing e(chart);
  // (5, 8) is as far from both points: the pointer passed with s/2 taken off.
  e.v().trans_xforms_move(0, at(5, 8).x - 15, at(5, 8).y - 15);
  EXPECT_EQ(points(e.v().ma_table_transitions()[0]), (std::list<double>{5, 8, 7, 6}));
}

TEST(ViewMove, LabelCornerGoesHalfAUnitAboveAndLeftOfThePointer) {
  editing e(insert_chart(model_sc));
  e.v().change_mode(visusynccharts::mode_move);
  e.v().motion(on_t_label.x, on_t_label.y);
  ASSERT_EQ(e.v().hover_kind(), visusynccharts::object_label);
  e.v().push(on_t_label.x, on_t_label.y);
  const int stamp = e.v().modif_signature();
  e.v().drag(325, 300, 0, 0);
  const auto& t = e.v().ma_table_transitions()[0];
  EXPECT_DOUBLE_EQ(t.posx_receptivite(), (325.0 - 15 - 10) / 30);
  EXPECT_DOUBLE_EQ(t.posy_receptivite(), (300.0 - 15 - 60) / 30);
  EXPECT_NE(e.v().modif_signature(), stamp);
}

// A fast flick: the press, then the release somewhere else with no drag between
// (the toolkit may drop the motion of a batch of events). What was pressed ends
// where the button was released, as after a drag; a click in place moves nothing.
struct flick_row {
  const char* what;
  px press;
  bool shift; // adds the state to the selection: the group moves
  px release;
  double s0x, s0y; // where S0 ends
  double s1x, s1y; // where S1 ends
  std::list<double> t_points;
  double label_x, label_y;
};

TEST(ViewMove, AReleaseWithoutDragEndsTheMoveWhereTheButtonWasReleased) {
  const double lx = (325.0 - 15 - 10) / 30;
  const double ly = (300.0 - 15 - 60) / 30;
  const std::vector<flick_row> rows = {
      {"S0 flicked", at(2, 2), false, at(5, 6), 5, 6, 8, 2, {5, 0}, 5, 1},
      {"S0 clicked off its centre", at(2.3, 2.3), false, at(2.3, 2.3), 2, 2, 8, 2, {5, 0}, 5, 1},
      {"S1 with S0 selected", at(8, 2), true, at(8, 5), 2, 5, 8, 5, {5, 3}, 5, 4},
      {"T's point", at(5, 0), false, at(7, 7), 2, 2, 8, 2, {7, 7}, 5, 1},
      {"T's label", at(5.3, 1.2), false, px{325, 300}, 2, 2, 8, 2, {5, 0}, lx, ly},
  };
  for (const flick_row& r : rows) {
    SCOPED_TRACE(r.what);
    editing e(move_chart());
    e.v().change_mode(visusynccharts::mode_move);
    if (r.shift) {
      e.v().select_state(0);
    }
    Fl::e_state = r.shift ? FL_SHIFT : 0;
    e.v().motion(r.press.x, r.press.y);
    e.v().push(r.press.x, r.press.y);
    Fl::e_state = 0;
    e.v().release(r.release.x, r.release.y);
    const auto& states = e.v().ma_table_etats();
    EXPECT_EQ(states[0].ma_posx(), r.s0x);
    EXPECT_EQ(states[0].ma_posy(), r.s0y);
    EXPECT_EQ(states[1].ma_posx(), r.s1x);
    EXPECT_EQ(states[1].ma_posy(), r.s1y);
    const plx_tpen_transition& t = e.v().ma_table_transitions()[2];
    EXPECT_EQ(points(t), r.t_points);
    EXPECT_DOUBLE_EQ(t.posx_receptivite(), r.label_x);
    EXPECT_DOUBLE_EQ(t.posy_receptivite(), r.label_y);
  }
}

TEST(ViewMove, NothingUnderThePointerMovesNothing) {
  editing e(insert_chart(model_sc));
  e.v().change_mode(visusynccharts::mode_move);
  const int stamp = e.v().modif_signature();
  e.gesture(empty, empty2);
  EXPECT_EQ(e.v().modif_signature(), stamp);
  EXPECT_EQ(e.v().nbr_etats(), 2);
}

// ---------------------------------------------------------------------------
// Delete mode.

TEST(ViewDelete, StateGoesWithItsTransitionsAndTheRestIsRenumbered) {
  plx_tpen_fichier chart = named_chart(model_sc);
  add_state(chart, "S0", 2, 2);
  add_state(chart, "S1", 6, 2);
  add_state(chart, "S2", 4, 6);
  add_transition(chart, 0, 1, kind_strong, {}, 4, 1);
  add_transition(chart, 1, 2, kind_strong, {}, 6, 4);
  add_transition(chart, 2, 0, kind_strong, {}, 2, 4);
  editing e(chart);
  e.v().change_mode(visusynccharts::mode_delete);
  e.p.rec.clear();
  e.click(at(6, 2));
  ASSERT_EQ(e.v().nbr_etats(), 2);
  EXPECT_EQ(e.v().ma_table_etats()[1].mon_nom(), "S2");
  ASSERT_EQ(e.v().nbr_transitions(), 1);
  EXPECT_EQ(e.v().ma_table_transitions()[0].mon_ident_etat_amont(), 1);
  EXPECT_EQ(e.v().ma_table_transitions()[0].mon_ident_etat_aval(), 0);
  EXPECT_EQ(e.v().hover_kind(), visusynccharts::object_none);
  EXPECT_FALSE(e.p.rec.of(OFL_draw_op::rectf).empty());
  // A transition, then a label (which stays).
  e.click(at(3, 4));
  EXPECT_EQ(e.v().nbr_transitions(), 0);
  EXPECT_EQ(e.v().nbr_etats(), 2);
}

TEST(ViewDelete, LabelAndEmptySpaceDeleteNothing) {
  editing e(insert_chart(model_sc));
  e.v().change_mode(visusynccharts::mode_delete);
  const int stamp = e.v().modif_signature();
  e.click(on_t_label);
  e.click(empty);
  EXPECT_EQ(e.v().nbr_transitions(), 2);
  EXPECT_EQ(e.v().modif_signature(), stamp);
}

// The pointer found an object that the chart has lost since (no motion came in
// between): no mode may act on it, whatever its kind. The press looks again at
// its own position and finds empty space there, which insert mode fills with a
// new state.
TEST(ViewStale, AnObjectTheChartLostIsLeftAloneInEveryMode) {
  struct row {
    const char* what;
    edit_mode mode;
    px where;
  };
  const std::vector<row> rows = {
      {"insert on B", visusynccharts::mode_insert, on_b},
      {"insert on U", visusynccharts::mode_insert, on_u},
      {"edit on B", visusynccharts::mode_edit, on_b},
      {"edit on U", visusynccharts::mode_edit, on_u},
      {"move B", visusynccharts::mode_move, on_b},
      {"move U", visusynccharts::mode_move, on_u},
      {"delete B", visusynccharts::mode_delete, on_b},
      {"delete U", visusynccharts::mode_delete, on_u},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    editing e(insert_chart(model_le));
    e.v().change_mode(r.mode);
    e.v().motion(r.where.x, r.where.y);
    ASSERT_NE(e.v().hover_kind(), visusynccharts::object_none);
    // B goes, and both transitions with it.
    e.v().sup_etat(1);
    const int stamp = e.v().modif_signature();
    e.v().push(r.where.x, r.where.y);
    e.v().drag(r.where.x + 30, r.where.y, 30, 0);
    e.v().release(r.where.x + 30, r.where.y);
    const bool insert = r.mode == visusynccharts::mode_insert;
    EXPECT_EQ(e.v().nbr_etats(), insert ? 2 : 1);
    EXPECT_EQ(e.v().nbr_transitions(), 0);
    EXPECT_EQ(e.v().modif_signature() != stamp, insert);
    EXPECT_EQ(e.user.state_dialogs + e.user.transition_dialogs, 0);
    EXPECT_TRUE(e.user.messages.empty());
  }
}

// ---------------------------------------------------------------------------
// Edit mode.

TEST(ViewEdit, ConfirmedStateDialogReplacesTheStateAndPurgesActions) {
  plx_tpen_fichier chart = insert_chart(model_sc);
  chart.add_fin_action("unused");
  add_transition(chart, 1, 1, kind_strong, {9, 5, 9, 3}, 9, 4);
  add_transition(chart, 1, 1, kind_strong, {9, 5, 9, 3}, 9, 4);
  editing e(chart);
  e.v().change_mode(visusynccharts::mode_edit);
  plx_tpen_etat answer = e.v().ma_table_etats()[1];
  answer.replace_nom("wait");
  answer.final();
  e.user.new_actions = {"ring"};
  // The dialog's new action: "unused" goes, "ring" moves to 0.
  answer.add_action(1);
  e.user.state_answer = answer;
  const int stamp = e.v().modif_signature();
  e.p.rec.clear();
  e.click(on_b);
  EXPECT_EQ(e.user.state_dialogs, 1);
  EXPECT_NE(e.v().modif_signature(), stamp);
  const plx_tpen_etat& s = e.v().ma_table_etats()[1];
  EXPECT_EQ(s.mon_nom(), "wait");
  EXPECT_EQ(s.mon_type(), plx_tpen_etat::kind_final);
  EXPECT_EQ(e.v().ma_table_actions(), (std::vector<String>{"ring"}));
  EXPECT_EQ(s.mes_actions(), (std::list<int>{0}));
  // The two loops were spread apart.
  EXPECT_NE(points(e.v().ma_table_transitions()[2]), points(e.v().ma_table_transitions()[3]));
  // The state keeps the transitions entering and leaving it.
  EXPECT_FALSE(s.mes_transitions_pre().empty());
  EXPECT_FALSE(e.p.rec.of(OFL_draw_op::rectf).empty());
}

// Loops a user placed by hand stay where they are through the state dialog.
TEST(ViewEdit, StateDialogLeavesHandPlacedLoopsAlone) {
  plx_tpen_fichier chart = insert_chart(model_sc);
  add_transition(chart, 1, 1, kind_strong, {7.5, 5.5, 9.5, 5.5}, 8, 6);
  add_transition(chart, 1, 1, kind_strong, {9.5, 2.5, 9.5, 3.5}, 10, 3);
  editing e(chart);
  e.v().change_mode(visusynccharts::mode_edit);
  const auto loops = [&] {
    const auto& ts = e.v().ma_table_transitions();
    return std::array{points(ts[2]), points(ts[3])};
  };
  const auto placed = loops();
  // Ok without a change: nothing changes, no new stamp.
  e.user.state_answer = e.v().ma_table_etats()[1];
  const int stamp = e.v().modif_signature();
  e.click(on_b);
  EXPECT_EQ(e.user.state_dialogs, 1);
  EXPECT_EQ(e.v().modif_signature(), stamp);
  EXPECT_EQ(loops(), placed);
  EXPECT_DOUBLE_EQ(e.v().ma_table_transitions()[2].posx_receptivite(), 8);
  // A new name: one change, the loops still where the user put them.
  plx_tpen_etat renamed = e.v().ma_table_etats()[1];
  renamed.replace_nom("wait");
  e.user.state_answer = renamed;
  e.click(on_b);
  EXPECT_NE(e.v().modif_signature(), stamp);
  EXPECT_EQ(e.v().ma_table_etats()[1].mon_nom(), "wait");
  EXPECT_EQ(loops(), placed);
  // A disc grown over a loop's points: that state's loops are arranged again.
  plx_tpen_etat grown = e.v().ma_table_etats()[1];
  grown.change_mon_diametre(5);
  e.user.state_answer = grown;
  e.click(on_b);
  EXPECT_NE(loops(), placed);
}

TEST(ViewEdit, ConfirmedTransitionDialogReplacesTheTransition) {
  editing e(insert_chart(model_sc));
  e.v().change_mode(visusynccharts::mode_edit);
  plx_tpen_transition answer = e.v().ma_table_transitions()[0];
  answer.modif_priorite(2);
  answer.modif_receptivite("a and b");
  answer.modif_actions({0});
  e.user.new_actions = {"go"};
  e.user.transition_answer = answer;
  e.p.rec.clear();
  e.click(on_t);
  EXPECT_EQ(e.user.transition_dialogs, 1);
  const plx_tpen_transition& t = e.v().ma_table_transitions()[0];
  EXPECT_EQ(t.ma_priorite(), 2);
  EXPECT_EQ(t.ma_receptivite(), "a and b");
  EXPECT_EQ(e.v().label_text(0), "<2> a and b/go");
  const std::vector<String> texts = e.p.rec.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "<2> a and b/go"), texts.end());
}

TEST(ViewEdit, CancelledDialogsChangeNothing) {
  editing e(insert_chart(model_sc));
  e.v().change_mode(visusynccharts::mode_edit);
  const int stamp = e.v().modif_signature();
  e.click(on_a);
  e.click(on_t);
  EXPECT_EQ(e.user.state_dialogs, 1);
  EXPECT_EQ(e.user.transition_dialogs, 1);
  EXPECT_EQ(e.v().modif_signature(), stamp);
  EXPECT_EQ(e.v().ma_table_etats()[0].mon_nom(), "A");
  // Labels and empty space open nothing.
  e.click(on_t_label);
  e.click(empty);
  EXPECT_EQ(e.user.state_dialogs, 1);
  EXPECT_EQ(e.user.transition_dialogs, 1);
  EXPECT_EQ(e.v().nbr_etats(), 2);
}

// Each press, drag and release acts on what lies under its own position, however
// late or missing the motion events before it (a fast flick, a busy display).
TEST(ViewOwnPosition, PressAndReleaseLookUnderTheirOwnPosition) {
  struct row {
    const char* what;
    edit_mode mode;
    px rest; // where the last motion left the pointer
    px press;
    px release;
    int states;
    int transitions;
  };
  const std::vector<row> rows = {
      {"delete: resting on A, click on empty space", visusynccharts::mode_delete, on_a, empty,
       empty, 2, 2},
      {"delete: resting on empty space, click on B", visusynccharts::mode_delete, empty, on_b, on_b,
       1, 0},
      {"delete: resting on A, click on T", visusynccharts::mode_delete, on_a, on_t, on_t, 2, 1},
      {"insert: resting on A, click on empty space", visusynccharts::mode_insert, on_a, empty,
       empty, 3, 2},
      {"insert: resting on empty space, click on A", visusynccharts::mode_insert, empty, on_a, on_a,
       2, 3},
      {"insert: press on A, release on empty space", visusynccharts::mode_insert, on_a, on_a, empty,
       2, 2},
      {"insert: press on empty space, release on B", visusynccharts::mode_insert, empty, empty,
       on_b, 2, 3},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    editing e(insert_chart(model_sc));
    e.v().change_mode(r.mode);
    e.v().motion(r.rest.x, r.rest.y);
    e.v().push(r.press.x, r.press.y);
    // The last drag ends where the press was: the release comes alone.
    e.v().drag(r.press.x, r.press.y, 0, 0);
    e.v().release(r.release.x, r.release.y);
    EXPECT_EQ(e.v().nbr_etats(), r.states);
    EXPECT_EQ(e.v().nbr_transitions(), r.transitions);
  }
}

TEST(ViewOwnPosition, ClicksWithoutMotionEachMakeAState) {
  editing e(named_chart(model_sc));
  for (int k = 0; k < 20; ++k) {
    const px where = at(1 + 2 * (k % 10), 1 + 3 * (k / 10));
    e.v().push(where.x, where.y);
    e.v().release(where.x, where.y);
    // The only motion the view hears of leaves the pointer on the first state.
    e.v().motion(at(1, 1).x, at(1, 1).y);
  }
  EXPECT_EQ(e.v().nbr_etats(), 20);
  EXPECT_EQ(e.v().nbr_transitions(), 0);
}

TEST(ViewOwnPosition, MoveTakesWhatThePressFound) {
  editing e(insert_chart(model_sc));
  e.v().change_mode(visusynccharts::mode_move);
  // Resting on A, pressed on empty space: nothing moves.
  e.v().motion(on_a.x, on_a.y);
  e.v().push(empty.x, empty.y);
  e.v().drag(empty2.x, empty2.y, 0, 0);
  e.v().release(empty2.x, empty2.y);
  EXPECT_EQ(e.v().ma_table_etats()[0].ma_posx(), 2);
  EXPECT_EQ(e.v().ma_table_etats()[0].ma_posy(), 4);
  // Resting on empty space, pressed on B: B follows the drag.
  e.v().motion(empty.x, empty.y);
  e.v().push(on_b.x, on_b.y);
  e.v().drag(empty2.x, empty2.y, 0, 0);
  e.v().release(empty2.x, empty2.y);
  EXPECT_EQ(e.v().ma_table_etats()[1].ma_posx(), 12);
  EXPECT_EQ(e.v().ma_table_etats()[1].ma_posy(), 8);
}

// ---------------------------------------------------------------------------
// The sheet passes the events on and tells whoever listens after each.

TEST(ViewSheet, CallbackRunsAfterEachEventTheViewHandled) {
  editing e(named_chart(model_sc));
  OFL_feuille* sheet = e.v().sheet();
  ASSERT_NE(sheet, nullptr);
  struct seen {
    visusynccharts* view;
    std::vector<int> states;
  } s{&e.v(), {}};
  sheet->callback(
      [](Fl_Widget*, void* data) {
        auto* s = static_cast<seen*>(data);
        s->states.push_back(s->view->nbr_etats());
      },
      &s);
  Fl::e_x = at(3, 3).x;
  Fl::e_y = at(3, 3).y;
  sheet->handle(FL_ENTER);
  sheet->handle(FL_PUSH);
  sheet->handle(FL_RELEASE);
  EXPECT_EQ(s.states, (std::vector<int>{0, 0, 1}));
}

} // namespace
