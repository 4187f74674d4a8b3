// The LE exporter: whole files against golden files, the texts of each record,
// the warnings, and the sub-modules of a chart made of several automata.
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "export/le_export.hpp"
#include "export_support.hpp"
#include "stream_recorder.hpp"
#include "test_chart.hpp"

namespace {

using namespace export_test;
using namespace test_chart;

// The warning of a chart exported as a single automaton without any initial transition; the file
// is still written.
const String no_initial =
    "WARNING: No initial transition found!\n\nle code generation will be incomplete ...";
// The one warning of a chart of several automata, naming those without an
// initial transition.
String no_initial_components(const std::vector<String>& automata) {
  String text = "WARNING: No initial transition found about one of automata at least!\n"
                "Without an initial transition:\n";
  for (const String& automaton : automata) {
    text += "  " + automaton + "\n";
  }
  return text + "\nle code generation will be incomplete ...";
}
// The suspend and abnormal-kind warnings, double space included, as the transition exporter sends
// them.
const String suspend_warning = "Warning in  plx_tpen_transition::put_le(): a suspend transition "
                               "is not exportable in le format ...";
const String abnormal_warning =
    "Warning in  plx_tpen_transition::put_le(): found abnormal transition ...";

// Golden files are read from the test data folder, under export/data.
String golden(const String& name) {
  return read_file(String(PELLOX_TEST_DATA) + "/export/data/" + name);
}

// Exports the chart and returns the file's text; the export must succeed.
String export_le(const plx_tpen_fichier& chart, warning_log& warnings, const String& module = "M") {
  temp_dir dir;
  const String file = dir / "chart.le";
  String why;
  // Warnings go into the caller's log, so tests inspect them after the call; the file is read
  // before the temporary folder goes away.
  EXPECT_TRUE(chart.put_le(file, module, warnings.sink(), &why)) << why;
  return read_file(file);
}

// The two-state chart: inputs A and B, output O, an initial transition into
// Idle and a transition Idle -> Busy.
plx_tpen_fichier two_states() {
  declarations d;
  d.inputs = {sig("A"), sig("B", "integer")};
  d.outputs = {sig("O")};
  d.actions = {"O"};
  // Busy is final; the transition Idle -> Busy is strong, has priority 1, condition "A" and action
  // 0, "O".
  return make_chart(d, {{"Idle", 1, 1}, {"Busy", 3, 1, true}},
                    {{-1, 0, plx_tpen_transition::kind_weak, 0, "", 0.5, 0.5},
                     {0, 1, plx_tpen_transition::kind_strong, 1, "A", 2, 0.5, {0}}});
}

// The chart has an initial transition, so no warning is expected.
TEST(LeFile, TwoStateChartMatchesTheGoldenFile) {
  warning_log warnings;
  EXPECT_EQ(export_le(two_states(), warnings), golden("two_states.le"));
  EXPECT_TRUE(warnings.texts.empty());
}

// Two automata: Off/On (running the counter, whose input is renamed to the local
// Tick) and Quiet/Loud (without an initial transition); their transitions are
// interleaved in the table; inputs are declared out of name order; one pre
// follows an output, the other an input.
plx_tpen_fichier pump() {
  declarations d;
  d.module = "Pump";
  d.inputs = {sig("Stop"), sig("Start"), sig("Level", "integer")};
  d.outputs = {sig("Motor"), sig("Alarm"), sig("Count", "integer")};
  d.locals = {sig("Tick")};
  d.pres = {plx_declaration_pres("pCount", "Count", "0"), plx_declaration_pres("pLevel", "Level")};
  // The program declares input inc and output val; state On renames inc to the local Tick through
  // "Tick\\inc".
  d.runs = {plx_declaration_progs("lib", "counter", "counter", {sig("inc")}, {},
                                  {sig("val", "integer")})};
  d.constants = {plx_declaration_constants("integer", "MAX", {{0, "9"}})};
  d.actions = {"emit Motor", "emit Alarm; emit Tick", "emit Count(1)"};
  using T = plx_tpen_transition;
  return make_chart(d,
                    {{"Off", 1, 1},
                     {"On", 3, 1, false, 0, "Tick\\inc", {0}},
                     {"Quiet", 5, 3},
                     {"Loud", 7, 3, true}},
                    {{-1, 0, T::kind_weak, 0, "", 0, 1},
                     {2, 3, T::kind_strong, 1, "Tick", 5, 3, {2}},
                     {0, 1, T::kind_strong, 1, "Start and not Stop", 2, 0.5, {0}},
                     {1, 0, T::kind_weak, 2, "Level>3", 2, 1.5, {1}},
                     {1, 0, T::kind_strong, -1, "", 2, 2},
                     {3, -1, T::kind_weak, 0, "Stop", 7, 3}});
}

// mes_composantes groups the states into automata by their transitions: {0, 1} and {2, 3},
// whatever the order of the transition table. Each automaton becomes a sub-module named after the
// module with "_run" and its index, and the warning names each one lacking an initial transition
// together with its first state.
TEST(LeFile, TwoAutomataGiveSubModulesWithSortedInterfaces) {
  const plx_tpen_fichier chart = pump();
  ASSERT_EQ(chart.mes_composantes(), (std::vector<std::vector<int>>{{0, 1}, {2, 3}}));
  warning_log warnings;
  EXPECT_EQ(export_le(chart, warnings, "Pump"), golden("pump_two_components.le"));
  // Only the second automaton lacks an initial transition.
  EXPECT_EQ(warnings.texts,
            std::vector<String>{no_initial_components({"Pump_run1 (first state \"Quiet\")"})});
}

TEST(LeFile, EveryAutomatonWithoutInitialTransitionIsReported) {
  declarations d;
  const plx_tpen_fichier chart = make_chart(d, {{"a", 0, 0}, {"b", 1, 0}, {"c", 0, 2}, {"d", 1, 2}},
                                            {{0, 1, 1, 0, "", 0, 0}, {2, 3, 1, 0, "", 0, 2}});
  warning_log warnings;
  const String text = export_le(chart, warnings);
  // The main module runs the sub-modules in parallel, joined by "||", and each follows as its own
  // module.
  EXPECT_NE(text.find("run M_run0\n||\nrun M_run1\nend\n\nmodule M_run0 : \n"), String::npos)
      << text;
  EXPECT_NE(text.find("\nmodule M_run1 : \n"), String::npos) << text;
  // One warning, however many automata lack one.
  EXPECT_EQ(warnings.texts, (std::vector<String>{no_initial_components(
                                {"M_run0 (first state \"a\")", "M_run1 (first state \"c\")"})}));
}

TEST(LeFile, OneAutomatonWithoutInitialTransitionIsStillWrittenWhole) {
  declarations d;
  const plx_tpen_fichier chart = make_chart(d, {{"a", 0, 0}, {"b", 1, 0}}, {{0, 1, 1, 0, "x"}});
  warning_log warnings;
  // A single automaton is written straight inside module M, with no sub-modules, and gets the
  // plain warning rather than the list of automata. State positions print as "0.0" and "1.0",
  // while the label position prints as "<0,0>".
  const String text = export_le(chart, warnings);
  EXPECT_EQ(text, "module M : \nautomaton\nstate: a geometry: <0.0,0.0> 1.0; \n"
                  "state: b geometry: <1.0,0.0> 1.0; \n\ntransition:\n"
                  "a  [x] strong-> b geometry: <0,0>; \nend\n\n");
  EXPECT_EQ(warnings.texts, std::vector<String>{no_initial});
}

TEST(LeFile, ChartWithoutComponentsIsOneAutomatonOfEveryState) {
  // A Basic Automaton read from a file has no component list: one automaton,
  // even though its two states are not connected.
  declarations d;
  d.model = plx_tpen_fichier::model_basic;
  const plx_tpen_fichier chart =
      make_chart(d, {{"a", 0, 0}, {"b", 4, 0}}, {{-1, 0, 0, 0, ""}, {-1, 1, 0, 0, ""}});
  ASSERT_TRUE(chart.mes_composantes().empty());
  warning_log warnings;
  const String text = export_le(chart, warnings);
  // No "run " means the states were not split into sub-modules.
  EXPECT_EQ(text.find("run "), String::npos) << text;
  EXPECT_NE(text.find("automaton\nstate: a geometry: <0.0,0.0> 1.0; \n"
                      "state: b geometry: <4.0,0.0> 1.0; \n"),
            String::npos)
      << text;
  EXPECT_TRUE(warnings.texts.empty());
}

TEST(LeFile, WarningsGoToTheStandardErrorStreamByDefault) {
  declarations d;
  const plx_tpen_fichier chart = make_chart(d, {{"a", 0, 0}}, {});
  temp_dir dir;
  const test_streams::stream_recorder err(std::cerr);
  // Without a sink or reason pointer the warnings go to std::cerr, each followed by a line feed;
  // the recorder captures that stream for the test's duration.
  EXPECT_TRUE(chart.put_le(dir / "a.le", "M"));
  EXPECT_EQ(err.text(), no_initial + "\n");
}

// Declarations for the data block, the exact start of the file they must produce, and the warnings
// expected.
struct data_block_case {
  const char* what;
  std::list<String> types;
  std::list<plx_declaration_functions> functions;
  std::list<plx_declaration_constants> constants;
  String expected_start;
  std::vector<String> warnings;
};

class LeDataBlock : public testing::TestWithParam<data_block_case> {};

TEST_P(LeDataBlock, StartOfTheFile) {
  const data_block_case& c = GetParam();
  declarations d;
  d.types = c.types;
  d.functions = c.functions;
  d.constants = c.constants;
  const plx_tpen_fichier chart = make_chart(d, {{"s", 0, 0}}, {{-1, 0, 0, 0, ""}});
  warning_log warnings;
  const String text = export_le(chart, warnings);
  // Only the file's start is compared: the data block, when present, comes before the module line.
  EXPECT_EQ(text.substr(0, c.expected_start.size()), c.expected_start) << text;
  EXPECT_EQ(warnings.texts, c.warnings);
}

// Constant values are keyed by index: the "all" case shows 0 to 5 as default, c, vhdl, nusmv,
// lustre and esterel, written in that order whatever the declaration order. A lone index-0 value
// is written ":= " instead of ":default= ". A constant with an empty type or name is written as a
// bare ";" and also sends a warning.
INSTANTIATE_TEST_SUITE_P(
    Forms, LeDataBlock,
    testing::Values(
        data_block_case{"none", {}, {}, {}, "module M : \nautomaton\n", {}},
        data_block_case{
            "one_type", {"t"}, {}, {}, "data:\nType: t;\nend data\n\nmodule M : \n", {}},
        data_block_case{"two_types",
                        {"speed", "colour"},
                        {},
                        {},
                        "data:\nType: speed, colour;\nend data\n\n",
                        {}},
        data_block_case{"two_methods",
                        {},
                        {plx_declaration_functions("r1", "f1", {"a", "b"}),
                         plx_declaration_functions("r2", "f2", {})},
                        {},
                        "data:\nMethod:\n  r1 f1(a,b); \n  r2 f2();\nend data\n\nmodule M : \n",
                        {}},
        data_block_case{
            "constants",
            {},
            {},
            {plx_declaration_constants("integer", "N", {{0, "10"}}),
             plx_declaration_constants("integer", "K", {{0, "1"}, {1, "1U"}}),
             plx_declaration_constants("float", "PI", {{5, "3.14"}, {2, "pi"}}),
             plx_declaration_constants(
                 "t", "ALL", {{0, "d"}, {1, "c"}, {2, "v"}, {3, "n"}, {4, "l"}, {5, "e"}})},
            "data:\nConstant:\n  integer N := \"10\";\n"
            "  integer K :default= \"1\" :c= \"1U\";\n"
            "  float PI :vhdl= \"pi\" :esterel= \"3.14\";\n"
            "  t ALL :default= \"d\" :c= \"c\" :vhdl= \"v\" :nusmv= \"n\" "
            ":lustre= \"l\" :esterel= \"e\";\nend data\n\n",
            {}},
        data_block_case{"constant_errors",
                        {},
                        {},
                        {plx_declaration_constants("integer", ""),
                         plx_declaration_constants("", "N", {{0, "1"}})},
                        "data:\nConstant:\n  ;\n  ;\nend data\n\n",
                        {"internal definition constant error: \"integer\",\"\"",
                         "internal definition constant error: \"\",\"N\""}},
        data_block_case{"all_three_in_order",
                        {"t"},
                        {plx_declaration_functions("t", "f", {"t"})},
                        {plx_declaration_constants("t", "C", {{0, "0"}})},
                        "data:\nType: t;\nMethod:\n  t f(t);\nConstant:\n  t C := \"0\";\n"
                        "end data\n\nmodule M : \n",
                        {}}),
    [](const testing::TestParamInfo<data_block_case>& info) { return String(info.param.what); });

// A chart without states still writes the module's interface sections in the order Input, Output,
// Local, Pre, Run; entries are separated by ",\n" and the list ends with "\n;". A signal with an
// empty type prints as "P: ", and a pre with a value adds " $ 0". The empty automaton still gets
// the no-initial warning.
TEST(LeFile, InterfaceSectionsOfTheModule) {
  declarations d;
  d.inputs = {sig("I")};
  d.outputs = {sig("O", "integer"), sig("P", "")};
  d.locals = {sig("L1"), sig("L2", "bool")};
  d.pres = {plx_declaration_pres("pO", "O", "0"), plx_declaration_pres("pP", "P")};
  d.runs = {plx_declaration_progs("lib", "counter", "counter", {}, {}, {}),
            plx_declaration_progs(".", "lift", "lift_ctl", {}, {}, {})};
  const plx_tpen_fichier chart = make_chart(d, {}, {});
  warning_log warnings;
  EXPECT_EQ(export_le(chart, warnings),
            "module M : \n"
            "Input:\nI\n;\n"
            "Output:\nO: integer,\nP: \n;\n"
            "Local: \nL1,\nL2: bool\n;\n\n"
            "Pre: \npO : O $ 0,\npP : P\n;\n\n"
            "Run:\n\"lib\": counter: counter;\n\".\": lift: lift_ctl\n;\n"
            "automaton\n\ntransition:\nend\n\n");
  EXPECT_EQ(warnings.texts, std::vector<String>{no_initial});
}

TEST(LeFile, SubModuleInterfaceFollowsWholeWordsRunsAndPres) {
  // The run's output val has the same name as a local but another type: both
  // are listed. The input Go occurs inside "Gone" only, which is not a whole
  // word. The run's input a is renamed Gx, its output done Res.
  declarations d;
  d.inputs = {sig("Go"), sig("Gone2"), sig("unused")};
  d.outputs = {sig("Out")};
  d.locals = {sig("val")};
  d.pres = {plx_declaration_pres("pOut", "Out")};
  d.runs = {plx_declaration_progs("sub", "worker", "worker", {sig("a"), sig("b", "integer")}, {},
                                  {sig("val", "integer"), sig("done")})};
  d.actions = {"emit Out", "emit val"};
  const plx_tpen_fichier chart =
      make_chart(d, {{"x", 0, 0, false, 0, "Gx\\a,Res\\done", {1}}, {"y", 1, 0}, {"z", 5, 5}},
                 {{-1, 0, 0, 0, ""}, {0, 1, 1, 0, "Gone and Gone2", 0, 0, {0}}, {-1, 2, 0, 0, ""}});
  warning_log warnings;
  const String text = export_le(chart, warnings);
  // The sub-module lists only signals found as whole words in its conditions, actions and run,
  // sorted byte-wise so capitals come first: Gone2, Gx, b, pOut. Renamed run signals appear under
  // their new names, unrenamed ones keep theirs, pres are listed as inputs, and "unused" and "Go"
  // are absent.
  EXPECT_NE(text.find("module M_run0 : \nInput:\nGone2,\nGx,\nb: integer,\npOut;\n\n"
                      "Output:\nOut,\nRes,\nval: integer,\nval;\n\nRun:\n"),
            String::npos)
      << text;
  // The lone state z has a transition, so it declares the pres; a component
  // without any transition would declare nothing.
  EXPECT_NE(text.find("module M_run1 : \nInput:\npOut;\n\nRun:\n"), String::npos) << text;
  EXPECT_TRUE(warnings.texts.empty());
}

TEST(LeFile, UnnamedStatesUseTheirGeneratedNames) {
  declarations d;
  const plx_tpen_fichier chart =
      make_chart(d, {{"", 0, 0}, {"named", 1, 0}}, {{-1, 0, 0, 0, ""}, {0, 1, 1, 0, "c"}});
  // The unnamed state gets a 16-character name from un_nom, used wherever the LE file names that
  // state.
  const String generated = chart.ma_table_etats()[0].un_nom();
  ASSERT_EQ(generated.size(), 16u);
  warning_log warnings;
  const String text = export_le(chart, warnings);
  EXPECT_NE(text.find("state: " + generated + " geometry"), String::npos) << text;
  EXPECT_NE(text.find("initial->  [] weak-> " + generated + " geometry"), String::npos) << text;
  EXPECT_NE(text.find("\n" + generated + "  [c] strong-> named geometry"), String::npos) << text;
}

// A normal state with no run and no actions (null action list).
plx_tpen_etat named_state(const String& name, double x, double y) {
  return plx_tpen_etat(plx_tpen_etat::kind_normal, &name, x, y, plx_run_instance(), nullptr);
}

// A transition row, its exact LE record and the warnings it must send.
struct transition_case {
  const char* what;
  transition_row t;
  String expected;
  std::vector<String> warnings;
};

class LeTransitionText : public testing::TestWithParam<transition_case> {};

TEST_P(LeTransitionText, Text) {
  const transition_case& c = GetParam();
  const std::vector<plx_tpen_etat> states = {named_state("Idle", 0, 0), named_state("Busy", 1, 0)};
  const std::vector<String> actions = {"O", "emit P(2)"};
  const plx_tpen_transition t(c.t.source, c.t.target, c.t.kind, &c.t.points, &c.t.label_x,
                              &c.t.label_y, c.t.priority, &c.t.condition, &c.t.actions);
  warning_log warnings;
  std::ostringstream out;
  // The record is written without a trailing line feed; warnings go to the sink, not to the
  // stream.
  t.put_le(out, states, actions, warnings.sink());
  EXPECT_EQ(out.str(), c.expected);
  EXPECT_EQ(warnings.texts, c.warnings);
}

// Kind 0 prints "weak->", 1 "strong->" and 3 "normalterm->"; kind 2 prints a bare "->" with the
// suspend warning, and the unknown kind 7 "->" without a space before the target plus the abnormal
// warning. Priority 0 is left out and -1 prints "other". A condition that data_LE_expression
// accepts is wrapped as "value:". A final transition starts with "final->" and its source. Label
// numbers use six significant digits: 12.3456789 gives 12.3457 and 1234567 gives 1.23457e+06.
INSTANTIATE_TEST_SUITE_P(
    Forms, LeTransitionText,
    testing::Values(
        transition_case{"initial",
                        {-1, 0, 0, 0, "", 60, 40},
                        "initial->  [] weak-> Idle geometry: <60,40>;",
                        {}},
        transition_case{"priority_condition_action",
                        {0, 1, 1, 1, "A", 175, 60, {0}},
                        "Idle 1  [A] / O strong-> Busy geometry: <175,60>;",
                        {}},
        transition_case{"two_actions",
                        {0, 1, 1, 10, "A", 1, 2, {1, 0}},
                        "Idle 10  [A] / emit P(2),O strong-> Busy geometry: <1,2>;",
                        {}},
        transition_case{"value_condition",
                        {0, 1, 1, 0, "x>2", 1.25, -3},
                        "Idle  [value:x>2] strong-> Busy geometry: <1.25,-3>;",
                        {}},
        transition_case{"signal_condition",
                        {0, 1, 0, 0, "A and B", 0, 0},
                        "Idle  [A and B] weak-> Busy geometry: <0,0>;",
                        {}},
        transition_case{
            "other", {0, 1, 1, -1, "", 0, 0}, "Idle other  [] strong-> Busy geometry: <0,0>;", {}},
        transition_case{"normal_termination",
                        {1, 0, 3, 0, "done", 0, 0},
                        "Busy  [done] normalterm-> Idle geometry: <0,0>;",
                        {}},
        transition_case{
            "final", {1, -1, 1, 2, "c", 7, 8, {0}}, "final-> Busy 2  [c] / O geometry: <7,8>;", {}},
        transition_case{"suspend",
                        {0, 1, 2, 0, "s", 0, 0},
                        "Idle  [s] -> Busy geometry: <0,0>;",
                        {suspend_warning}},
        transition_case{"abnormal_kind",
                        {0, 1, 7, 0, "s", 0, 0, {0}},
                        "Idle  [s] / O ->Busy geometry: <0,0>;",
                        {abnormal_warning}},
        transition_case{"label_number_format",
                        {0, 1, 1, 0, "", 12.3456789, 1234567},
                        "Idle  [] strong-> Busy geometry: <12.3457,1.23457e+06>;",
                        {}}),
    [](const testing::TestParamInfo<transition_case>& info) { return String(info.param.what); });

// Comparisons and a leading "#" make a value test; a single "=", as in "x=2", does not, nor does a
// pure signal expression or an empty text.
TEST(LeRecordText, ValueTests) {
  for (const char* value : {"x>2", "x<2", "x>=2", "x<=2", "x==2", "x!=2", "#x"}) {
    EXPECT_TRUE(data_LE_expression(value)) << value;
  }
  for (const char* signal : {"", "A", "A and not B", "x=2", "(A or B)"}) {
    EXPECT_FALSE(data_LE_expression(signal)) << signal;
  }
}

// Kind 1 is a normal state and 2 a final one; a run prints the program's name at its index,
// followed by the renamings in brackets when there are any, and actions follow "/" in list order.
TEST(LeRecordText, StateTexts) {
  const std::vector<plx_declaration_progs> runs = {
      plx_declaration_progs("lib", "counter", "counter", {}, {}, {})};
  const std::vector<String> actions = {"emit A", "emit B"};
  struct {
    int kind;
    String name;
    double x, y;
    plx_run_instance run;
    std::list<int> actions;
    String expected;
  } cases[] = {
      {1, "Idle", 120, 45, {}, {}, "state: Idle geometry: <120.0,45.0> 1.0;"},
      {2, "End", 1, 2, {}, {}, "state: End final geometry: <1.0,2.0> 1.0;"},
      {1, "R", 0, 0, {0, ""}, {}, "state: R run counter geometry: <0.0,0.0> 1.0;"},
      {2,
       "R",
       0,
       0,
       {0, "X\\inc,Y\\out"},
       {1, 0},
       "state: R final run counter[X\\inc,Y\\out] / emit B,emit A geometry: <0.0,0.0> 1.0;"},
      // The ".0" is appended to whatever the number prints as.
      {1, "F", 2.5, -0.25, {}, {}, "state: F geometry: <2.5.0,-0.25.0> 1.0;"},
  };
  for (const auto& c : cases) {
    const plx_tpen_etat state(c.kind, &c.name, c.x, c.y, c.run, &c.actions);
    std::ostringstream out;
    state.put_le(out, runs, actions);
    EXPECT_EQ(out.str(), c.expected);
  }
}

TEST(LeRecordText, DeclarationTexts) {
  // Writes one declaration record on its own through its put_le.
  const auto text = [](const auto& record) {
    std::ostringstream out;
    record.put_le(out);
    return out.str();
  };
  EXPECT_EQ(text(sig("A")), "A");
  EXPECT_EQ(text(sig("B", "integer")), "B: integer");
  EXPECT_EQ(text(sig("P", "")), "P: ");
  EXPECT_EQ(text(plx_declaration_pres("pX", "X")), "pX : X");
  EXPECT_EQ(text(plx_declaration_pres("pX", "X", "12")), "pX : X $ 12");
  EXPECT_EQ(text(plx_declaration_progs("lib", "counter", "counter", {}, {}, {})),
            "\"lib\": counter: counter");
  std::ostringstream f;
  f << plx_declaration_functions("integer", "add", {"integer", "integer"});
  EXPECT_EQ(f.str(), "integer add(integer,integer)");
}

// With fixed and precision 2 the stream alone would print 1.50 and 2.00; the record still reads
// 1.5.0 and 2.0, so the exporter does not depend on the caller's number format.
TEST(LeRecordText, NumbersIgnoreTheStreamSettings) {
  const plx_tpen_etat state = named_state("S", 1.5, 2);
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(2);
  state.put_le(out, {}, {});
  EXPECT_EQ(out.str(), "state: S geometry: <1.5.0,2.0> 1.0;");
}

} // namespace
