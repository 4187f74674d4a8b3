// The drawing geometry shared by the FIG export and the chart view: line ends on
// the state circles, the transition's line with its degenerate cases, the label
// text and the component boxes.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/geometry.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "test_chart.hpp"

namespace {

using test_chart::placed;

using pellox::chart_point;
using points = std::vector<chart_point>;

// Halfway by length, not by points: a short first leg puts the middle on the
// long second one.
TEST(HalfwayAlong, ThePointHalfTheLengthAlong) {
  struct row {
    points line;
    chart_point middle;
  };
  const std::vector<row> rows = {
      {{}, {0, 0}},
      {{{2, 3}}, {2, 3}},
      {{{1, 1}, {1, 1}}, {1, 1}},
      {{{0, 0}, {4, 0}}, {2, 0}},
      {{{0, 0}, {0, 1}, {8, 1}}, {3.5, 1}},
      {{{0, 0}, {3, 0}, {3, 4}}, {3, 0.5}},
  };
  for (const row& r : rows) {
    const chart_point m = pellox::halfway_along(r.line);
    EXPECT_DOUBLE_EQ(m.x, r.middle.x) << r.line.size();
    EXPECT_DOUBLE_EQ(m.y, r.middle.y) << r.line.size();
  }
}

TEST(FrontiersCorrections, MovesTheCentreOntoTheCircle) {
  struct {
    double a, b, r, x, y, expected_x, expected_y;
  } cases[] = {
      {5, 3, 0.5, 2, 3, 2.5, 3},        // reference to the right: horizontal snap
      {2, 3, 0.5, 5, 3, 4.5, 3},        // to the left
      {2.01, 9, 0.5, 2, 3, 2.01, 3.5},  // below: vertical snap, x copied from the reference
      {2.01, -9, 0.5, 2, 3, 2.01, 2.5}, // above
      {5, 3.02, 0.5, 2, 3, 2.5, 3.02},  // horizontal snap copies y from the reference
      {3, 4, 1, 2, 3, 2 + std::sqrt(0.5), 3 + std::sqrt(0.5)},
      {1, 2, 1, 2, 3, 2 - std::sqrt(0.5), 3 - std::sqrt(0.5)},
      {2, 3, 0, 2, 3, 2, 3}, // no radius and the same point: no division by zero
  };
  for (const auto& c : cases) {
    double x = c.x, y = c.y;
    frontieres_corrections(c.a, c.b, c.r, &x, &y);
    EXPECT_NEAR(x, c.expected_x, 1e-12) << c.a << "," << c.b << " r " << c.r;
    EXPECT_NEAR(y, c.expected_y, 1e-12) << c.a << "," << c.b << " r " << c.r;
  }
}

// States 0 at (2, 3) and 1 at (5, 3) of diameter 1, and 2 at (5, 7) of diameter 2.
std::vector<plx_tpen_etat> three_states() {
  const String a = "A", b = "B", c = "C";
  std::vector<plx_tpen_etat> states = {plx_tpen_etat(1, &a, 2, 3, {}, nullptr),
                                       plx_tpen_etat(1, &b, 5, 3, {}, nullptr),
                                       plx_tpen_etat(1, &c, 5, 7, {}, nullptr)};
  states[2].change_mon_diametre(2);
  return states;
}

struct line_case {
  const char* what;
  int source;
  int target;
  std::list<double> bends;
  points centre_line;
  points drawn;
};

class TransitionLine : public testing::TestWithParam<line_case> {};

TEST_P(TransitionLine, CentreLineAndDrawnLine) {
  const line_case& c = GetParam();
  const std::vector<plx_tpen_etat> states = three_states();
  const plx_tpen_transition t(c.source, c.target, 1, c.bends, 0, 0);
  const pellox::transition_course course = pellox::transition_centre_line(t, states);
  EXPECT_EQ(course.points, c.centre_line);
  EXPECT_EQ(course.source, c.source >= 0 && c.source < 3 ? &states[c.source] : nullptr);
  EXPECT_EQ(course.target, c.target >= 0 && c.target < 3 ? &states[c.target] : nullptr);
  const points drawn = pellox::transition_polyline(t, states);
  ASSERT_EQ(drawn.size(), c.drawn.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i].x, c.drawn[i].x, 1e-12) << "point " << i;
    EXPECT_NEAR(drawn[i].y, c.drawn[i].y, 1e-12) << "point " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransitionLine,
    testing::Values(
        line_case{"between_two_states", 0, 1, {}, {{2, 3}, {5, 3}}, {{2.5, 3}, {4.5, 3}}},
        // The end is moved toward the already moved start: both snap vertically.
        line_case{"vertical", 1, 2, {}, {{5, 3}, {5, 7}}, {{5, 3.5}, {5, 6}}},
        line_case{"bends_unchanged",
                  0,
                  2,
                  {2, 7, 4, 8},
                  {{2, 3}, {2, 7}, {4, 8}, {5, 7}},
                  {{2, 3.5}, {2, 7}, {4, 8}, {5 - std::sqrt(0.5), 7 + std::sqrt(0.5)}}},
        line_case{"initial_starts_at_its_first_point",
                  -1,
                  1,
                  {3, 3, 4, 3},
                  {{3, 3}, {4, 3}, {5, 3}},
                  {{3, 3}, {4, 3}, {4.5, 3}}},
        line_case{"initial_without_points_comes_from_the_left",
                  -1,
                  1,
                  {},
                  {{5, 3}, {5, 3}},
                  {{3.5, 3}, {4.5, 3}}},
        line_case{
            "final_without_points_leaves_to_the_right", 2, -1, {}, {{5, 7}}, {{6, 7}, {7, 7}}},
        line_case{"final_ends_at_its_last_point",
                  0,
                  -1,
                  {3.5, 3, 4, 3},
                  {{2, 3}, {3.5, 3}, {4, 3}},
                  {{2.5, 3}, {3.5, 3}, {4, 3}}},
        line_case{"loose_point", -1, -1, {1, 1}, {{1, 1}}, {{1, 1}}},
        line_case{"odd_value_is_no_point", -1, 1, {1}, {{5, 3}, {5, 3}}, {{3.5, 3}, {4.5, 3}}},
        line_case{"nothing_to_draw", -1, -1, {}, {}, {}},
        line_case{"unknown_states_count_as_none", 7, 9, {}, {}, {}}),
    [](const testing::TestParamInfo<line_case>& info) { return String(info.param.what); });

TEST(TransitionLabel, PriorityConditionAndActions) {
  const std::vector<String> actions = {"x", "y"};
  struct {
    const char* what;
    int priority;
    const char* condition;
    std::list<int> actions;
    const char* expected;
  } cases[] = {
      {"plain", 0, "a and b", {}, "a and b"},
      {"default", -1, "c", {}, "<other> c"},
      {"priority_and_actions", 3, "a and b", {0, 1}, "<3> a and b/x,y"},
      {"ten", 10, "", {1}, "<10> /y"},
      // An action that designates no text leaves its comma only; a first one, not even the "/".
      {"unknown_later_action", 0, "a", {0, 5, 1}, "a/x,,y"},
      {"unknown_first_action", 0, "a", {-1, 1}, "a,y"},
  };
  for (const auto& c : cases) {
    const String condition = c.condition;
    const double zero = 0;
    const plx_tpen_transition t(0, 1, 1, nullptr, &zero, &zero, c.priority, &condition, &c.actions);
    EXPECT_EQ(pellox::transition_label(t, actions), c.expected) << c.what;
  }
}

TEST(ComponentBoxes, FourSidesInOnePassEqualTheSidesOneByOne) {
  plx_tpen_fichier c;
  c.def_modele(1);
  c.add_fin_etat(placed(0, 0));
  c.add_fin_etat(placed(4, 0));
  c.add_fin_etat(placed(10, 10, 3));
  c.add_fin_transition(plx_tpen_transition(0, 1, 1, {2, 3}, 2, 3.5));
  c.add_fin_transition(plx_tpen_transition(2, -1, 1, {}, 12, 10));
  c.add_fin_transition(plx_tpen_transition(-1, 2, 1, {}, 10, 7));
  const std::vector<pellox::component_box> boxes = pellox::component_boxes(c);
  ASSERT_EQ(boxes.size(), 2u);
  // Component 0: the states reach -1 .. 5 and -1 .. 1, the transition's point
  // and label (0.5 high) reach y 4 before the margin. Component 1: the state at
  // 10 +- 1.5, the final label at x 12, the initial label at y 7.
  const double expected[2][4] = {{-1, -1, 5, 4.5}, {8, 6.5, 12.5, 12}};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_DOUBLE_EQ(boxes[i].xmin, expected[i][0]) << i;
    EXPECT_DOUBLE_EQ(boxes[i].ymin, expected[i][1]) << i;
    EXPECT_DOUBLE_EQ(boxes[i].xmax, expected[i][2]) << i;
    EXPECT_DOUBLE_EQ(boxes[i].ymax, expected[i][3]) << i;
    EXPECT_EQ(c.SC_xmin()[i], boxes[i].xmin);
    EXPECT_EQ(c.SC_ymin()[i], boxes[i].ymin);
    EXPECT_EQ(c.SC_xmax()[i], boxes[i].xmax);
    EXPECT_EQ(c.SC_ymax()[i], boxes[i].ymax);
  }
}

TEST(ComponentBoxes, ComponentWithoutValidStateKeepsTheStartingValues) {
  // In the basic model the list is only appended to: after a deletion the
  // deleted state's component designates nothing.
  plx_tpen_fichier c;
  c.def_modele(0);
  c.add_fin_etat(placed(1, 1));
  c.add_fin_etat(placed(3, 3));
  c.sup_etat(1);
  const std::vector<pellox::component_box> boxes = pellox::component_boxes(c);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_DOUBLE_EQ(boxes[0].xmin, 0);
  EXPECT_DOUBLE_EQ(boxes[0].xmax, 2);
  EXPECT_DOUBLE_EQ(boxes[1].xmin, 1e12);
  EXPECT_DOUBLE_EQ(boxes[1].xmax, 0);
  EXPECT_TRUE(pellox::component_boxes(plx_tpen_fichier()).empty());
}

} // namespace
