// The selection of move mode: a rubber band from empty space, Shift+click,
// the whole selection dragged by one of its states, deleted at once, painted
// through the chart painter, and gone with a mode change or a restore.
#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <algorithm>

#include "view_support.hpp"

namespace {

using view_test::add_state;
using view_test::add_transition;
using view_test::painted;

constexpr int kind_strong = plx_tpen_transition::kind_strong;

struct px {
  int x;
  int y;
};

px at(double x, double y) {
  return {static_cast<int>(view_test::sheet_x + 30 * x),
          static_cast<int>(view_test::sheet_y + 30 * y)};
}

// A (2,4), B (8,4), C (14,4). 0: A to B through (5,2); 1: a loop on A; 2: B to
// C, straight; 3: the initial transition into A from (1,1).
plx_tpen_fichier three_states() {
  plx_tpen_fichier chart = test_chart::chart_of_model(plx_tpen_fichier::model_synccharts);
  chart.def_nom_module("m");
  add_state(chart, "A", 2, 4);
  add_state(chart, "B", 8, 4);
  add_state(chart, "C", 14, 4);
  add_transition(chart, 0, 1, kind_strong, {5, 2}, 5, 5);
  add_transition(chart, 0, 0, kind_strong, {3, 5, 3, 3}, 3, 4);
  add_transition(chart, 1, 2, kind_strong, {}, 11, 5);
  add_transition(chart, -1, 0, kind_strong, {1, 1}, 1.5, 2.5);
  return chart;
}

class SelectionTest : public ::testing::Test {
protected:
  void TearDown() override { Fl::e_state = 0; }

  void click(px where, bool shift = false) {
    Fl::e_state = shift ? FL_SHIFT : 0;
    p.view.motion(where.x, where.y);
    p.view.push(where.x, where.y);
    p.view.release(where.x, where.y);
    Fl::e_state = 0;
  }

  void drag(px from, px to) {
    p.view.motion(from.x, from.y);
    p.view.push(from.x, from.y);
    p.view.drag(to.x, to.y, to.x - from.x, to.y - from.y);
    p.view.release(to.x, to.y);
  }

  // The calls of that kind drawn in that colour.
  long drawn(OFL_draw_op op, pellox::paint::colour colour) const {
    const std::vector<OFL_drawn> calls = p.rec.of(op);
    return std::count_if(calls.begin(), calls.end(),
                         [colour](const OFL_drawn& d) { return d.colour == colour; });
  }

  painted p{three_states()};
  visusynccharts& view = p.view;
  SelectionTest() { view.change_mode(visusynccharts::mode_move); }
};

TEST_F(SelectionTest, ARubberBandSelectsTheStatesInsideItAndTheirTransitions) {
  const px from = at(0.5, 7);
  const px to = at(9, 0.5);
  view.motion(from.x, from.y);
  view.push(from.x, from.y);
  p.rec.clear();
  view.drag(to.x, to.y, 0, 0);
  EXPECT_TRUE(view.banding());
  // The band is drawn from the press to the pointer.
  const std::vector<OFL_drawn> rects = p.rec.of(OFL_draw_op::rect);
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects.back().colour, visusynccharts::selected_ink);
  EXPECT_EQ(rects.back().x1, from.x);
  EXPECT_EQ(rects.back().y1, to.y);
  view.release(to.x, to.y);
  EXPECT_FALSE(view.banding());
  EXPECT_EQ(view.selected_states(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(view.transition_selected(0)) << "between two selected states";
  EXPECT_TRUE(view.transition_selected(1)) << "a loop of a selected state";
  EXPECT_FALSE(view.transition_selected(2)) << "to a state left out";
  EXPECT_TRUE(view.transition_selected(3)) << "the initial transition of a selected state";
  // Painted: the two states in the selection's fill, its transitions in its ink.
  p.paint();
  EXPECT_GE(drawn(OFL_draw_op::pie, visusynccharts::selected_fill), 2);
  EXPECT_GT(drawn(OFL_draw_op::line, visusynccharts::selected_ink), 0);
  // The markers of the selected transitions' points remain; the band does not.
  for (const OFL_drawn& r : p.rec.of(OFL_draw_op::rect)) {
    EXPECT_LT(r.x2, 10) << "no band after the release";
  }
}

TEST_F(SelectionTest, ShiftClickAddsAndAPlainClickElsewhereClears) {
  click(at(2, 4));
  EXPECT_FALSE(view.has_selection()) << "a plain click on a state selects nothing";
  click(at(2, 4), true);
  click(at(14, 4), true);
  EXPECT_EQ(view.selected_states(), (std::vector<int>{0, 2}));
  EXPECT_EQ(view.nbr_etats(), 3) << "clicks move nothing";
  click(at(8, 4));
  EXPECT_FALSE(view.has_selection());
  view.select_all();
  EXPECT_EQ(view.selected_states(), (std::vector<int>{0, 1, 2}));
  click(at(6, 9));
  EXPECT_FALSE(view.has_selection()) << "a click on empty space clears";
}

TEST_F(SelectionTest, DraggingASelectedStateMovesTheWholeSelectionWithItsTransitions) {
  click(at(2, 4), true);
  click(at(8, 4), true);
  const int stamp = view.modif_signature();
  drag(at(8, 4), at(10, 5));
  EXPECT_NE(view.modif_signature(), stamp);
  const auto& s = view.ma_table_etats();
  EXPECT_EQ(std::make_pair(s[0].ma_posx(), s[0].ma_posy()), std::make_pair(4.0, 5.0));
  EXPECT_EQ(std::make_pair(s[1].ma_posx(), s[1].ma_posy()), std::make_pair(10.0, 5.0));
  EXPECT_EQ(std::make_pair(s[2].ma_posx(), s[2].ma_posy()), std::make_pair(14.0, 4.0));
  const auto& t = view.ma_table_transitions();
  EXPECT_EQ(t[0].liste_positions(), (std::list<double>{7, 3}));
  EXPECT_EQ(t[0].posx_receptivite(), 7);
  EXPECT_EQ(t[1].liste_positions(), (std::list<double>{5, 6, 5, 4}));
  EXPECT_EQ(t[3].liste_positions(), (std::list<double>{3, 2}));
  EXPECT_EQ(t[2].posx_receptivite(), 11) << "a transition to a state left out keeps its label";
  EXPECT_EQ(view.selected_states(), (std::vector<int>{0, 1})) << "the selection stays";

  // Far to the left and above: the group stops where its first state meets the edge.
  drag(at(10, 5), at(-20, -20));
  EXPECT_EQ(std::make_pair(s[0].ma_posx(), s[0].ma_posy()), std::make_pair(0.0, 0.0));
  EXPECT_EQ(std::make_pair(s[1].ma_posx(), s[1].ma_posy()), std::make_pair(6.0, 0.0));
}

TEST_F(SelectionTest, DeletingTheSelectionDeletesItsStatesAndTheirTransitions) {
  EXPECT_FALSE(view.delete_selection()) << "nothing selected, nothing deleted";
  click(at(2, 4), true);
  click(at(14, 4), true);
  EXPECT_TRUE(view.delete_selection());
  ASSERT_EQ(view.nbr_etats(), 1);
  EXPECT_EQ(view.ma_table_etats()[0].mon_nom(), "B");
  EXPECT_EQ(view.nbr_transitions(), 0);
  EXPECT_FALSE(view.has_selection());
}

TEST_F(SelectionTest, ASelectedTransitionKeepsItsColoursWhenThePointerLeavesIt) {
  view.select_all();
  const px on_line = at(3.5, 3); // on the first segment of A to B, from A towards (5, 2)
  view.motion(on_line.x, on_line.y);
  ASSERT_EQ(view.hover_kind(), visusynccharts::object_transition);
  ASSERT_EQ(view.hover_index(), 0);
  p.rec.clear();
  view.motion(at(6, 9).x, at(6, 9).y);
  const std::vector<OFL_drawn> texts = p.rec.of(OFL_draw_op::text);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().colour, visusynccharts::selected_ink) << "its label";
  EXPECT_GT(drawn(OFL_draw_op::rect, visusynccharts::selected_ink), 0) << "its point's marker";
}

TEST_F(SelectionTest, AModeChangeOrARestoreClearsTheSelection) {
  view.select_all();
  view.change_mode(visusynccharts::mode_move);
  EXPECT_FALSE(view.has_selection());
  view.select_all();
  view.restore(three_states(), 3);
  EXPECT_FALSE(view.has_selection());
  p.paint();
  EXPECT_EQ(drawn(OFL_draw_op::pie, visusynccharts::selected_fill), 0);
}

} // namespace
