// What the view paints, read from the recorder: states, texts and their sizes,
// transitions with their markers, labels, bend markers and component boxes, at
// a zoom and a scroll, and what it leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "view/OFL_feuille.hpp"
#include "view_support.hpp"

namespace {

using op = OFL_draw_op;
using view_test::add_state;
using view_test::add_transition;
using view_test::painted;

struct box {
  int x, y, w, h;
  bool operator==(const box&) const = default;
};
box box_of(const OFL_drawn& c) {
  return {c.x1, c.y1, c.x2, c.y2};
}

std::vector<OFL_drawn> with_colour(const std::vector<OFL_drawn>& calls, Fl_Color colour) {
  std::vector<OFL_drawn> result;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(result),
               [&](const OFL_drawn& c) { return c.colour == colour; });
  return result;
}

std::vector<box> lines(const OFL_recording_backend& rec) {
  std::vector<box> result;
  for (const OFL_drawn& c : rec.of(op::line)) {
    result.push_back(box_of(c));
  }
  return result;
}

// Two states of diameter 1 at (2, 3) and (5, 3): at scale 30 on the sheet at
// (10, 60) their centres are the pixels (70, 150) and (160, 150).
plx_tpen_fichier two_states(int model) {
  plx_tpen_fichier chart;
  chart.def_modele(model);
  chart.def_nom_module("m");
  add_state(chart, "A", 2, 3);
  add_state(chart, "B", 5, 3);
  return chart;
}

TEST(ViewSettingsTest, FontSizePerScale) {
  const std::pair<int, int> table[] = {{50, 18}, {41, 18}, {40, 14}, {31, 14}, {30, 12},
                                       {21, 12}, {20, 9},  {16, 9},  {15, 7},  {11, 7},
                                       {10, 0},  {5, 0},   {0, 0},   {-3, 0}};
  for (auto [scale, size] : table) {
    EXPECT_EQ(visusynccharts::scale2font_size(scale), size) << "scale " << scale;
  }
}

// What the user sees of the settings: a view starts at 30 pixels per unit,
// unscrolled, in insert mode; a setting repaints nothing by itself, and the next
// repaint shows the new zoom and scroll.
TEST(ViewSettingsTest, SettingsShowAtTheNextRepaintOnly) {
  painted p(two_states(plx_tpen_fichier::model_basic));
  const std::vector<OFL_drawn> before = p.paint().of(op::pie);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(box_of(before[0]), (box{55, 135, 30, 30}));
  p.rec.clear();
  p.view.change_scale(15);
  p.view.xforms_hslide(7);
  p.view.xforms_vslide(9);
  p.view.change_mode(visusynccharts::mode_move);
  EXPECT_TRUE(p.rec.calls().empty()) << "a setting alone repaints nothing";
  const OFL_recording_backend& rec = p.paint();
  const std::vector<OFL_drawn> after = rec.of(op::pie);
  ASSERT_EQ(after.size(), 2u);
  // A at (2, 3): its centre at (10 + 2 * 15 - 7, 60 + 3 * 15 - 9) = (33, 96).
  EXPECT_EQ(box_of(after[0]), (box{25, 88, 15, 15}));
  ASSERT_FALSE(rec.of(op::text).empty());
  EXPECT_EQ(rec.of(op::text)[0].size, 7);
  // In move mode a click on empty space makes no state.
  p.view.motion(500, 400);
  p.view.push(500, 400);
  p.view.release(500, 400);
  EXPECT_EQ(p.view.nbr_etats(), 2);
}

TEST(ViewSettingsTest, ChartCopyCountsItsStates) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_synccharts);
  visusynccharts view(chart);
  EXPECT_EQ(view.state_counter(), 2);
  EXPECT_EQ(view.nbr_etats(), 2);
  EXPECT_EQ(view.mon_nom_module(), "m");
  EXPECT_EQ(view.modif_signature(), chart.modif_signature());
}

// The undo snapshot: chart, zoom, scroll, window and counter; no sheet, insert
// mode, nothing hovered.
TEST(ViewSettingsTest, SnapshotCopy) {
  painted p(two_states(plx_tpen_fichier::model_light_esterel), 40);
  p.view.xforms_hslide(12);
  p.view.xforms_vslide(34);
  p.view.change_mode(visusynccharts::mode_delete);
  visusynccharts copy(p.view);
  EXPECT_EQ(copy.sheet(), nullptr);
  EXPECT_EQ(copy.window(), &p.window);
  EXPECT_EQ(std::make_tuple(copy.scale(), copy.h_slide(), copy.v_slide(), copy.state_counter()),
            std::make_tuple(40, 12, 34, 2));
  EXPECT_EQ(copy.mode(), visusynccharts::mode_insert);
  EXPECT_EQ(copy.background(), FL_BACKGROUND_COLOR);
  EXPECT_EQ(copy.mon_modele(), plx_tpen_fichier::model_light_esterel);
  EXPECT_EQ(copy.modif_signature(), p.view.modif_signature());
  // The sheet still serves the view it was made for.
  Fl::e_x = 77;
  Fl::e_y = 88;
  p.view.sheet()->handle(FL_ENTER);
  EXPECT_EQ(std::make_tuple(p.view.pointer_x(), p.view.pointer_y()), std::make_tuple(77, 88));
  EXPECT_EQ(std::make_tuple(copy.pointer_x(), copy.pointer_y()), std::make_tuple(0, 0));
  p.rec.clear();
  // A snapshot paints nothing until it is attached.
  copy.xforms_draw();
  EXPECT_TRUE(p.rec.of(OFL_draw_op::rectf).empty());
}

TEST(ViewPaintTest, FullRepaintClearsTheSheetThenStatesThenTransitions) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_basic);
  add_transition(chart, 0, 1, plx_tpen_transition::kind_strong, {}, 3.5, 2.5);
  painted p(chart);
  const OFL_recording_backend& rec = p.paint();
  ASSERT_GE(rec.calls().size(), 3u);
  EXPECT_EQ(rec.calls()[0].op, op::make_current);
  EXPECT_EQ(rec.calls()[1].op, op::color);
  EXPECT_EQ(rec.calls()[1].colour, FL_BACKGROUND_COLOR);
  EXPECT_EQ(rec.calls()[2].op, op::rectf);
  EXPECT_EQ(box_of(rec.calls()[2]), (box{10, 60, 950, 500}));
  // Discs come before any line: lines lie on top of the states.
  const auto first_line = std::find_if(rec.calls().begin(), rec.calls().end(),
                                       [](const OFL_drawn& c) { return c.op == op::line; });
  const auto last_pie = std::find_if(rec.calls().rbegin(), rec.calls().rend(),
                                     [](const OFL_drawn& c) { return c.op == op::pie; });
  ASSERT_NE(first_line, rec.calls().end());
  EXPECT_LT(std::distance(rec.calls().begin(), last_pie.base()),
            std::distance(rec.calls().begin(), first_line));
  // The sheet's clip is pushed once around everything drawn on it.
  EXPECT_EQ(rec.of(op::push_clip).size(), 1u);
  EXPECT_EQ(rec.of(op::pop_clip).size(), 1u);
  EXPECT_EQ(rec.calls().back().op, op::pop_clip);
  for (const OFL_drawn& c : rec.calls()) {
    if (c.op == op::pie || c.op == op::arc || c.op == op::text || c.op == op::line) {
      EXPECT_EQ(c.clip_depth, 1);
      EXPECT_EQ(c.clip, (OFL_clip_rect{10, 60, 950, 500}));
    }
  }
  EXPECT_EQ(rec.clip_depth(), 0);
  // Single objects painted afterwards clip each on their own again.
  p.rec.clear();
  p.view.step_xforms_draw(0, FL_RED);
  EXPECT_EQ(p.rec.of(op::push_clip).size(), 2u) << "the outlined disc, the name";
}

TEST(ViewPaintTest, AWindowNotOnScreenGetsNothing) {
  painted p(two_states(plx_tpen_fichier::model_basic));
  p.rec.accept_windows(false);
  const OFL_recording_backend& rec = p.paint();
  ASSERT_EQ(rec.calls().size(), 1u);
  EXPECT_EQ(rec.calls()[0].op, op::make_current);
}

TEST(ViewPaintTest, StateDiscNameAndFinalInnerCircle) {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_basic);
  add_state(chart, "Idle", 2, 3);
  add_state(chart, "Done", 5, 3, plx_tpen_etat::kind_final);
  painted p(chart);
  const OFL_recording_backend& rec = p.paint();
  const std::vector<OFL_drawn> pies = rec.of(op::pie);
  ASSERT_EQ(pies.size(), 2u);
  EXPECT_EQ(box_of(pies[0]), (box{55, 135, 30, 30}));
  EXPECT_EQ(pies[0].colour, FL_WHITE);
  const std::vector<OFL_drawn> arcs = rec.of(op::arc);
  ASSERT_EQ(arcs.size(), 3u);
  EXPECT_EQ(box_of(arcs[0]), (box{55, 135, 30, 30}));
  EXPECT_EQ(arcs[0].colour, FL_BLACK);
  // The final state: its outline, then the inner circle of three quarters.
  EXPECT_EQ(box_of(arcs[1]), (box{145, 135, 30, 30}));
  EXPECT_EQ(box_of(arcs[2]), (box{148, 138, 22, 22}));
  EXPECT_EQ(arcs[2].colour, FL_BLACK);
  // Names centred in a diameter-wide box above the disc, in Times at 12.
  const std::vector<OFL_drawn> texts = rec.of(op::text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Idle");
  EXPECT_EQ(box_of(texts[0]), (box{55, 112, 30, 30}));
  EXPECT_EQ(texts[0].align, FL_ALIGN_CENTER);
  EXPECT_EQ(texts[0].face, FL_TIMES);
  EXPECT_EQ(texts[0].size, 12);
  EXPECT_EQ(texts[0].colour, FL_BLACK);
}

TEST(ViewPaintTest, RunNameInsideTheDiscAndActionsBeside) {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_synccharts);
  chart.ma_table_progs_externes().push_back(
      plx_declaration_progs("dir", "file", "pump", {}, {}, {}));
  chart.add_fin_action("open");
  chart.add_fin_action("ring");
  add_state(chart, "S", 2, 3, plx_tpen_etat::kind_normal, {1, 0}, 0);
  painted p(chart);
  const std::vector<OFL_drawn> texts = p.paint().of(op::text);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, "S");
  EXPECT_EQ(texts[1].text, "pump");
  EXPECT_EQ(box_of(texts[1]), (box{55, 135, 30, 30}));
  EXPECT_EQ(texts[1].align, FL_ALIGN_CENTER);
  // Actions: left-aligned, three quarters of a diameter right of the centre,
  // half a unit apart, in boxes of 2.5 units by 1.
  EXPECT_EQ(texts[2].text, "ring");
  EXPECT_EQ(box_of(texts[2]), (box{92, 135, 75, 30}));
  EXPECT_EQ(texts[2].align, FL_ALIGN_LEFT);
  EXPECT_EQ(texts[3].text, "open");
  EXPECT_EQ(box_of(texts[3]), (box{92, 150, 75, 30}));
}

TEST(ViewPaintTest, AnInvalidActionLeavesItsLineEmpty) {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_basic);
  chart.add_fin_action("x");
  add_state(chart, "S", 2, 3, plx_tpen_etat::kind_normal, {7, 0});
  painted p(chart);
  const std::vector<OFL_drawn> texts = p.paint().of(op::text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].text, "x");
  EXPECT_EQ(texts[1].y1, 150) << "the second line keeps its place";
}

// At scale 10 or less there is no text at all, and everything else is still there.
TEST(ViewPaintTest, NoTextAtScaleTenOrLess) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_synccharts);
  chart.add_fin_action("x");
  chart.ma_table_etats()[0].add_action(0);
  add_transition(chart, 0, 1, plx_tpen_transition::kind_strong, {}, 3.5, 2.5);
  chart.ma_table_transitions()[0].modif_receptivite("go");
  for (int scale : {5, 8, 10}) {
    SCOPED_TRACE(scale);
    painted p(chart, scale);
    const OFL_recording_backend& rec = p.paint();
    EXPECT_TRUE(rec.texts().empty());
    EXPECT_EQ(rec.of(op::pie).size(), 3u) << "two discs and the strong dot";
    EXPECT_EQ(rec.of(op::line).size(), 3u + 4u) << "arrow and the four sides of the box";
  }
  painted p(chart, 11);
  EXPECT_EQ(p.paint().texts(), (std::vector<String>{"A", "x", "B", "go"}));
  for (const OFL_drawn& t : p.rec.of(op::text)) {
    EXPECT_EQ(t.size, 7);
  }
}

struct marker_case {
  const char* name;
  int kind;
  int model;
  // Pies in the marker colours and black lines drawn before the main one.
  int red_dots, green_wedges, yellow_dots, break_lines;
  bool arrow_head;
  int start_x; // where the drawn line leaves the source, in pixels
};

// A transition from A to B: the markers each kind gets in each model.
TEST(ViewPaintTest, MarkersPerKindAndModel) {
  using T = plx_tpen_transition;
  const int basic = plx_tpen_fichier::model_basic;
  const int parallel = plx_tpen_fichier::model_parallel;
  const int le = plx_tpen_fichier::model_light_esterel;
  const int sc = plx_tpen_fichier::model_synccharts;
  const marker_case cases[] = {
      {"strong, SyncCharts", T::kind_strong, sc, 1, 0, 0, 0, true, 97},
      {"strong, Light Esterel", T::kind_strong, le, 0, 0, 0, 0, true, 85},
      {"strong, Basic", T::kind_strong, basic, 0, 0, 0, 0, true, 85},
      {"weak, Light Esterel", T::kind_weak, le, 0, 0, 0, 3, true, 97},
      {"weak, SyncCharts", T::kind_weak, sc, 0, 0, 0, 0, true, 85},
      {"weak, Parallel", T::kind_weak, parallel, 0, 0, 0, 0, true, 85},
      {"termination, Basic", T::kind_normal_termination, basic, 0, 1, 0, 0, true, 97},
      {"termination, SyncCharts", T::kind_normal_termination, sc, 0, 1, 0, 0, true, 97},
      {"termination, Light Esterel", T::kind_normal_termination, le, 0, 1, 0, 0, true, 97},
      {"suspend, SyncCharts", T::kind_suspend, sc, 0, 0, 1, 0, false, 85},
      {"suspend, Basic", T::kind_suspend, basic, 0, 0, 1, 0, false, 85},
  };
  for (const marker_case& c : cases) {
    SCOPED_TRACE(c.name);
    plx_tpen_fichier chart = two_states(c.model);
    add_transition(chart, 0, 1, c.kind, {}, 3.5, 2.5);
    painted p(chart);
    p.view.step_xforms_draw(0, FL_WHITE); // nothing recorded: the view was never painted
    p.rec.clear();
    p.view.trans_xforms_draw(0, c.model, FL_BLUE);
    const OFL_recording_backend& rec = p.rec;
    const std::vector<OFL_drawn> pies = rec.of(op::pie);
    EXPECT_EQ(with_colour(pies, FL_RED).size(), static_cast<std::size_t>(c.red_dots));
    EXPECT_EQ(with_colour(pies, FL_GREEN).size(), static_cast<std::size_t>(c.green_wedges));
    EXPECT_EQ(with_colour(pies, FL_YELLOW).size(), static_cast<std::size_t>(c.yellow_dots));
    EXPECT_EQ(pies.size(), static_cast<std::size_t>(c.red_dots + c.green_wedges + c.yellow_dots));
    const std::vector<OFL_drawn> black = with_colour(rec.of(op::line), FL_BLACK);
    EXPECT_EQ(black.size(), static_cast<std::size_t>(c.break_lines));
    const std::vector<OFL_drawn> blue = with_colour(rec.of(op::line), FL_BLUE);
    ASSERT_EQ(blue.size(), c.arrow_head ? 3u : 1u);
    const OFL_drawn& shaft = blue.back();
    EXPECT_EQ(shaft.x1, c.start_x);
    EXPECT_EQ(shaft.y1, 150);
    EXPECT_EQ(shaft.y2, 150);
    if (c.arrow_head) {
      // The tip on B's circle, barbs of scale/3 = 10 pixels at 0.3 rad.
      EXPECT_EQ(shaft.x2, 145);
      EXPECT_EQ(box_of(blue[0]), (box{136, 148, 145, 150}));
      EXPECT_EQ(box_of(blue[1]), (box{136, 152, 145, 150}));
    } else {
      // Suspend: the line stops 0.8 pixel before the circle, the dot sits on it.
      EXPECT_EQ(shaft.x2, 144);
      EXPECT_EQ(box_of(pies[0]), (box{138, 144, 12, 12}));
      EXPECT_EQ(rec.of(op::arc).size(), 1u) << "the dot's black outline";
    }
  }
}

TEST(ViewPaintTest, MarkerGeometry) {
  using T = plx_tpen_transition;
  {
    plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_synccharts);
    add_transition(chart, 0, 1, T::kind_strong, {}, 3.5, 2.5);
    painted p(chart);
    p.view.trans_xforms_draw(0, chart.mon_modele(), FL_BLACK);
    // Dot of 0.4 unit touching the state: centre 0.7 unit right of A's centre.
    const std::vector<OFL_drawn> pies = p.rec.of(op::pie);
    ASSERT_EQ(pies.size(), 1u);
    EXPECT_EQ(box_of(pies[0]), (box{85, 144, 12, 12}));
  }
  {
    plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_light_esterel);
    add_transition(chart, 0, 1, T::kind_weak, {}, 3.5, 2.5);
    painted p(chart);
    p.view.trans_xforms_draw(0, chart.mon_modele(), FL_BLACK);
    // The break line from A's circle (85) to the line start (97).
    const std::vector<box> drawn = lines(p.rec);
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].x, 85);
    EXPECT_EQ(drawn[2].w, 97);
  }
  {
    plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_basic);
    add_transition(chart, 0, 1, T::kind_normal_termination, {}, 3.5, 2.5);
    painted p(chart);
    p.view.trans_xforms_draw(0, chart.mon_modele(), FL_BLACK);
    // The wedge: apex at the line start (97, 150), radius 12, toward the circle.
    const std::vector<OFL_drawn> pies = p.rec.of(op::pie);
    ASSERT_EQ(pies.size(), 1u);
    EXPECT_EQ(box_of(pies[0]), (box{85, 138, 24, 24}));
    EXPECT_NEAR(pies[0].a1, 160, 1e-9);
    EXPECT_NEAR(pies[0].a2, 200, 1e-9);
  }
}

TEST(ViewPaintTest, BendPointsAndTheFirstSegmentRule) {
  // A strong SyncCharts transition over the point (2, 5): the dot sits on the
  // way down to the point, the line goes on to B.
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_synccharts);
  add_transition(chart, 0, 1, plx_tpen_transition::kind_strong, {2, 5}, 3.5, 2.5);
  painted p(chart);
  p.view.trans_xforms_draw(0, chart.mon_modele(), FL_BLACK);
  const std::vector<box> drawn = lines(p.rec);
  ASSERT_EQ(drawn.size(), 4u);
  // Down from A: vertical snapping, 27 pixels below the centre.
  EXPECT_EQ(drawn[0], (box{70, 177, 70, 210}));
  EXPECT_EQ(box_of(p.rec.of(op::pie)[0]), (box{64, 165, 12, 12}));
  // Then from the point to B's circle with the arrow head.
  EXPECT_EQ(drawn[3].x, 70);
  EXPECT_EQ(drawn[3].y, 210);
}

TEST(ViewPaintTest, InitialTransitionStartsAtItsFirstPointWithoutMarker) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_synccharts);
  add_transition(chart, -1, 0, plx_tpen_transition::kind_strong, {0, 3}, 0.5, 2);
  painted p(chart);
  p.rec.clear();
  p.view.trans_xforms_draw(0, chart.mon_modele(), FL_BLACK);
  EXPECT_TRUE(p.rec.of(op::pie).empty());
  const std::vector<box> drawn = lines(p.rec);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[2], (box{10, 150, 55, 150}));
}

TEST(ViewPaintTest, FinalTransitionEndsAtItsLastPointWithoutArrowHead) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_light_esterel);
  add_transition(chart, 0, -1, plx_tpen_transition::kind_strong, {3, 3, 3, 5}, 3, 2);
  painted p(chart);
  p.view.trans_xforms_draw(0, chart.mon_modele(), FL_BLACK);
  EXPECT_EQ(lines(p.rec), (std::vector<box>{{85, 150, 100, 150}, {100, 150, 100, 210}}));
}

// The two lines that would have no length get the short ones of the FIG drawing.
TEST(ViewPaintTest, InitialTransitionWithoutPointsComesFromTheLeft) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_synccharts);
  add_transition(chart, -1, 0, plx_tpen_transition::kind_strong, {}, 0.5, 2);
  painted p(chart);
  p.view.trans_xforms_draw(0, chart.mon_modele(), FL_BLACK);
  const std::vector<box> drawn = lines(p.rec);
  ASSERT_EQ(drawn.size(), 3u);
  // From 1.5 units left of A's centre to its circle, with the arrow head.
  EXPECT_EQ(drawn[2], (box{25, 150, 55, 150}));
  EXPECT_TRUE(p.rec.of(op::pie).empty());
}

TEST(ViewPaintTest, FinalTransitionWithoutPointsLeavesToTheRight) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_light_esterel);
  add_transition(chart, 0, -1, plx_tpen_transition::kind_weak, {}, 3, 2);
  painted p(chart);
  p.view.trans_xforms_draw(0, chart.mon_modele(), FL_BLUE);
  // The weak marker of a Light Esterel chart, then a line to 1.5 units right of
  // the centre, without arrow head.
  EXPECT_EQ(with_colour(p.rec.of(op::line), FL_BLACK).size(), 3u);
  const std::vector<OFL_drawn> blue = with_colour(p.rec.of(op::line), FL_BLUE);
  ASSERT_EQ(blue.size(), 1u);
  EXPECT_EQ(box_of(blue[0]), (box{97, 150, 115, 150}));
}

TEST(ViewPaintTest, ATransitionWithNeitherEndNorPointDrawsNothing) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_synccharts);
  add_transition(chart, -1, -1, plx_tpen_transition::kind_strong, {}, 3, 2);
  painted p(chart);
  p.view.trans_xforms_draw(0, chart.mon_modele(), FL_BLACK);
  EXPECT_TRUE(p.rec.calls().empty());
}

TEST(ViewPaintTest, LabelText) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_synccharts);
  chart.add_fin_action("x");
  chart.add_fin_action("y");
  add_transition(chart, 0, 1, plx_tpen_transition::kind_strong, {}, 3.5, 2.5);
  plx_tpen_transition& t = chart.ma_table_transitions()[0];
  t.modif_priorite(3);
  t.modif_receptivite("a and b");
  t.modif_actions({0, 1});
  painted p(chart);
  p.view.cond_trans_xforms_draw(0, FL_RED);
  const std::vector<OFL_drawn> texts = p.rec.of(op::text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "<3> a and b/x,y");
  // Left-aligned in a box of ten units by one at the label position.
  EXPECT_EQ(box_of(texts[0]), (box{115, 135, 300, 30}));
  EXPECT_EQ(texts[0].align, FL_ALIGN_LEFT);
  EXPECT_EQ(texts[0].colour, FL_RED);
}

TEST(ViewPaintTest, LabelPrioritiesAndInvalidActions) {
  struct label_case {
    int priority;
    std::list<int> actions;
    const char* text;
  };
  const label_case cases[] = {
      {0, {}, "go"},         {-1, {}, "<other> go"}, {10, {0}, "<10> go/x"},
      {0, {0, 0}, "go/x,x"}, {0, {5, 0}, "go,x"},    {0, {0, 5}, "go/x,"},
  };
  for (const label_case& c : cases) {
    plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_basic);
    chart.add_fin_action("x");
    add_transition(chart, 0, 1, plx_tpen_transition::kind_strong, {}, 3.5, 2.5);
    plx_tpen_transition& t = chart.ma_table_transitions()[0];
    t.modif_priorite(c.priority);
    t.modif_receptivite("go");
    t.modif_actions(c.actions);
    visusynccharts view(chart);
    EXPECT_EQ(view.label_text(0), c.text);
  }
}

TEST(ViewPaintTest, BendMarkers) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_basic);
  add_transition(chart, 0, 1, plx_tpen_transition::kind_strong, {3, 5, 4.5, 5.5}, 3.5, 2.5);
  painted p(chart);
  p.view.transp_xforms_draw(0, FL_RED);
  const std::vector<OFL_drawn> rects = p.rec.of(op::rect);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(box_of(rects[0]), (box{98, 208, 5, 5}));
  EXPECT_EQ(box_of(rects[1]), (box{143, 223, 5, 5}));
  EXPECT_EQ(rects[0].colour, FL_RED);
}

TEST(ViewPaintTest, UndrawingATransitionLeavesItsMarkersColoured) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_synccharts);
  add_transition(chart, 0, 1, plx_tpen_transition::kind_strong, {3.5, 5}, 3.5, 2.5);
  chart.ma_table_transitions()[0].modif_receptivite("go");
  painted p(chart);
  p.view.trans_xforms_undraw(0, chart.mon_modele());
  for (op kind : {op::line, op::rect, op::text}) {
    for (const OFL_drawn& c : p.rec.of(kind)) {
      EXPECT_EQ(c.colour, FL_BACKGROUND_COLOR);
    }
  }
  EXPECT_EQ(with_colour(p.rec.of(op::pie), FL_RED).size(), 1u);
  EXPECT_EQ(p.rec.of(op::rect).size(), 1u);
  EXPECT_EQ(p.rec.texts(), (std::vector<String>{"go"}));
}

TEST(ViewPaintTest, StateUndrawErasesAWiderDiscAndTheName) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_basic);
  painted p(chart);
  p.view.step_xforms_undraw(0);
  const std::vector<OFL_drawn> pies = p.rec.of(op::pie);
  ASSERT_EQ(pies.size(), 1u);
  EXPECT_EQ(box_of(pies[0]), (box{55, 135, 31, 31}));
  EXPECT_EQ(pies[0].colour, FL_BACKGROUND_COLOR);
  ASSERT_EQ(p.rec.texts(), (std::vector<String>{"A"}));
  EXPECT_EQ(p.rec.of(op::text)[0].colour, FL_BACKGROUND_COLOR);
}

// Component boxes: one dashed rectangle per connected part, only outside the
// Basic Automaton model.
TEST(ViewPaintTest, ComponentBoxesOnlyOutsideBasicAutomaton) {
  for (int model : {0, 1, 2, 3}) {
    SCOPED_TRACE(model);
    plx_tpen_fichier chart;
    chart.def_modele(model);
    add_state(chart, "A", 2, 3);
    add_state(chart, "B", 5, 3);
    add_state(chart, "C", 10, 3);
    add_transition(chart, 0, 1, plx_tpen_transition::kind_strong, {}, 3.5, 2.5);
    painted p(chart);
    const std::vector<OFL_drawn> drawn = p.paint().of(op::line);
    std::vector<box> dashed;
    for (const OFL_drawn& c : drawn) {
      if (c.style == FL_DASH) {
        dashed.push_back(box_of(c));
        EXPECT_EQ(c.colour, FL_BLACK);
      }
    }
    if (model == 0) {
      EXPECT_TRUE(dashed.empty());
      continue;
    }
    ASSERT_EQ(dashed.size(), 8u);
    // Part [A, B]: x from 1 to 6, y from 2 to 4 (the label reaches 3).
    const std::vector<double> xmin = chart.SC_xmin();
    const std::vector<double> ymin = chart.SC_ymin();
    const std::vector<double> xmax = chart.SC_xmax();
    const std::vector<double> ymax = chart.SC_ymax();
    for (std::size_t part = 0; part < 2; ++part) {
      const int l = static_cast<int>(10 + xmin[part] * 30);
      const int t = static_cast<int>(60 + ymin[part] * 30);
      const int r = static_cast<int>(10 + xmax[part] * 30);
      const int b = static_cast<int>(60 + ymax[part] * 30);
      EXPECT_EQ(dashed[4 * part + 0], (box{l, t, r, t}));
      EXPECT_EQ(dashed[4 * part + 1], (box{r, t, r, b}));
      EXPECT_EQ(dashed[4 * part + 2], (box{r, b, l, b}));
      EXPECT_EQ(dashed[4 * part + 3], (box{l, b, l, t}));
    }
  }
}

TEST(ViewPaintTest, ScrollAndZoomMoveEverything) {
  plx_tpen_fichier chart = two_states(plx_tpen_fichier::model_basic);
  painted p(chart, 50);
  p.view.xforms_hslide(40);
  p.view.xforms_vslide(-20);
  const std::vector<OFL_drawn> pies = p.paint().of(op::pie);
  ASSERT_EQ(pies.size(), 2u);
  // (2, 3) at 50: 10 − 40 + 100 − 25 and 60 + 20 + 150 − 25.
  EXPECT_EQ(box_of(pies[0]), (box{45, 205, 50, 50}));
  EXPECT_EQ(p.rec.of(op::text)[0].size, 18);
  p.view.xforms_redraw(20);
  EXPECT_EQ(p.view.scale(), 20);
}

// Objects wholly outside the sheet are not drawn at all; partly visible ones are
// drawn and clipped by the toolkit.
TEST(ViewPaintTest, OnlyWhatReachesTheSheetIsDrawn) {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_basic);
  add_state(chart, "in", 2, 3);
  add_state(chart, "edge", 0, 3);   // centre on the sheet's left edge: half visible
  add_state(chart, "far", 100, 3);  // 3,000 pixels to the right
  add_state(chart, "above", 2, -3); // disc and name above the sheet
  add_state(chart, "far too", 100, 10);
  add_transition(chart, 2, 4, plx_tpen_transition::kind_strong, {}, 50, -2);
  add_transition(chart, 2, 4, plx_tpen_transition::kind_strong, {}, 2, 4);
  painted p(chart);
  const OFL_recording_backend& rec = p.paint();
  const std::vector<OFL_drawn> pies = rec.of(op::pie);
  ASSERT_EQ(pies.size(), 2u);
  EXPECT_EQ(pies[0].x1, 55);
  EXPECT_EQ(pies[1].x1, -5);
  // The far transition's line is skipped; its label on the sheet is not.
  EXPECT_TRUE(rec.of(op::line).empty());
  EXPECT_EQ(rec.texts(), (std::vector<String>{"in", "edge", ""}));
  for (const OFL_drawn& c : rec.calls()) {
    if (c.op == op::pie || c.op == op::arc || c.op == op::text || c.op == op::line) {
      EXPECT_EQ(c.clip, (OFL_clip_rect{10, 60, 950, 500}));
    }
  }
  // Scrolled to it, the far state is drawn.
  p.view.xforms_hslide(2900);
  EXPECT_EQ(p.paint().texts().front(), "far");
}

TEST(ViewPaintTest, ALongNameReachingTheSheetKeepsItsState) {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_basic);
  // The disc is left of the sheet, its centred name spills onto it.
  add_state(chart, String(40, 'W'), -1, 3);
  painted p(chart);
  EXPECT_EQ(p.paint().texts().size(), 1u);
}

} // namespace
