/*
 * Checks the editor's pure decisions without a window: the zoom steps and the factor that scales
 * the sliders, each model's display name, I/O and check menus and added types, the I/O command
 * behind each menu entry, the window title, the names derived for save and export, and the scroll
 * ranges that keep the chart's extent reachable at a given scale, negative coordinates included.
 * Each test feeds values straight to the functions and compares the results with literal
 * expectations.
 */
#include <gtest/gtest.h>

#include "editor/editor_logic.hpp"

namespace {

using namespace pellox;

// At either end a step keeps its index and gives factor 1, so the sliders do not move. Otherwise
// the factor is the new scale over the old one, for example from index 6 to 7 it is 40/30.
TEST(ZoomTest, StepsAndSliderFactorsStopAtTheEnds) {
  EXPECT_EQ(zoom_scales[zoom_start_index], 30);
  const zoom_step top = zoom_in(8);
  EXPECT_EQ(top.index, 8);
  EXPECT_EQ(top.factor, 1.0);
  const zoom_step bottom = zoom_out(0);
  EXPECT_EQ(bottom.index, 0);
  EXPECT_EQ(bottom.factor, 1.0);
  const zoom_step to_five = zoom_out(1);
  EXPECT_EQ(to_five.index, 0);
  EXPECT_DOUBLE_EQ(to_five.factor, 5.0 / 8.0);
  const zoom_step to_forty = zoom_in(6);
  EXPECT_EQ(to_forty.index, 7);
  EXPECT_DOUBLE_EQ(to_forty.factor, 40.0 / 30.0);
}

// One row per model: its number, its display name, the texts of its I/O and Check menus, and the
// types a new chart of that model gets.
struct model_menus {
  int model;
  const char* name;
  const char* io;
  const char* check;
  std::vector<String> types;
};

TEST(MenusTest, EachModelHasItsMenusNameAndTypes) {
  const std::vector<model_menus> table = {
      {-1,
       "No model",
       "  Inputs  |  Outputs ",
       " IO and other signals | Determinism | IO Run | Reachability ",
       {"boolean", "integer", "float", "double", "string"}},
      {0,
       "Basic Automaton",
       "  Inputs  |  Outputs ",
       " IO and other signals | Determinism | Reachability ",
       {"bool"}},
      {1,
       "Parallel Automata",
       "  Inputs  |  Outputs  |  Locals",
       " IO and other signals | Determinism | Reachability ",
       {"bool"}},
      {2,
       "Light Esterel",
       "  Inputs  |  Outputs |  Locals |  Runs  |  Methods |  Constants |  Pres ",
       " IO and other signals | Determinism | IO Run | Reachability ",
       {}},
      {3,
       "SyncCharts",
       "  Inputs  |  Outputs |  Locals |  Runs  |  Functions |  Constants |  Variables |  "
       "Sensors ",
       " IO and other signals | Determinism | IO Run | Reachability ",
       {"boolean", "integer", "float", "double", "string"}},
  };
  // Model -1 has no types to add, so its types are not checked. Any model outside 0 to 3, such as
  // 4, shows "No model".
  for (const model_menus& m : table) {
    SCOPED_TRACE(m.model);
    EXPECT_EQ(model_display_name(m.model), m.name);
    EXPECT_EQ(menu_text(io_menu_entries(m.model)), m.io);
    EXPECT_EQ(menu_text(check_menu_entries(m.model)), m.check);
    if (m.model >= 0) {
      EXPECT_EQ(types_added_for_model(m.model), m.types);
    }
  }
  EXPECT_EQ(model_display_name(4), "No model");
}

// The first argument is the entry and the second the model. Entry 7 is Pres under model 2 and
// Variables under model 3. Entries 0 and 9 lie outside the menu and give none.
TEST(MenusTest, SeventhIoEntryIsPresInLightEsterelElseVariables) {
  EXPECT_EQ(io_command_for_entry(7, 2), io_command_kind::pres);
  EXPECT_EQ(io_command_for_entry(7, 3), io_command_kind::variables);
  EXPECT_EQ(io_command_for_entry(4, 3), io_command_kind::runs);
  EXPECT_EQ(io_command_for_entry(8, 3), io_command_kind::sensors);
  EXPECT_EQ(io_command_for_entry(9, 3), io_command_kind::none);
  EXPECT_EQ(io_command_for_entry(0, 3), io_command_kind::none);
}

// Only the file's base name is shown, after a separator, and an unsaved chart adds " *" at the
// end.
TEST(TitleTest, FileNameAndUnsavedMark) {
  EXPECT_EQ(editor_title("", false), "pellox");
  EXPECT_EQ(editor_title("", true), "pellox *");
  EXPECT_EQ(editor_title("/tmp/x/lift.plx", false), "pellox \xE2\x80\x94 lift.plx");
  EXPECT_EQ(editor_title("lift.plx", true), "pellox \xE2\x80\x94 lift.plx *");
}

// The chosen name keeps its own extension only when it is the one wanted; otherwise the wanted
// extension is appended. "a.le" becomes "a.le.plx", and a bare "plx" becomes "plx.plx".
TEST(FileNamesTest, SaveAndExportNames) {
  struct row {
    const char* chosen;
    const char* plx;
    const char* le;
    const char* fig;
  };
  const std::vector<row> rows = {
      {"a.plx", "a.plx", "a.le", "a.fig"},
      {"a", "a.plx", "a.le", "a.fig"},
      {"a.le", "a.le.plx", "a.le", "a.le.fig"},
      {"a.fig", "a.fig.plx", "a.fig.le", "a.fig"},
      {"a.txt", "a.txt.plx", "a.txt.le", "a.txt.fig"},
      {"plx", "plx.plx", "plx.le", "plx.fig"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.chosen);
    EXPECT_EQ(plx_file_name(r.chosen), r.plx);
    EXPECT_EQ(le_file_name(r.chosen), r.le);
    EXPECT_EQ(fig_file_name(r.chosen), r.fig);
  }
  EXPECT_EQ(module_for_save("chart.plx"), "chart");
  EXPECT_EQ(module_for_save("m"), "m");
}

// As the cases show, the range is the extent times the scale less the view size, never below the
// last argument and capped at 1000000000. For example, 1000 × 50 − 950 = 49050, and 10 × 30 gives
// the floor of 10000.
TEST(ScrollRangeTest, CoversTheChartAtTheScale) {
  EXPECT_EQ(scroll_range(10, 30, 950, 10000), 10000);
  EXPECT_EQ(scroll_range(1000, 50, 950, 10000), 50000 - 950);
  EXPECT_EQ(scroll_range(1e300, 50, 950, 10000), 1000000000);
}

// An empty chart reaches nothing. A state at x 20 with diameter 1 reaches 20 + 0.5 + 3 on the
// right but only 5 + 0.5 at the bottom. Positive coordinates never pull the left or the top below
// 0.
TEST(ExtentTest, StatesPointsAndLabelsCount) {
  plx_tpen_fichier chart;
  EXPECT_EQ(extent_of(chart).right, 0);
  plx_tpen_etat state;
  state.change_ma_posx(20);
  state.change_ma_posy(5);
  state.change_mon_diametre(1);
  chart.add_fin_etat(state);
  EXPECT_DOUBLE_EQ(extent_of(chart).right, 20 + 0.5 + 3);
  EXPECT_DOUBLE_EQ(extent_of(chart).bottom, 5.5);
  EXPECT_EQ(extent_of(chart).left, 0);
  EXPECT_EQ(extent_of(chart).top, 0);
}

// A chart read from a file may lie left of or above the origin: the sliders reach
// its states, points and labels there.
TEST(ExtentTest, NegativeCoordinatesWidenTheScrollRangeBelowZero) {
  plx_tpen_fichier chart;
  plx_tpen_etat state;
  state.change_ma_posx(-3);
  state.change_ma_posy(-4);
  state.change_mon_diametre(1);
  chart.add_fin_etat(state);
  chart.add_fin_transition(
      plx_tpen_transition(0, 0, plx_tpen_transition::kind_strong, {-6, 2, 1, -7}, -2, 1));
  // Left and top come from the transition's points, which reach further than the state's -3.5 and
  // -4.5.
  const chart_extent extent = extent_of(chart);
  EXPECT_DOUBLE_EQ(extent.left, -6);
  EXPECT_DOUBLE_EQ(extent.top, -7);
  // The start is the coordinate times the scale, for example -6 × 30 = -180, capped at
  // -1000000000. At 0 the start stays 0.
  EXPECT_EQ(scroll_start(extent.left, 30), -180);
  EXPECT_EQ(scroll_start(extent.top, 30), -210);
  EXPECT_EQ(scroll_start(0, 30), 0);
  EXPECT_EQ(scroll_start(-1e300, 30), -1000000000);
}

} // namespace
