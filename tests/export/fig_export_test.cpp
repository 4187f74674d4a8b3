// The xfig exporter: exact FIG lines of states and transitions, the degenerate
// transitions, and what fig2dev makes of the files. The geometry of the line
// ends is the model's (tests/model/geometry_test.cpp).
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "chart_fixtures.hpp"
#include "export/fig_export.hpp"

namespace {

using namespace export_test;
using T = plx_tpen_transition;

// Fixed leading fields of the FIG records the exporter writes: a state's circle, a centred and a
// left-aligned text, a transition's poly-line, its forward arrow line and the indent of its point
// line. Tests append coordinates, texts and the closing \001 to them.
const String circle = " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 ";
const String centred = "4 1 0 50 -1 0 24 0.0000 4 135 780 ";
const String left = "4 0 0 50 -1 0 24 0.0000 4 135 780 ";
const String poly = "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 ";
const String arrow = "        1 1 1.00 120.00 240.00";
const String points = "         ";

// Writes the chart with put_xfig, checks that fig2dev reads the file and that
// the SVG shows exactly the chart's texts; returns the FIG text.
String export_fig(const plx_tpen_fichier& chart, const String& module = "M") {
  // The temporary folder only has to last until the file is read back before returning.
  temp_dir dir;
  const String file = dir / "chart.fig";
  String why;
  EXPECT_TRUE(chart.put_xfig(file, module, &why)) << why;
  if (chart.nbr_etats() == 0) {
    // fig2dev refuses a drawing without objects ("No objects in Fig file");
    // such a file is only the header, checked by the caller.
    return read_file(file);
  }

  // The texts a reader of the drawing must see, in file order: each state's
  // name, run module and actions, then each drawn transition's label.
  std::vector<String> expected;
  // States and transitions refer to actions by index into this table.
  const auto& actions = chart.ma_table_actions();
  for (const plx_tpen_etat& s : chart.ma_table_etats()) {
    expected.push_back(s.mon_nom());
    // A run index of 0 or more means the state runs a declared program, shown under that program's
    // nom_module.
    if (s.mon_ident_run() >= 0) {
      expected.push_back(chart.ma_table_progs_externes()[s.mon_ident_run()].nom_module());
    }
    for (int a : s.mes_actions()) {
      expected.push_back(actions[a]);
    }
  }
  for (const plx_tpen_transition& t : chart.ma_table_transitions()) {
    // A transition with neither end state nor points produces no FIG lines, so no label is
    // expected for it, as in the "nothing_to_draw" case below.
    if (t.mon_ident_etat_amont() < 0 && t.mon_ident_etat_aval() < 0 && t.nbr_points() == 0) {
      continue;
    }
    String label;
    // Priority -1 gives the prefix "<other> ", another non-zero priority "<n> ", and 0 none;
    // actions follow the condition after "/", joined by ",". For example priority 2, condition "A"
    // and actions x, y give "<2> A/x,y".
    if (t.ma_priorite() == -1) {
      label = "<other> ";
    } else if (t.ma_priorite() != 0) {
      label = "<" + std::to_string(t.ma_priorite()) + "> ";
    }
    label += t.ma_receptivite();
    String sep = "/";
    for (int a : t.mes_actions()) {
      label += sep + actions[a];
      sep = ",";
    }
    expected.push_back(label);
  }
  // fig2dev_texts also fails the test when fig2dev exits with a non-zero status.
  EXPECT_EQ(fig2dev_texts(file), expected);
  return read_file(file);
}

// Splits on line feeds; a final line feed adds no empty entry, and a last line without one is
// kept, which is how the open label line of a transition is compared.
std::vector<String> lines_of(const String& text) {
  std::vector<String> lines;
  std::istringstream in(text);
  for (String line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Writes the FIG objects of one state on their own, with no file header.
String state_objects(const plx_tpen_etat& state, const std::vector<plx_declaration_progs>& runs,
                     const std::vector<String>& actions) {
  std::ostringstream out;
  state.put_xfig(out, runs, actions);
  return out.str();
}

// The chart covers a plain transition, a weak initial one, a final one, a loop back with priority
// 2, actions and a point, an "other" initial one with a point, a final one through two points, and
// one with neither end nor points, which is not drawn. The module name is never written into the
// FIG file.
TEST(FigFile, SmallChartMatchesTheGoldenFile) {
  declarations d;
  d.actions = {"ring", "x", "y"};
  const plx_tpen_fichier chart =
      make_chart(d, {{"Idle", 2, 3}, {"Done", 5, 3, true, -1, "", {0}}},
                 {{0, 1, T::kind_strong, 0, "a", 3.5, 2.5},
                  {-1, 0, T::kind_weak, 0, "", 1, 2},
                  {1, -1, T::kind_strong, 0, "stop", 6.5, 3},
                  {1, 0, T::kind_strong, 2, "A", 3, 4.5, {1, 2}, {3.5, 4.5}},
                  {-1, 0, T::kind_strong, -1, "", 0.5, 1, {}, {1, 1.5}},
                  {0, -1, T::kind_strong, 0, "", 3, 5.5, {}, {2, 4.5, 3, 5.5}},
                  {-1, -1, T::kind_strong, 0, "lost", 9, 9}});
  const String text = export_fig(chart, "NotWritten");
  EXPECT_EQ(text, read_file(String(PELLOX_TEST_DATA) + "/export/data/idle_done.fig"));
  EXPECT_EQ(text.find("NotWritten"), String::npos);
}

// A state of diameter 1 at (2, 3): the centre becomes 2000 3000 at 1000 units per chart unit, both
// radii 500, the end point X + R = 2500, and the name sits at Y - R - 80 = 2420. A final state
// adds an inner circle of radius 400.
TEST(FigState, CircleAndNameLines) {
  const String name = "Idle";
  plx_tpen_etat idle(1, &name, 2, 3, {}, nullptr);
  EXPECT_EQ(state_objects(idle, {}, {}),
            circle + "2000 3000 500 500 2000 3000 2500 3000\n" + centred + "2000 2420 Idle\\001\n");
  idle.final();
  EXPECT_EQ(state_objects(idle, {}, {}), circle + "2000 3000 500 500 2000 3000 2500 3000\n" +
                                             circle + "2000 3000 400 400 2000 3000 2500 3000\n" +
                                             centred + "2000 2420 Idle\\001\n");
}

TEST(FigState, CoordinatesAreTruncatedNotRounded) {
  const String name = "s";
  // The Y of -0.0005 is -0.5 units, which truncates to 0 for the centre.
  plx_tpen_etat s(1, &name, 2.0009, -0.0005, {}, nullptr);
  s.change_mon_diametre(1.0019);
  // R = 500.95: 500 for the radii, X + R = 2501.85 gives 2501, Y - R - 80 gives -581.
  EXPECT_EQ(state_objects(s, {}, {}),
            circle + "2000 0 500 500 2000 0 2501 0\n" + centred + "2000 -581 s\\001\n");
}

// The unnamed state still gets an empty name text; the run's module name is centred at Y + 100 =
// 1100, and the actions are left-aligned at X + R + 400 = 1900, 300 units apart, in the state's id
// order 2, 0, 1 rather than declaration order. The renaming "X\\inc" does not appear.
TEST(FigState, UnnamedStateRunAndActions) {
  const std::vector<plx_declaration_progs> runs = {
      plx_declaration_progs("lib", "counter", "counter", {}, {}, {})};
  const std::vector<String> actions = {"emit A", "emit B", "emit C"};
  const std::list<int> ids = {2, 0, 1};
  const String name;
  const plx_tpen_etat s(1, &name, 1, 1, plx_run_instance(0, "X\\inc"), &ids);
  EXPECT_EQ(state_objects(s, runs, actions),
            circle + "1000 1000 500 500 1000 1000 1500 1000\n" + centred + "1000 420 \\001\n" +
                centred + "1000 1100 counter\\001\n" + left + "1900 1100 emit C\\001\n" + left +
                "1900 1400 emit A\\001\n" + left + "1900 1700 emit B\\001\n");
}

// A labelled transition row and the FIG lines it must produce, all printed on the states built in
// the test.
struct transition_case {
  const char* what;
  transition_row t;
  std::vector<String> lines; // without the container's final newline
};

class FigTransition : public testing::TestWithParam<transition_case> {};

// States: 0 at (2, 3), 1 at (5, 3), both of diameter 1.
TEST_P(FigTransition, Lines) {
  const transition_case& c = GetParam();
  const String a = "A", b = "B";
  const std::vector<plx_tpen_etat> states = {plx_tpen_etat(1, &a, 2, 3, {}, nullptr),
                                             plx_tpen_etat(1, &b, 5, 3, {}, nullptr)};
  const std::vector<String> actions = {"x", "y"};
  // The transition keeps pointers to the row's points, label position, condition and actions, so
  // the parameter must outlive it.
  const plx_tpen_transition t(c.t.source, c.t.target, c.t.kind, &c.t.points, &c.t.label_x,
                              &c.t.label_y, c.t.priority, &c.t.condition, &c.t.actions);
  std::ostringstream out;
  t.put_xfig(out, states, actions);
  EXPECT_EQ(lines_of(out.str()), c.lines);
  // The label line is left open: the file's newline ends it.
  if (!c.lines.empty()) {
    EXPECT_NE(out.str().back(), '\n');
  }
}

// Each chart unit is 1000 FIG units and a label is written 500 units below its position: label
// (3.5, 2.5) gives "3500 3000", label (0, 0) gives "0 500". Without points an initial line starts
// one unit before its target's edge (3500 to 4500) and a final one runs one unit past its source's
// edge (5500 to 6500). In "vertical_snap" the start on state 0 takes the point's x, 2015, at the
// circle's bottom, 3500.
INSTANTIATE_TEST_SUITE_P(
    Cases, FigTransition,
    testing::Values(
        transition_case{
            "horizontal",
            {0, 1, 1, 0, "a", 3.5, 2.5},
            {poly + "2", arrow, points + "2500 3000 4500 3000 ", left + "3500 3000 a\\001"}},
        transition_case{
            "label_with_priority_and_actions",
            {0, 1, 1, 2, "A", 0, 0, {0, 1}},
            {poly + "2", arrow, points + "2500 3000 4500 3000 ", left + "0 500 <2> A/x,y\\001"}},
        transition_case{
            "other",
            {1, 0, 1, -1, "c", 0, 0},
            {poly + "2", arrow, points + "4500 3000 2500 3000 ", left + "0 500 <other> c\\001"}},
        transition_case{
            "vertical_snap",
            {0, 1, 1, 0, "", 0, 0, {}, {2.015625, 6}},
            {poly + "3", arrow, points + "2015 3500 2015 6000 4647 3354 ", left + "0 500 \\001"}},
        transition_case{
            "final_with_two_points",
            {0, -1, 1, 0, "", 0, 0, {}, {3.5, 3, 4, 3}},
            {poly + "3", arrow, points + "2500 3000 3500 3000 4000 3000 ", left + "0 500 \\001"}},
        transition_case{
            "initial_with_points",
            {-1, 1, 1, 0, "", 0, 0, {}, {3, 3, 4, 3}},
            {poly + "3", arrow, points + "3000 3000 4000 3000 4500 3000 ", left + "0 500 \\001"}},
        transition_case{"initial_without_points",
                        {-1, 1, 0, 0, "", 0, 0},
                        {poly + "2", arrow, points + "3500 3000 4500 3000 ", left + "0 500 \\001"}},
        transition_case{"final_without_points",
                        {1, -1, 0, 0, "", 0, 0},
                        {poly + "2", arrow, points + "5500 3000 6500 3000 ", left + "0 500 \\001"}},
        transition_case{"nothing_to_draw", {-1, -1, 1, 0, "c", 0, 0}, {}},
        transition_case{"single_loose_point",
                        {-1, -1, 1, 0, "c", 0, 0, {}, {1, 1}},
                        {poly + "1", arrow, points + "1000 1000 ", left + "0 500 c\\001"}}),
    [](const testing::TestParamInfo<transition_case>& info) { return String(info.param.what); });

TEST(FigNumbers, TruncationTowardZeroAndClamping) {
  EXPECT_EQ(pellox::fig_units(2.0009), 2000);
  EXPECT_EQ(pellox::fig_units(-0.0005), 0);
  EXPECT_EQ(pellox::fig_units(-1.9999), -1999);
  EXPECT_EQ(pellox::fig_units(1e7), INT_MAX);
  EXPECT_EQ(pellox::fig_units(-1e7), INT_MIN);
  EXPECT_EQ(pellox::fig_units(std::numeric_limits<double>::infinity()), INT_MAX);
  EXPECT_EQ(pellox::fig_units(std::nan("")), 0);
  EXPECT_EQ(pellox::fig_truncate(2147483647.9), INT_MAX);
  EXPECT_EQ(pellox::fig_truncate(-2147483648.9), INT_MIN);
}

TEST(FigText, EscapesBackslashesAndControlBytes) {
  // XML specials pass unchanged; escaping them is left to fig2dev's SVG output.
  EXPECT_EQ(pellox::fig_text("plain <&> text"), "plain <&> text");
  EXPECT_EQ(pellox::fig_text("a\\b"), "a\\\\b");
  // Backslashes are doubled, and control bytes become three-digit octal escapes: a line feed gives
  // \012 and a tab \011. Bytes from 0x7F upwards, such as Latin-1 letters, are kept as they are.
  EXPECT_EQ(pellox::fig_text("two\nlines\tand\r\x1F"), "two\\012lines\\011and\\015\\037");
  EXPECT_EQ(pellox::fig_text("\xE9t\xE9 \xFF\x7F"), "\xE9t\xE9 \xFF\x7F");
  // The bytes that would end or cut the FIG string are left out.
  EXPECT_EQ(pellox::fig_text(String("a\001b\0c", 5)), "abc");
}

TEST(FigFile, TextsSurviveFig2dev) {
  // Names, run modules, actions and labels with backslashes, line feeds, tabs,
  // XML specials and Latin-1 letters are rendered exactly.
  declarations d;
  d.runs = {plx_declaration_progs("lib", "count\\er", "count\\er", {}, {}, {})};
  d.actions = {"emit A\\B", "x <= 1 & y", "emit \xE9t\xE9"};
  const plx_tpen_fichier chart =
      make_chart(d,
                 {{"two\nlines", 1, 1, false, 0, "", {0, 1}},
                  {"back\\slash\\\\", 4, 1, true, -1, "", {2}},
                  {"", 1, 4},
                  {"tab\there \"q\" 'a'", 4, 4}},
                 {{-1, 0, T::kind_weak, 0, "", 0, 0},
                  {0, 1, T::kind_strong, 3, "a\\b and\nc", 2, 0.5, {0, 2}},
                  {1, -1, T::kind_strong, -1, "<x>", 5, 1},
                  {2, 3, T::kind_weak, 0, "\xE7\xE0 & \\012", 2, 4},
                  // Odd lines fig2dev must read too: a loose point, a loop without points.
                  {-1, -1, T::kind_weak, 0, "loose", 6, 6, {}, {6, 6}},
                  {3, 3, T::kind_weak, 0, "loop", 4, 5}});
  const String text = export_fig(chart);
  // In the file a line feed in a name is \012 and each backslash is doubled, while the SVG check
  // inside export_fig sees the original text.
  EXPECT_NE(text.find(centred + "1000 420 two\\012lines\\001\n"), String::npos) << text;
  EXPECT_NE(text.find(centred + "4000 420 back\\\\slash\\\\\\\\\\001\n"), String::npos) << text;
}

TEST(FigFile, LoosePointKeepsItsArrowAndFig2devReadsIt) {
  // A transition from no state to no state over one point is a poly-line of one
  // point, arrow included; fig2dev converts the file to PDF and EPS.
  declarations d;
  const plx_tpen_fichier chart =
      make_chart(d, {{"A", 2, 3}}, {{-1, -1, T::kind_weak, 0, "c", 0, 0, {}, {1, 1}}});
  temp_dir dir;
  const String file = dir / "loose.fig";
  String why;
  ASSERT_TRUE(chart.put_xfig(file, "M", &why)) << why;
  const String text = read_file(file);
  EXPECT_NE(text.find(poly + "1\n" + arrow + "\n" + points + "1000 1000 \n"), String::npos) << text;
  // Each conversion must exit with status 0 and produce a non-empty file.
  for (const char* language : {"pdf", "eps"}) {
    const String output = dir / ("loose." + String(language));
    const String command = "fig2dev -L " + String(language) + " '" + file + "' '" + output +
                           "' > '" + output + ".log' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << language << ": " << read_file(output + ".log");
    EXPECT_GT(read_file(output).size(), 0u) << language;
  }
}

// export_fig returns before running fig2dev, so only the exact header is compared.
TEST(FigFile, ChartWithoutStatesIsOnlyTheHeader) {
  const plx_tpen_fichier chart;
  EXPECT_EQ(export_fig(chart),
            "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n");
}

} // namespace
