// gtest comes before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "dialog_driver.hpp"
#include "dialogs/function_dialogs.hpp"
#include "own_display.hpp"
#include "view_support.hpp"

#include <FL/x.H>

namespace {

using namespace dialog_driver;

// Renders each declaration as "type: name", so a table compares as plain strings; for example
// {"pure", "I"} gives "pure: I".
std::vector<std::string> signal_lines(const std::vector<plx_declaration_variables>& table) {
  std::vector<std::string> out;
  for (const auto& s : table) {
    out.push_back(s.typev() + ": " + s.nom());
  }
  return out;
}

// One command of the view: a member pointer to run it, a reader that turns its table into strings,
// the dialog step that adds one entry, and the table expected before and after that addition.
struct command_case {
  const char* name;
  void (visusynccharts::*command)();
  // The table the command edits, as text.
  std::vector<std::string> (*table)(const visusynccharts&);
  // A user adding one entry.
  step add;
  std::vector<std::string> before;
  std::vector<std::string> after_add;
};

void PrintTo(const command_case& c, std::ostream* out) {
  *out << c.name;
}

// A Light Esterel chart with one entry in every table.
plx_tpen_fichier sample_chart() {
  // Every table starts with one entry, so each dialog opens non-empty and the delete round has a
  // first line to remove.
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_light_esterel);
  chart.def_nom_module("m");
  chart.ma_table_types() = {"boolean", "integer"};
  chart.ma_table_inputs() = {{"pure", "I"}};
  chart.ma_table_outputs() = {{"integer", "O"}};
  chart.ma_table_locals() = {{"boolean", "L"}};
  chart.ma_table_variables() = {{"integer", "V"}};
  chart.ma_table_sensors() = {{"integer", "S"}};
  chart.ma_table_functions() = {{"integer", "f", {"integer"}}};
  chart.ma_table_constants() = {{"integer", "MAX", {{0, "10"}}}};
  return chart;
}

// Types B and presses "add signal" without touching the type choice; the cases using this step
// expect the new signal to be "pure: B".
const step add_signal_b = together({type("B"), click("add signal")});

const command_case command_cases[] = {
    {"inputs",
     &visusynccharts::inputs_handling,
     [](const visusynccharts& v) { return signal_lines(v.ma_table_inputs()); },
     add_signal_b,
     {"pure: I"},
     {"pure: I", "pure: B"}},
    {"outputs",
     &visusynccharts::outputs_handling,
     [](const visusynccharts& v) { return signal_lines(v.ma_table_outputs()); },
     add_signal_b,
     {"integer: O"},
     {"integer: O", "pure: B"}},
    {"locals",
     &visusynccharts::locals_handling,
     [](const visusynccharts& v) { return signal_lines(v.ma_table_locals()); },
     add_signal_b,
     {"boolean: L"},
     {"boolean: L", "pure: B"}},
    {"variables",
     &visusynccharts::variables_handling,
     [](const visusynccharts& v) { return signal_lines(v.ma_table_variables()); },
     together({pick("Type", 2), type("B"), click("add signal")}),
     {"integer: V"},
     {"integer: V", "integer: B"}},
    {"sensors",
     &visusynccharts::sensors_handling,
     [](const visusynccharts& v) { return signal_lines(v.ma_table_sensors()); },
     add_signal_b,
     {"integer: S"},
     {"integer: S", "pure: B"}},
    {"types",
     &visusynccharts::types_handling,
     [](const visusynccharts& v) {
       // The types table holds names only, so its entries are copied into strings as they are.
       return std::vector<std::string>(v.ma_table_types().begin(), v.ma_table_types().end());
     },
     together({type("speed"), click("add type")}),
     {"boolean", "integer"},
     {"boolean", "integer", "speed"}},
    {"functions",
     &visusynccharts::functions_handling,
     [](const visusynccharts& v) {
       std::vector<std::string> out;
       for (const auto& f : v.ma_table_functions()) {
         // function_line gives the text the expected lists spell out, for example "integer
         // f(integer)".
         out.push_back(pellox::function_line(f));
       }
       return out;
     },
     together({pick("Return type", 1), type("g", "Function name"), click("Add function")}),
     {"integer f(integer)"},
     {"integer f(integer)", "integer g()"}},
    {"constants",
     &visusynccharts::constants_handling,
     [](const visusynccharts& v) {
       std::vector<std::string> out;
       for (const auto& c : v.ma_table_constants()) {
         out.push_back(pellox::constant_line(c));
       }
       return out;
     },
     together({type("MIN"), type("0", "Generic value"), click("add constant")}),
     {"integer MAX = 10 =  =  =  =  = "},
     {"integer MAX = 10 =  =  =  =  = ", "boolean MIN = 0 =  =  =  =  = "}},
};

// The same display check as the runs tests, as each case opens a real dialog.
class DeclarationCommandTest : public ::testing::TestWithParam<command_case> {
protected:
  void SetUp() override {
    fl_open_display();
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
  }
};

// Runs three rounds per command: confirm with no change, add one entry and confirm, then delete a
// line and cancel.
TEST_P(DeclarationCommandTest, ConfirmingTakesAStampAndReplacesTheTable) {
  const command_case& c = GetParam();
  view_test::painted p(sample_chart());
  visusynccharts& view = p.view;
  ASSERT_EQ(c.table(view), c.before);

  // Confirmed without a change: the table is the same, the stamp is new (one undo step).
  int stamp = view.modif_signature();
  bool editor_inactive = false;
  {
    session play({[&](Fl_Window& w) {
      editor_inactive = !p.window.active();
      // The step runs while the dialog is open, so it can see whether the editor window was made
      // inactive before it presses OK.
      press(w, "OK");
    }});
    (view.*c.command)();
  }
  EXPECT_TRUE(editor_inactive);
  // Closing the dialog must make the editor window active again.
  EXPECT_TRUE(p.window.active());
  // A confirm with no change still takes a new stamp.
  EXPECT_NE(view.modif_signature(), stamp);
  EXPECT_EQ(c.table(view), c.before);

  // One entry added and confirmed: the table is the dialog's list.
  stamp = view.modif_signature();
  {
    session play({c.add, click("OK")});
    (view.*c.command)();
  }
  EXPECT_NE(view.modif_signature(), stamp);
  EXPECT_EQ(c.table(view), c.after_add);

  // A line deleted, then cancelled: nothing moves.
  stamp = view.modif_signature();
  {
    const step delete_first = [](Fl_Window& w) {
      list(w)->value(1);
      for (const char* label : {"del signal", "del type", "Del function", "del constant"}) {
        // Each dialog has only one of these delete buttons; the labels it lacks are skipped.
        if (Fl_Widget* button = find_labelled(&w, label)) {
          button->do_callback();
        }
      }
    };
    session play({delete_first, click("Cancel")});
    (view.*c.command)();
  }
  // Cancel throws the deletion away: the stamp and the table are those after the addition.
  EXPECT_EQ(view.modif_signature(), stamp);
  EXPECT_EQ(c.table(view), c.after_add);
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Commands, DeclarationCommandTest, ::testing::ValuesIn(command_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a type the function and constant commands only say so.
TEST(DeclarationCommandWithoutTypes, FunctionsAndConstantsAskForTypesFirst) {
  fl_open_display();
  // This test has no fixture, so it checks the display on its own.
  ASSERT_NE(fl_display, nullptr);
  visusynccharts view(sample_chart());
  // With the types table empty, both commands must refuse to open their dialog.
  view.ma_table_types().clear();
  const int stamp = view.modif_signature();
  for (void (visusynccharts::*command)() :
       {&visusynccharts::functions_handling, &visusynccharts::constants_handling}) {
    bool told = false;
    session play({[&told](Fl_Window& box) {
      // The only window shown is the message box; hiding it lets the command return.
      told = find_labelled(&box, "\nDEFINE TYPES FIRST!\n") != nullptr;
      box.hide();
    }});
    (view.*command)();
    EXPECT_TRUE(told);
  }
  // Neither refusal touched the stamp or the function and constant tables.
  EXPECT_EQ(view.modif_signature(), stamp);
  EXPECT_EQ(view.ma_table_functions().size(), 1u);
  EXPECT_EQ(view.ma_table_constants().size(), 1u);
}

} // namespace
