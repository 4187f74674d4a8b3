// gtest comes before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "dialogs/function_dialogs.hpp"

#include "../util/temp_dir.hpp"
#include "chartfile/reader.hpp"
#include "chartfile/storable.hpp"
#include "dialog_driver.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "own_display.hpp"

#include <FL/x.H>

namespace {

using namespace dialog_driver;

// The model most of these tests give the dialogs; under it the function dialog is titled
// "Methods", as FunctionDialogLayout checks.
constexpr int light_esterel = plx_tpen_fichier::model_light_esterel;
// The type table the dialogs offer: item 0 of a type choice is "integer" and item 1 is "boolean",
// so pick(..., 1) and nom_type_signal(1) both mean boolean.
const std::vector<String> types = {"integer", "boolean"};

// A function as a test reads it: 'integer add(integer,integer)' with the
// parameters in brackets, so that an empty parameter shows.
std::string shown(const plx_declaration_functions& f) {
  // Builds result, name, then each argument in angle brackets: result "integer", name "add",
  // arguments {"integer", ""} give "integer add [<integer><>]", where a plain join would hide the
  // empty one.
  std::string text = f.result() + " " + f.name() + " [";
  for (const String& a : f.arguments()) {
    text += "<" + a + ">";
  }
  return text + "]";
}

// Keeps the order of the table, so a comparison also checks where each function sits.
std::vector<std::string> shown(const std::vector<plx_declaration_functions>& functions) {
  std::vector<std::string> out;
  for (const auto& f : functions) {
    out.push_back(shown(f));
  }
  return out;
}

// Each value of a constant follows " |", so an empty value still takes its place: a dialog
// constant with only "5" as its C value reads "integer MAX | |5 | | | |".
std::vector<std::string> shown(const std::vector<plx_declaration_constants>& constants) {
  std::vector<std::string> out;
  for (const auto& c : constants) {
    std::string text = c.typev() + " " + c.name();
    for (const String& v : c.values()) {
      text += " |" + v;
    }
    out.push_back(text);
  }
  return out;
}

// What a chart file gives back of these tables.
std::unique_ptr<plx_tpen_fichier> saved_and_read(const std::vector<plx_declaration_functions>& f,
                                                 const std::vector<plx_declaration_constants>& c,
                                                 const temp_dir& dir) {
  // A chart with the model and types the dialogs were given, and the two tables as they are to be
  // compared after the round trip.
  plx_tpen_fichier chart;
  chart.def_modele(light_esterel);
  chart.ma_table_types() = types;
  chart.ma_table_functions() = f;
  chart.ma_table_constants() = c;
  String why;
  // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions that return
  // void; the caller checks the pointer it gets back.
  EXPECT_TRUE(chart.put_plx(dir / "m.plx", "m", &why)) << why;
  // Reads back the file just written, with default options; the result converts to true on success
  // and carries a message otherwise.
  plx_read_result read = parse(dir / "m.plx", plx_read_options{});
  EXPECT_TRUE(read) << read.message;
  return std::move(read.chart);
}

class ListDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Opens the toolkit's connection to the X server; fl_display stays null when there is none,
    // and the fatal failure in SetUp keeps the test body from running.
    fl_open_display();
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
  }
  // Collects every message box text a dialog shows, in order; a new fixture, and so an empty
  // recorder, is made for each test.
  recorder messages;
};

// ---------------------------------------------------------------- no type

TEST_F(ListDialogTest, WithoutTypesBothOnlyAskForTypes) {
  // Functions are given but the type table is empty, which is what both dialogs refuse.
  const std::vector<plx_declaration_functions> functions = {{"integer", "f", {}}};
  {
    OFD_FUNCTION_form form(nullptr, light_esterel, functions, {}, messages.dialogs());
    // Making the form shows nothing yet.
    EXPECT_EQ(Fl::first_window(), nullptr);
    // Activation returns 0 with no dialog shown, since no session is there to answer one.
    EXPECT_EQ(form.activation(), 0);
    EXPECT_TRUE(form.value().empty());
  }
  {
    OFD_CONSTANT_form form(nullptr, light_esterel, {{"integer", "MAX"}}, {}, messages.dialogs());
    EXPECT_EQ(Fl::first_window(), nullptr);
    EXPECT_EQ(form.activation(), 0);
    EXPECT_TRUE(form.value().empty());
  }
  // One message per dialog, each asking for types first.
  EXPECT_EQ(messages.shown,
            (std::vector<std::string>{"\nDEFINE TYPES FIRST!\n", "\nDEFINE TYPES FIRST!\n"}));
}

// ---------------------------------------------------------------- functions

TEST_F(ListDialogTest, FunctionWithTwoParameters) {
  // The session is made before activation, so its steps play in the dialog activation shows; a
  // step grouped by together() runs whole in one turn.
  OFD_FUNCTION_form form(nullptr, light_esterel, {}, types, messages.dialogs());
  std::vector<std::string> after_unselected_param;
  std::vector<std::string> before_ok;
  session play({
      together({type("add", "Function name"), click("Add function")}),
      [&](Fl_Window& w) {
        // Nothing selected, so Add param has no function to extend; the next step records the list
        // unchanged.
        list(w)->deselect();
        press(w, "Add param");
      },
      [&](Fl_Window& w) { after_unselected_param = lines(w); },
      select_line(1),
      click("Add param"),
      click("Add param"),
      together({pick("Return type", 1), type("ready", "Function name"), click("Add function")}),
      [&](Fl_Window& w) {
        before_ok = lines(w);
        press(w, "OK");
      },
  });
  // 1 means the dialog ended with OK, 0 with Cancel or a close; value() is only read after an OK.
  ASSERT_EQ(form.activation(), 1);
  EXPECT_EQ(after_unselected_param, std::vector<std::string>{"integer add()"});
  EXPECT_EQ(before_ok,
            (std::vector<std::string>{"integer add(integer,integer)", "boolean ready()"}));
  // "()" declares no parameter: an empty one could not be saved.
  EXPECT_EQ(shown(form.value()),
            (std::vector<std::string>{"integer add [<integer><integer>]", "boolean ready []"}));
  // Nothing in this session is refused, so no message box was shown.
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ListDialogTest, ParamTypeIsTheChosenOne) {
  OFD_FUNCTION_form form(nullptr, light_esterel, {{"integer", "f", {"integer"}}}, types,
                         messages.dialogs());
  // nom_type_signal maps a choice item to its type name; -1, no item, gives an empty name.
  EXPECT_EQ(form.nom_type_signal(0), "integer");
  EXPECT_EQ(form.nom_type_signal(1), "boolean");
  EXPECT_EQ(form.nom_type_signal(-1), "");
  session play({select_line(1), pick("Param type", 1), click("Add param"), click("OK")});
  ASSERT_EQ(form.activation(), 1);
  EXPECT_EQ(shown(form.value()), std::vector<std::string>{"integer f [<integer><boolean>]"});
}

// "Del param" takes the last parameter of the selected function away.
TEST_F(ListDialogTest, DelParamRemovesTheLastParameter) {
  // Two functions, one with two parameters and one with none, to see Del param take from the end
  // and do nothing on an empty list.
  const std::vector<plx_declaration_functions> given = {{"integer", "add", {"integer", "boolean"}},
                                                        {"boolean", "ready", {}}};
  OFD_FUNCTION_form form(nullptr, light_esterel, given, types, messages.dialogs());
  // Each look records the list once, giving six snapshots to match against expected.
  std::vector<std::vector<std::string>> seen;
  const auto look = [&seen](Fl_Window& w) { seen.push_back(lines(w)); };
  session play({
      look,
      [](Fl_Window& w) {
        // No line selected: Del param must leave both functions as they are (second snapshot).
        list(w)->deselect();
        press(w, "Del param");
      },
      look,
      select_line(1),
      click("Del param"),
      look,
      click("Del param"),
      look,
      click("Del param"), // nothing left to remove
      look,
      select_line(2),
      click("Del param"),
      look,
      click("OK"),
  });
  ASSERT_EQ(form.activation(), 1);
  // Trace: unchanged twice, boolean removed first (the last), then integer, then nothing left on
  // add, then nothing on ready, which has no parameter.
  const std::vector<std::vector<std::string>> expected = {
      {"integer add(integer,boolean)", "boolean ready()"},
      {"integer add(integer,boolean)", "boolean ready()"},
      {"integer add(integer)", "boolean ready()"},
      {"integer add()", "boolean ready()"},
      {"integer add()", "boolean ready()"},
      {"integer add()", "boolean ready()"},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(shown(form.value()), (std::vector<std::string>{"integer add []", "boolean ready []"}));
}

TEST_F(ListDialogTest, FunctionRefusalsAndDeletion) {
  OFD_FUNCTION_form form(nullptr, light_esterel, {{"integer", "f", {"integer"}}}, types,
                         messages.dialogs());
  // The name field after a refused name, to show a refusal leaves the typed text in place.
  std::string left_in_field;
  std::vector<std::string> before_delete;
  session play({
      together({type(" 9lives ", "Function name"), click("Add function")}),
      [&](Fl_Window& w) { left_in_field = field(w, "Function name")->value(); },
      together({type("g", "Function name"), click("Add function")}),
      together({type("g", "Function name"), click("Add function")}),
      // Same name, other result type: another line, accepted.
      together({pick("Return type", 1), type("g", "Function name"), click("Add function")}),
      [&](Fl_Window& w) { before_delete = lines(w); },
      select_line(1),
      click("Del function"),
      click("OK"),
  });
  ASSERT_EQ(form.activation(), 1);
  EXPECT_EQ(left_in_field, " 9lives ");
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"\"9lives\"\n is not a correct function name",
                                                      "\"integer g()\"\n is already defined..."}));
  EXPECT_EQ(before_delete,
            (std::vector<std::string>{"integer f(integer)", "integer g()", "boolean g()"}));
  EXPECT_EQ(shown(form.value()), (std::vector<std::string>{"integer g []", "boolean g []"}));
}

// A function added before Cancel is not given back: value() stays empty.
TEST_F(ListDialogTest, FunctionCancelGivesNothingBack) {
  OFD_FUNCTION_form form(nullptr, light_esterel, {{"integer", "f", {}}}, types, messages.dialogs());
  session play({together({type("g", "Function name"), click("Add function")}), click("Cancel")});
  EXPECT_EQ(form.activation(), 0);
  EXPECT_TRUE(form.value().empty());
}

TEST_F(ListDialogTest, FunctionDialogLayout) {
  OFD_FUNCTION_form form(nullptr, light_esterel, {}, types, messages.dialogs());
  int width = 0, height = 0;
  bool caption = false, list_inside_its_group = false;
  std::string title;
  // A single step records the layout, then presses Cancel so activation returns.
  session play({[&](Fl_Window& w) {
    width = w.w();
    height = w.h();
    title = w.label() != nullptr ? w.label() : "";
    // Light Esterel calls them methods, in the caption too.
    caption = find_labelled(&w, "Methods monitor") != nullptr &&
              find_labelled(&w, "Functions monitor") == nullptr;
    Fl_Browser* b = list(w);
    // The list's parent group must span at least the list's x range, from x 340 to 670, for every
    // part of the list to take clicks.
    Fl_Group* g = b->parent();
    // Every part of the list lies in its group, so that all of it takes clicks.
    list_inside_its_group =
        b->x() == 340 && b->w() == 330 && g->x() <= b->x() && g->x() + g->w() >= b->x() + b->w();
    press(w, "Cancel");
  }});
  // The result is not needed: only what the step recorded is checked.
  form.activation();
  EXPECT_EQ(width, 690);
  EXPECT_EQ(height, 360);
  EXPECT_EQ(title, "Methods");
  EXPECT_TRUE(caption);
  EXPECT_TRUE(list_inside_its_group);
  // The other models call them functions.
  OFD_FUNCTION_form functions(nullptr, plx_tpen_fichier::model_synccharts, {}, types,
                              messages.dialogs());
  session again({[&](Fl_Window& w) {
    title = w.label() != nullptr ? w.label() : "";
    caption = find_labelled(&w, "Functions monitor") != nullptr;
    press(w, "Cancel");
  }});
  functions.activation();
  EXPECT_EQ(title, "Functions");
  EXPECT_TRUE(caption);
}

// ---------------------------------------------------------------- constants

// Everything a constant dialog shows after a session, and what it gives back.
struct constant_session {
  // The list lines at the moment of the look.
  std::vector<std::string> lines;
  std::vector<std::string> fields; // the name input, then the six values
};

// Captures seen by reference, so seen must outlive the session; it reads the unlabelled name input
// first, then the six value inputs in this order.
step look_at_constants(constant_session& seen) {
  return [&seen](Fl_Window& w) {
    seen.lines = lines(w);
    seen.fields = {field(w)->value()};
    for (const char* label :
         {"Generic value", "C language value", "VHDL language value", "NUSMV language value",
          "LUSTRE language value", "ESTEREL language value"}) {
      seen.fields.emplace_back(field(w, label)->value());
    }
  };
}

// Only the name and a C value padded with blanks are typed.
TEST_F(ListDialogTest, ConstantWithOnlyACValue) {
  OFD_CONSTANT_form form(nullptr, light_esterel, {}, types, messages.dialogs());
  constant_session seen;
  session play({
      together({type("MAX"), type(" 5 ", "C language value"), click("add constant")}),
      look_at_constants(seen),
      click("OK"),
  });
  ASSERT_EQ(form.activation(), 1);
  // Each of the six values follows " = " in a list line; the C value lost its blanks, the five
  // others are empty.
  EXPECT_EQ(seen.lines, std::vector<std::string>{"integer MAX =  = 5 =  =  =  = "});
  // After an add the name and all six value inputs are emptied.
  EXPECT_EQ(seen.fields, std::vector<std::string>(7, ""));
  EXPECT_EQ(shown(form.value()), std::vector<std::string>{"integer MAX | |5 | | | |"});
  ASSERT_EQ(form.value().size(), 1u);
  // value_c selects the C language value, stored trimmed.
  EXPECT_EQ(form.value()[0].value(plx_declaration_constants::value_c), "5");
}

TEST_F(ListDialogTest, ConstantDuplicatesAndOtherLines) {
  OFD_CONSTANT_form form(nullptr, light_esterel, {}, types, messages.dialogs());
  const std::vector<std::string> all_ten = {"10", "10", "10", "10", "10", "10"};
  // Fills all six value inputs with "10" in one step.
  const auto ten_everywhere = [](Fl_Window& w) {
    for (const char* label :
         {"Generic value", "C language value", "VHDL language value", "NUSMV language value",
          "LUSTRE language value", "ESTEREL language value"}) {
      field(w, label)->value("10");
    }
  };
  constant_session seen;
  session play({
      together({type("MAX"), ten_everywhere, click("add constant")}),
      together({type("MAX"), ten_everywhere, click("add constant")}),
      together({pick("Type", 1), type("MAX"), ten_everywhere, click("add constant")}),
      together({pick("Type", 0), type("MAX"), type("11", "Generic value"), click("add constant")}),
      look_at_constants(seen),
      select_line(3),
      click("del constant"),
      click("OK"),
  });
  ASSERT_EQ(form.activation(), 1);
  // Only the second add is refused, and its message quotes the whole line.
  EXPECT_EQ(messages.shown,
            std::vector<std::string>{
                "\"integer MAX = 10 = 10 = 10 = 10 = 10 = 10\"\n is already defined..."});
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"integer MAX = 10 = 10 = 10 = 10 = 10 = 10",
                                                  "boolean MAX = 10 = 10 = 10 = 10 = 10 = 10",
                                                  "integer MAX = 11 =  =  =  =  = "}));
  // The duplicate's fields were cleared all the same.
  EXPECT_EQ(seen.fields, std::vector<std::string>(7, ""));
  EXPECT_EQ(shown(form.value()), (std::vector<std::string>{"integer MAX |10 |10 |10 |10 |10 |10",
                                                           "boolean MAX |10 |10 |10 |10 |10 |10"}));
}

// One refused add: the name typed, the label of the value input typed into, the value, and the
// exact message expected.
struct refusal_case {
  const char* name;
  std::string constant_name;
  const char* value_label; // the value typed, in that input
  std::string value;
  std::string message;
};

// gtest prints a parameter through PrintTo, so a failing case is shown by its name.
void PrintTo(const refusal_case& c, std::ostream* out) {
  *out << c.name;
}

class ConstantRefusalTest : public ListDialogTest,
                            public ::testing::WithParamInterface<refusal_case> {};

// Follows the quoted value in each refusal of a value holding an isolated "=" at an edge or " = "
// inside.
const std::string equals_reason =
    " cannot be used as a constant value (\" = \" separates the values)";

// blank_name shows the name is trimmed before the check: "   " is quoted as empty; the four last
// cases cover "=" inside, at the end, at the start and alone.
const refusal_case refusal_cases[] = {
    {"empty_name", "", "Generic value", "3",
     "\"\"\n is not a correct variable name for a constant"},
    {"blank_name", "   ", "Generic value", "",
     "\"\"\n is not a correct variable name for a constant"},
    {"incorrect_name", "A B", "Generic value", "3",
     "\"A B\"\n is not a correct variable name for a constant"},
    // The chart file quotes values: a double quote would end the value early.
    {"double_quote", "GREETING", "C language value", "\"hi\"",
     plx_refusal_message(plx_field::quoted, "\"hi\"")},
    // " = " separates the values of a line: read back, the values would shift.
    {"separator_inside", "X", "VHDL language value", "a = b", "\"a = b\"\n" + equals_reason},
    {"separator_at_end", "X", "Generic value", "a =", "\"a =\"\n" + equals_reason},
    {"separator_at_start", "X", "ESTEREL language value", "= b", "\"= b\"\n" + equals_reason},
    {"lone_equals", "X", "LUSTRE language value", "=", "\"=\"\n" + equals_reason},
};

// Each case: exactly one message, nothing added, and every typed text still in its input.
TEST_P(ConstantRefusalTest, RefusedWithItsTextAndTheFieldsKept) {
  const refusal_case& c = GetParam();
  OFD_CONSTANT_form form(nullptr, light_esterel, {}, types, messages.dialogs());
  constant_session seen;
  session play({
      together({type(c.constant_name), type(c.value, c.value_label), click("add constant")}),
      look_at_constants(seen),
      // OK would add a name left in the field (or refuse it again): cleared first.
      type(""),
      click("OK"),
  });
  ASSERT_EQ(form.activation(), 1);
  EXPECT_EQ(messages.shown, std::vector<std::string>{c.message});
  EXPECT_TRUE(seen.lines.empty());
  ASSERT_EQ(seen.fields.size(), 7u);
  EXPECT_EQ(seen.fields[0], c.constant_name);
  // The value label differs by case, so the value is looked for among all six value inputs.
  EXPECT_NE(std::find(seen.fields.begin() + 1, seen.fields.end(), c.value), seen.fields.end());
  EXPECT_TRUE(form.value().empty());
}

// The name generator turns each case's name into the test's name suffix, for example empty_name.
INSTANTIATE_TEST_SUITE_P(Cases, ConstantRefusalTest, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// "a==b" and "x=1" hold "=" without blanks around it, so neither is refused and both are kept as
// typed.
TEST_F(ListDialogTest, EqualsSignsThatDoNotSplitAreKept) {
  OFD_CONSTANT_form form(nullptr, light_esterel, {}, types, messages.dialogs());
  session play({
      together({type("EQ"), type("a==b", "Generic value"), type("x=1", "C language value"),
                click("add constant")}),
      click("OK"),
  });
  ASSERT_EQ(form.activation(), 1);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(shown(form.value()), std::vector<std::string>{"integer EQ |a==b |x=1 | | | |"});
}

// A constant read from a chart file may hold what the dialog refuses to take in
// (" = ", blanks at the ends): confirming without touching it keeps it whole.
TEST_F(ListDialogTest, GivenConstantsComeBackAsTheyWere) {
  // Built value by value, so the constant holds a " = " and a blank-padded value that typing would
  // not let through.
  plx_declaration_constants odd("integer", "ODD");
  odd.value(plx_declaration_constants::value_default, "a = b");
  odd.value(plx_declaration_constants::value_c, " 5 ");
  // Item 0 fills the first value, which the list shows right after the name.
  const plx_declaration_constants plain("boolean", "ON", {{0, "true"}});
  OFD_CONSTANT_form form(nullptr, light_esterel, {odd, plain}, types, messages.dialogs());
  std::vector<std::string> shown_lines;
  session play({[&](Fl_Window& w) {
    shown_lines = lines(w);
    press(w, "OK");
  }});
  ASSERT_EQ(form.activation(), 1);
  // The list shows given values raw: " = " inside "a = b" and the blanks around 5 stay.
  EXPECT_EQ(shown_lines, (std::vector<std::string>{"integer ODD = a = b =  5  =  =  =  = ",
                                                   "boolean ON = true =  =  =  =  = "}));
  EXPECT_EQ(shown(form.value()), shown(std::vector<plx_declaration_constants>{odd, plain}));
}

TEST_F(ListDialogTest, ConstantCancelGivesNothingBack) {
  OFD_CONSTANT_form form(nullptr, light_esterel, {{"integer", "MAX"}}, types, messages.dialogs());
  EXPECT_EQ(form.nom_type_signal(1), "boolean");
  // MIN is added, then the window is hidden with no button pressed.
  session play({together({type("MIN"), click("add constant")}), [](Fl_Window& w) {
                  w.hide(); // closed by the window manager
                }});
  // A dialog closed without OK returns 0 and gives back nothing, not even the given MAX.
  EXPECT_EQ(form.activation(), 0);
  EXPECT_TRUE(form.value().empty());
}

TEST_F(ListDialogTest, ConstantDialogLayout) {
  OFD_CONSTANT_form form(nullptr, light_esterel, {}, types, messages.dialogs());
  int width = 0, height = 0, generic_y = 0, esterel_y = 0;
  bool caption = false, list_inside_its_group = false;
  session play({[&](Fl_Window& w) {
    width = w.w();
    height = w.h();
    caption = find_labelled(&w, "Constant monitor") != nullptr;
    // The generic value input, first of the six, sits at y 100 and the ESTEREL one, last, at y
    // 250.
    generic_y = field(w, "Generic value")->y();
    esterel_y = field(w, "ESTEREL language value")->y();
    Fl_Browser* b = list(w);
    Fl_Group* g = b->parent();
    // The list runs from x 390 to 780 and its parent group must span that whole range.
    list_inside_its_group =
        b->x() == 390 && b->w() == 390 && g->x() <= b->x() && g->x() + g->w() >= b->x() + b->w();
    press(w, "Cancel");
  }});
  form.activation();
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 410);
  EXPECT_TRUE(caption);
  EXPECT_EQ(generic_y, 100);
  EXPECT_EQ(esterel_y, 250);
  EXPECT_TRUE(list_inside_its_group);
}

// ---------------------------------------------------------------- saving

// What the two dialogs accept is written to a chart file and read back the same.
TEST_F(ListDialogTest, AcceptedDeclarationsSaveAndReadBack) {
  OFD_FUNCTION_form functions(nullptr, light_esterel, {}, types, messages.dialogs());
  {
    session play({
        together({type("ready", "Function name"), click("Add function")}),
        together({type("add", "Function name"), click("Add function")}),
        select_line(2),
        click("Add param"),
        pick("Param type", 1),
        click("Add param"),
        click("OK"),
    });
    // Each session lives only in its own block, ending before the next dialog is made.
    ASSERT_EQ(functions.activation(), 1);
  }
  OFD_CONSTANT_form constants(nullptr, light_esterel, {}, types, messages.dialogs());
  {
    // Values with characters a chart file might treat specially: '#', an apostrophe, '%', a
    // backslash before n, and '<='.
    session play({
        together({type("MAX"), type("10", "Generic value"), type("0x0A", "C language value"),
                  type("16#0A#", "VHDL language value"),
                  type("it's 10 % \\n", "LUSTRE language value"), click("add constant")}),
        together({pick("Type", 1), type("_ON"), type("a <= b", "NUSMV language value"),
                  click("add constant")}),
        click("OK"),
    });
    ASSERT_EQ(constants.activation(), 1);
  }
  // Every add here is accepted.
  EXPECT_EQ(messages.shown, std::vector<std::string>{});
  // saved_and_read writes m.plx into this directory.
  temp_dir dir;
  // Writes both accepted tables to a chart file and reads them back.
  const auto read = saved_and_read(functions.value(), constants.value(), dir);
  ASSERT_NE(read, nullptr);
  // The round trip must give back exactly what the dialogs returned, compared through shown().
  EXPECT_EQ(shown(read->ma_table_functions()), shown(functions.value()));
  EXPECT_EQ(shown(read->ma_table_constants()), shown(constants.value()));
  // And what they returned must be what was typed, in the order it was added.
  EXPECT_EQ(shown(constants.value()),
            (std::vector<std::string>{"integer MAX |10 |0x0A |16#0A# | |it's 10 % \\n |",
                                      "boolean _ON | | | |a <= b | |"}));
  EXPECT_EQ(shown(functions.value()),
            (std::vector<std::string>{"integer ready []", "integer add [<integer><boolean>]"}));
}

} // namespace
