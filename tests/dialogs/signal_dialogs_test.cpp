// gtest comes before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "dialogs/signal_dialogs.hpp"

#include "chartfile/storable.hpp"
#include "dialog_driver.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "own_display.hpp"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/x.H>

namespace {

using namespace dialog_driver;
using signals = std::vector<plx_declaration_variables>;

constexpr int basic = plx_tpen_fichier::model_basic;
constexpr int light_esterel = plx_tpen_fichier::model_light_esterel;
constexpr int synccharts = plx_tpen_fichier::model_synccharts;

class SignalDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    fl_open_display();
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
  }
  recorder messages;
};

// One signal typed in: the "Type" item chosen, then the text typed, then "add signal".
struct typed_signal {
  int type_item;
  std::string text;
};

struct add_case {
  const char* name;
  int model;
  std::vector<String> types;
  std::vector<typed_signal> typed;
  std::vector<std::string> lines;    // the list afterwards
  std::vector<std::string> messages; // shown, in order
  std::string left_in_field;         // what the name input holds at the end
};

void PrintTo(const add_case& c, std::ostream* out) {
  *out << c.name;
}

class SignalAddTest : public SignalDialogTest, public ::testing::WithParamInterface<add_case> {};

const std::string keyword_refusal = plx_refusal_message(plx_field::word_before_colon, "To");

const add_case add_cases[] = {
    {"light_esterel_pure_first",
     light_esterel,
     {"boolean", "integer"},
     {{0, "START"}, {2, "COUNT"}},
     {"pure: START", "integer: COUNT"},
     {},
     ""},
    // Without types the "Type" choice is empty: the line has an empty type.
    {"basic_without_types", basic, {}, {{-1, "A"}}, {": A"}, {}, ""},
    // Only identical lines are duplicates.
    {"same_name_other_type",
     basic,
     {"boolean", "integer"},
     {{0, "A"}, {1, "A"}},
     {"boolean: A", "integer: A"},
     {},
     ""},
    {"spaces_around", basic, {"boolean"}, {{0, "  A  "}}, {"boolean: A"}, {}, ""},
    {"starts_with_digit",
     basic,
     {"boolean"},
     {{0, "2A"}},
     {},
     {"\"2A\"\n is not a correct variable name"},
     "2A"},
    {"inner_space",
     synccharts,
     {"boolean"},
     {{0, "A B"}},
     {},
     {"\"A B\"\n is not a correct variable name"},
     "A B"},
    {"duplicate_line",
     basic,
     {"boolean"},
     {{0, "A"}, {0, " A"}},
     {"boolean: A"},
     {"\"boolean: A\"\n is already defined..."},
     ""},
    // Written before a colon in the chart file, "To" would read back as a keyword.
    {"chart_file_keyword", basic, {"boolean"}, {{0, "To"}}, {}, {keyword_refusal}, "To"},
    {"empty_does_nothing", basic, {"boolean"}, {{0, "   "}, {0, ""}}, {}, {}, ""},
};

TEST_P(SignalAddTest, AddsRefusesAndConfirms) {
  const add_case& c = GetParam();
  OFD_IO_form form(nullptr, c.model, "INPUTS", {}, c.types, messages.dialogs());
  std::vector<step> steps;
  for (const typed_signal& t : c.typed) {
    steps.push_back(together({pick("Type", t.type_item), type(t.text), click("add signal")}));
  }
  std::vector<std::string> shown_lines;
  std::string field_text;
  steps.push_back([&](Fl_Window& w) {
    shown_lines = lines(w);
    field_text = field(w)->value();
    // OK would add a name left in the field (or refuse it again): cleared first.
    field(w)->value("");
    press(w, "OK");
  });
  session play(steps);
  ASSERT_EQ(form.activation(), 1);
  EXPECT_EQ(shown_lines, c.lines);
  EXPECT_EQ(messages.shown, c.messages);
  EXPECT_EQ(field_text, c.left_in_field);
  // "OK" turns every line into a declaration: type before the first ":", name after ": ".
  std::vector<std::string> from_value;
  for (const plx_declaration_variables& s : form.value()) {
    from_value.push_back(s.typev() + ": " + s.nom());
  }
  EXPECT_EQ(from_value, c.lines);
  // Nothing the dialog accepts keeps the chart from being saved.
  plx_tpen_fichier chart;
  chart.ma_table_types() = c.types;
  chart.ma_table_inputs() = form.value();
  EXPECT_EQ(plx_unstorable_text(chart, "m"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalAddTest, ::testing::ValuesIn(add_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignalDialogTest, ShowsTheTableAndTheTypes) {
  const signals table = {{"integer", "COUNT"}, {"", "A"}};
  OFD_IO_form form(nullptr, light_esterel, "OUTPUTS", table, {"boolean", "_raw"},
                   messages.dialogs());
  EXPECT_EQ(form.nom_type_signal(0), "pure");
  EXPECT_EQ(form.nom_type_signal(1), "boolean");
  // A type starting with "_" keeps it (the toolkit's menus would read it as a divider).
  EXPECT_EQ(form.nom_type_signal(2), "_raw");
  EXPECT_EQ(form.nom_type_signal(3), "");
  EXPECT_EQ(form.nom_type_signal(-1), "");
  // Before activation the result holds the table given.
  EXPECT_EQ(form.value(), table);

  std::vector<std::string> shown;
  std::string caption;
  int width = 0, height = 0, selected_type = -1;
  session play({[&](Fl_Window& w) {
    shown = lines(w);
    Fl_Widget* box = find_labelled(&w, "OUTPUTS monitor");
    caption = box != nullptr ? box->label() : "";
    width = w.w();
    height = w.h();
    selected_type = choice(w, "Type")->value();
    press(w, "OK");
  }});
  ASSERT_EQ(form.activation(), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"integer: COUNT", ": A"}));
  EXPECT_EQ(caption, "OUTPUTS monitor");
  EXPECT_EQ(width, 590);
  EXPECT_EQ(height, 360);
  EXPECT_EQ(selected_type, 0);
  EXPECT_EQ(form.value(), table);
}

TEST_F(SignalDialogTest, ChoiceHasNoPureOutsideTheEsterelModels) {
  OFD_IO_form form(nullptr, basic, "LOCALS", {}, {"boolean"}, messages.dialogs());
  EXPECT_EQ(form.nom_type_signal(0), "boolean");
  EXPECT_EQ(form.nom_type_signal(1), "");
}

TEST_F(SignalDialogTest, DeletesTheSelectedLineOnly) {
  const signals table = {{"boolean", "A"}, {"boolean", "B"}, {"boolean", "C"}};
  OFD_IO_form form(nullptr, basic, "INPUTS", table, {"boolean"}, messages.dialogs());
  std::vector<std::string> after_unselected;
  session play({
      [&](Fl_Window& w) {
        list(w)->deselect();
        press(w, "del signal");
      },
      [&](Fl_Window& w) { after_unselected = lines(w); },
      select_line(2),
      click("del signal"),
      click("OK"),
  });
  ASSERT_EQ(form.activation(), 1);
  EXPECT_EQ(after_unselected.size(), 3u);
  EXPECT_EQ(form.value(), (signals{{"boolean", "A"}, {"boolean", "C"}}));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SignalDialogTest, CancelAndClosingGiveNothingBack) {
  const signals table = {{"boolean", "A"}};
  // Asked whether to drop what was typed and added, the user says so.
  pellox::user_dialogs drops = messages.dialogs();
  drops.ask = [](const pellox::two_answers&) { return true; };
  for (const bool close_window : {false, true}) {
    OFD_IO_form form(nullptr, basic, "INPUTS", table, {"boolean"}, drops);
    session play({
        together({type("B"), click("add signal")}),
        select_line(1),
        click("del signal"),
        [close_window](Fl_Window& w) {
          if (close_window) {
            w.do_callback(); // the window manager's close control
          } else {
            press(w, "Cancel");
          }
        },
    });
    EXPECT_EQ(form.activation(), 0) << close_window;
    EXPECT_TRUE(form.value().empty()) << close_window;
  }
}

TEST_F(SignalDialogTest, ParentIsInactiveWhileShownAndActiveAfter) {
  Fl_Window parent(200, 100, "parent");
  parent.end();
  OFD_IO_form form(&parent, basic, "INPUTS", {}, {"boolean"}, messages.dialogs());
  bool parent_active_while_shown = true;
  session play({[&](Fl_Window& w) {
    parent_active_while_shown = parent.active() != 0;
    press(w, "Cancel");
  }});
  EXPECT_EQ(form.activation(), 0);
  EXPECT_FALSE(parent_active_while_shown);
  EXPECT_TRUE(parent.active());
}

// The fields keep their places and sizes when the window grows; the list takes
// the new room.
TEST_F(SignalDialogTest, OnlyTheListStretches) {
  OFD_IO_form form(nullptr, basic, "INPUTS", {}, {"boolean"}, messages.dialogs());
  int list_w = 0, list_h = 0, add_x = 0, add_w = 0, ok_y = 0;
  session play({[&](Fl_Window& w) {
    w.resize(w.x(), w.y(), 790, 460);
    Fl_Browser* b = list(w);
    list_w = b->w();
    list_h = b->h();
    Fl_Widget* add = find_labelled(&w, "add signal");
    add_x = add->x();
    add_w = add->w();
    ok_y = find_labelled(&w, "OK")->y();
    press(w, "Cancel");
  }});
  form.activation();
  EXPECT_EQ(list_w, 430);
  EXPECT_EQ(list_h, 430);
  EXPECT_EQ(add_x, 40);
  EXPECT_EQ(add_w, 80);
  EXPECT_EQ(ok_y, 250);
}

// ---------------------------------------------------------------- types

TEST_F(SignalDialogTest, TypeDialogAddsRefusesDeletesAndConfirms) {
  OFD_TYPE_form form(nullptr, {"boolean", "integer"}, messages.dialogs());
  std::vector<std::string> after_refusals;
  std::string left_in_field;
  int width = 0;
  std::string caption;
  session play({
      [&](Fl_Window& w) {
        width = w.w();
        Fl_Widget* box = find_labelled(&w, "Types monitor");
        caption = box != nullptr ? box->label() : "";
      },
      together({type("  speed  "), click("add type")}),
      together({type("integer"), click("add type")}),
      together({type("2x"), click("add type")}),
      [&](Fl_Window& w) {
        after_refusals = lines(w);
        left_in_field = field(w)->value();
      },
      select_line(1),
      click("del type"),
      together({type(""), click("add type")}),
      click("OK"),
  });
  ASSERT_EQ(form.activation(), 1);
  EXPECT_EQ(width, 590);
  EXPECT_EQ(caption, "Types monitor");
  EXPECT_EQ(after_refusals, (std::vector<std::string>{"boolean", "integer", "speed"}));
  EXPECT_EQ(left_in_field, "2x");
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"\"integer\"\n is already defined...",
                                                      "\"2x\"\n is not a correct type name"}));
  EXPECT_EQ(form.value(), (std::vector<String>{"integer", "speed"}));
}

TEST_F(SignalDialogTest, TypeDialogCancelGivesNothingBack) {
  OFD_TYPE_form form(nullptr, {"boolean"}, messages.dialogs());
  EXPECT_EQ(form.value(), std::vector<String>{"boolean"});
  session play({together({type("speed"), click("add type")}), click("Cancel")});
  EXPECT_EQ(form.activation(), 0);
  EXPECT_TRUE(form.value().empty());
}

// A type in use stays, with a message naming what uses it; one unused goes.
TEST_F(SignalDialogTest, TypeDialogRefusesDeletingATypeInUse) {
  OFD_TYPE_form form(nullptr, {"boolean", "integer"}, messages.dialogs());
  form.refuse_deleting_used([](const String& type) {
    return type == "integer" ? std::vector<String>{"constant ZERO", "function incr"}
                             : std::vector<String>{};
  });
  std::vector<std::string> after_refusal;
  session play({select_line(2), click("del type"), [&](Fl_Window& w) { after_refusal = lines(w); },
                select_line(1), click("del type"), click("OK")});
  ASSERT_EQ(form.activation(), 1);
  EXPECT_EQ(after_refusal, (std::vector<std::string>{"boolean", "integer"}));
  EXPECT_EQ(form.value(), std::vector<String>{"integer"});
  EXPECT_EQ(messages.shown,
            std::vector<std::string>{"\"integer\"\n cannot be deleted: it is used by"
                                     "\n constant ZERO\n function incr"});
}

// Lines are shown as typed: a name starting with "@" is not a formatting code.
TEST_F(SignalDialogTest, ListLinesAreShownAsTyped) {
  OFD_TYPE_form form(nullptr, {"@circle"}, messages.dialogs());
  char format = 'x';
  session play({[&](Fl_Window& w) { format = list(w)->format_char(); }, click("OK")});
  ASSERT_EQ(form.activation(), 1);
  EXPECT_EQ(format, '\0');
}

// A name typed but not added is added by OK as "add signal" would; one that
// "add signal" refuses is refused again and the dialog stays open with it.
TEST_F(SignalDialogTest, OkAddsANameLeftInTheField) {
  OFD_IO_form form(nullptr, light_esterel, "INPUTS", {{"pure", "A"}}, {}, messages.dialogs());
  std::string kept;
  bool still_open = false;
  session play({type("2x"), click("OK"),
                [&](Fl_Window& w) {
                  still_open = w.shown() != 0;
                  kept = field(w)->value();
                },
                type("coin"), click("OK")});
  ASSERT_EQ(form.activation(), 1);
  EXPECT_TRUE(still_open);
  EXPECT_EQ(kept, "2x");
  EXPECT_EQ(messages.shown,
            std::vector<std::string>{pellox::not_correct_message("2x", "variable name")});
  ASSERT_EQ(form.value().size(), 2U);
  EXPECT_EQ(form.value()[1].nom(), "coin");
  EXPECT_EQ(form.value()[1].typev(), "pure");
}

} // namespace
