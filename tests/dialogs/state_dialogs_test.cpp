// The state and transition dialogs shown on the test program's own display and
// used as a user would: fields typed, menu items picked, buttons pressed.
// gtest comes before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "dialogs/state_dialogs.hpp"

#include "dialog_driver.hpp"
#include "dialog_watchdog.hpp"
#include "own_display.hpp"
#include "test_chart.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dialog_driver::find_labelled;
using dialog_driver::find_widget;
using dialog_driver::session;
using dialog_driver::then;

// ------------------------------------------------------------ the widgets

template <class W> W* find_kind(Fl_Group* group, const std::function<bool(W*)>& match = nullptr) {
  // The predicate accepts a widget only if it is a W, and only if `match` (when one is given) also
  // accepts it. With the default empty `match`, any W counts. The result is whatever `find_widget`
  // finds under that predicate, cast back to W, or nullptr.
  return static_cast<W*>(find_widget(group, [&match](Fl_Widget* w) {
    auto* typed = dynamic_cast<W*>(w);
    return typed != nullptr && (!match || match(typed));
  }));
}

// A widget that has the label but is of another kind also yields nullptr. `EXPECT_NE` records the
// failure without stopping the test, so callers must cope with a null member. `press` and
// `type_into` stop on one through their own `ASSERT_NE`.
template <class W> W* labelled(Fl_Group* group, const char* label) {
  auto* w = dynamic_cast<W*>(find_labelled(group, label));
  EXPECT_NE(w, nullptr) << "no widget \"" << label << "\"";
  return w;
}

// The action inputs, in order.
std::vector<Fl_Input*> action_inputs_of(Fl_Window& dialog) {
  // Only the direct children of the first scroll area are looked at, in child order, which is the
  // order of the actions. Its scrollbars and any non-input children fall out at the
  // `dynamic_cast`. With no scroll area the list is empty and a failure is recorded.
  std::vector<Fl_Input*> inputs;
  auto* area = find_kind<Fl_Scroll>(&dialog);
  EXPECT_NE(area, nullptr);
  if (area != nullptr) {
    for (int i = 0; i < area->children(); ++i) {
      if (auto* input = dynamic_cast<Fl_Input*>(area->child(i))) {
        inputs.push_back(input);
      }
    }
  }
  return inputs;
}

std::vector<std::string> texts_of(const std::vector<Fl_Input*>& inputs) {
  std::vector<std::string> texts;
  for (Fl_Input* input : inputs) {
    texts.emplace_back(input->value());
  }
  return texts;
}

// Positions are compared as one value. The `operator<<` below lets a failing `EXPECT_EQ` print
// "x,y wxh" instead of raw bytes.
struct box {
  int x, y, w, h;
  bool operator==(const box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const box& b) {
  return out << b.x << "," << b.y << " " << b.w << "x" << b.h;
}
// FLTK keeps a child widget's x and y relative to its window, so these boxes compare with the
// layout numbers the tests expect.
box box_of(const Fl_Widget* w) {
  return {w->x(), w->y(), w->w(), w->h()};
}

// What a user does.
void press(Fl_Widget* w) {
  ASSERT_NE(w, nullptr);
  w->do_callback();
}
// The whole text is set at once, then the callback reports the change, as the input does after an
// edit. No key event is sent; `type_keys` below does that instead.
void type_into(Fl_Input* input, const char* text) {
  ASSERT_NE(input, nullptr);
  input->value(text);
  input->do_callback();
}
// `picked` sets the menu's value to that item and runs its callback. The index counts entries of
// the menu array and is not checked against its size.
void pick(Fl_Menu_* menu, int item) {
  ASSERT_NE(menu, nullptr);
  menu->picked(&menu->menu()[item]);
}

// The widgets of the state dialog, as found at one moment. Steps that run after the dialog reacted
// gather them again from the window they are handed.
struct star_ui {
  Fl_Round_Button* normal;
  Fl_Round_Button* final;
  Fl_Input* label;
  Fl_Choice* run;
  Fl_Input* run_parameters;
  std::vector<Fl_Input*> actions;
  Fl_Button* ok;
  Fl_Button* cancel;
};

// Each member is looked up by its label. A missing one leaves nullptr and a recorded failure, and
// the test goes on.
star_ui star_ui_of(Fl_Window& dialog) {
  return {labelled<Fl_Round_Button>(&dialog, "N"),
          labelled<Fl_Round_Button>(&dialog, "F"),
          labelled<Fl_Input>(&dialog, "Label"),
          labelled<Fl_Choice>(&dialog, "Run"),
          labelled<Fl_Input>(&dialog, "Run parameters"),
          action_inputs_of(dialog),
          labelled<Fl_Button>(&dialog, "OK"),
          labelled<Fl_Button>(&dialog, "Cancel")};
}

// The widgets of the transition dialog; the two menus are found by their first item, not by their
// label.
struct trans_ui {
  Fl_Menu_Button* kind;
  Fl_Menu_Button* priority;
  Fl_Input* condition;
  std::vector<Fl_Input*> actions;
  Fl_Button* ok;
  Fl_Button* cancel;
};

// The label of a menu button changes with the item chosen, so a menu is recognised by its first
// item's text. FLTK's `size()` counts the terminating empty item, so "more than 1" means at least
// one real item. The null check guards against an unlabelled first item.
Fl_Menu_Button* menu_starting_with(Fl_Window& dialog, const std::string& first_item) {
  auto* menu = find_kind<Fl_Menu_Button>(&dialog, [&first_item](Fl_Menu_Button* m) {
    return m->size() > 1 && m->menu()[0].label() != nullptr && first_item == m->menu()[0].label();
  });
  EXPECT_NE(menu, nullptr) << "no menu starting with \"" << first_item << "\"";
  return menu;
}

// The kind menu starts with " Weak transition " and the priority menu with " Default ", whatever
// their current labels read.
trans_ui trans_ui_of(Fl_Window& dialog) {
  return {menu_starting_with(dialog, " Weak transition "),
          menu_starting_with(dialog, " Default "),
          labelled<Fl_Input>(&dialog, "Condition"),
          action_inputs_of(dialog),
          labelled<Fl_Button>(&dialog, "OK"),
          labelled<Fl_Button>(&dialog, "Cancel")};
}

// The refusal of a text with a double quote, as the user reads it.
std::string quote_refusal(const std::string& text) {
  return "\"" + text +
         "\"\n cannot be stored in a chart file (a double quote would end the text early)";
}

// A list has no index and prints poorly in gtest, so action ids are copied into a vector for
// `EXPECT_EQ`.
std::vector<int> ids(const std::list<int>& l) {
  return {l.begin(), l.end()};
}

// ------------------------------------------------------------ the fixture

class DialogTest : public watched_dialog_test {};

// A run whose module name has `name.size()` characters.
plx_declaration_progs run_named(const String& name) {
  // The file name and module name both come from `name`; the remaining tables are empty. The tests
  // derive state diameters from this module name's length.
  return plx_declaration_progs("/charts", name + ".plx", name, {}, {}, {});
}

// A chart of that model with actions "a0" .. "a<n-1>" and two runs: "timer"
// and a module name of 17 characters.
plx_tpen_fichier chart_with(int model, int actions = 4) {
  // Actions are named by index, so "a2" has id 2. The two runs give run 0 a 5-letter module and
  // run 1 a 17-letter one.
  test_chart::declarations d;
  d.model = model;
  for (int i = 0; i < actions; ++i) {
    d.actions.push_back("a" + std::to_string(i));
  }
  d.runs = {run_named("timer"), run_named("seventeen_letters")};
  // The two empty arguments leave the chart without states or transitions.
  return test_chart::make_chart(d, {}, {});
}

// The position 3.5, 7.25 is what `expect_same_place` later checks is left untouched. A run of -1
// is the value the tests use for no run.
plx_tpen_etat a_state(const String& name, std::list<int> actions = {}, int run = -1,
                      const String& renaming = "") {
  return test_chart::state(plx_tpen_etat::kind_normal, name, 3.5, 7.25, std::move(actions), run,
                           renaming);
}

// Runs the state dialog over `chart` with `act` as the user.
// Dialogs that only tell, into `messages`.
// Messages recorded; a question about a condition the checks cannot read is
// answered "Keep it", as the dialog kept every condition before it asked.
pellox::user_dialogs telling(std::vector<std::string>& messages) {
  // Both callbacks capture `messages` by reference, so the vector must outlive every dialog given
  // these callbacks.
  pellox::user_dialogs dialogs;
  dialogs.message = [&messages](const String& text) { messages.push_back(text); };
  dialogs.ask = [](const pellox::two_answers&) { return true; };
  return dialogs;
}

// Everything a test reads after a state dialog: the activation result, the state as the form
// returns it, the diagnostic lines and the messages shown.
struct star_run {
  int result;
  plx_tpen_etat value;
  std::string diagnostics;
  std::vector<std::string> messages;
};

// The order matters. The form is built with a run table, the chart's own unless `runs` gives
// another. Diagnostics and dialogs are installed, then the session is set up with `act` before
// `activation` starts the dialog. The session stays alive until the function returns, which covers
// the whole modal run. The value is read only after activation has ended.
star_run run_star(plx_tpen_fichier& chart, const plx_tpen_etat& state,
                  const std::function<void(Fl_Window&)>& act,
                  const std::vector<plx_declaration_progs>* runs = nullptr) {
  OFD_star_form form(nullptr, state, runs != nullptr ? *runs : chart.ma_table_progs_externes());
  std::string diagnostics;
  std::vector<std::string> messages;
  // Each diagnostic line is kept with a newline after it, so a test can compare the whole output
  // as one string.
  form.use_diagnostics([&diagnostics](const String& line) { diagnostics += line + "\n"; });
  form.use_dialogs(telling(messages));
  session play({act});
  const int result = form.activation(chart);
  return {result, form.value(), diagnostics, messages};
}

struct trans_run {
  int result;
  plx_tpen_transition value;
  std::vector<std::string> messages;
};

// The form is given the chart's model when built and the chart itself at activation, where the
// typed actions are looked up and appended.
trans_run run_trans(plx_tpen_fichier& chart, const plx_tpen_transition& transition,
                    const std::function<void(Fl_Window&)>& act) {
  OFD_trans_form form(nullptr, transition, chart.mon_modele());
  std::vector<std::string> messages;
  form.use_dialogs(telling(messages));
  session play({act});
  const int result = form.activation(chart);
  return {result, form.value(), messages};
}

// A transition from state 0 to state 1 with fixed bend points and label position.
// `expect_same_place` checks these against the edited result.
plx_tpen_transition a_transition(int kind = plx_tpen_transition::kind_strong, int priority = 2,
                                 const String& condition = "A and B",
                                 std::list<int> actions = {1}) {
  return test_chart::transition(0, 1, kind, {4.0, 5.0, 6.0, 7.0}, 8.5, 9.5, priority, condition,
                                std::move(actions));
}

// Everything the dialogs never touch.
void expect_same_place(const plx_tpen_etat& a, const plx_tpen_etat& b) {
  EXPECT_EQ(a.ma_posx(), b.ma_posx());
  EXPECT_EQ(a.ma_posy(), b.ma_posy());
}
// Both ends, the bend points and the label position of a transition must come back unchanged from
// the transition dialog.
void expect_same_place(const plx_tpen_transition& a, const plx_tpen_transition& b) {
  EXPECT_EQ(a.mon_ident_etat_amont(), b.mon_ident_etat_amont());
  EXPECT_EQ(a.mon_ident_etat_aval(), b.mon_ident_etat_aval());
  EXPECT_EQ(a.liste_positions(), b.liste_positions());
  EXPECT_EQ(a.posx_receptivite(), b.posx_receptivite());
  EXPECT_EQ(a.posy_receptivite(), b.posy_receptivite());
}

// ============================================================ state dialog

TEST_F(DialogTest, StateDialogLayout) {
  // The window's own resizable widget being the window itself makes every child scale with it, as
  // the resize test below relies on.
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_synccharts);
  std::vector<std::pair<std::string, box>> seen;
  box window{};
  bool resizable = false;
  run_star(chart, a_state("idle"), [&](Fl_Window& d) {
    window = {0, 0, d.w(), d.h()};
    resizable = d.resizable() == &d;
    for (const char* label :
         {"Type", "N", "F", "Label", "Run", "Run parameters", "Actions", "OK", "Cancel"}) {
      Fl_Widget* w = find_labelled(&d, label);
      seen.emplace_back(label, w != nullptr ? box_of(w) : box{});
    }
    const std::vector<Fl_Input*> actions = action_inputs_of(d);
    for (std::size_t i = 0; i < actions.size(); ++i) {
      seen.emplace_back("action " + std::to_string(i), box_of(actions[i]));
    }
    // Cancel ends the dialog, so the layout is read without changing the state.
    press(find_labelled(&d, "Cancel"));
  });
  EXPECT_EQ(window, (box{0, 0, 350, 570}));
  EXPECT_TRUE(resizable);
  std::vector<std::pair<std::string, box>> expected = {
      {"Type", {70, 25, 50, 20}},      {"N", {140, 20, 30, 30}},
      {"F", {180, 20, 30, 30}},        {"Label", {140, 70, 180, 30}},
      {"Run", {140, 110, 180, 30}},    {"Run parameters", {140, 140, 180, 30}},
      {"Actions", {100, 190, 80, 20}}, {"OK", {90, 510, 50, 40}},
      {"Cancel", {170, 510, 80, 40}}};
  // A state without actions still gets fourteen inputs, one row of 20 pixels each from y 210. That
  // is 210 + 20 × 13 = 470 for the last, above OK at 510.
  for (int i = 0; i < 14; ++i) {
    expected.emplace_back("action " + std::to_string(i), box{20, 210 + 20 * i, 300, 20});
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(DialogTest, StateDialogShowsTheStateAndConfirmsTheEdit) {
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_synccharts);
  // Actions 0 and 2 name "a0" and "a2". Run 0 is "timer". The renaming holds backslashes, so the
  // test also sees it is shown and kept verbatim.
  const plx_tpen_etat state = a_state("idle", {0, 2}, 0, "X\\A,Y\\B");
  std::vector<std::string> runs_listed;
  std::vector<std::string> actions_shown;
  std::string label, parameters;
  int normal = -1, final = -1, run = -1;
  const star_run r = run_star(chart, state, [&](Fl_Window& d) {
    star_ui ui = star_ui_of(d);
    label = ui.label->value();
    normal = ui.normal->value();
    final = ui.final->value();
    run = ui.run->value();
    // The loop stops before FLTK's terminating empty menu item.
    for (int i = 0; i + 1 < ui.run->size(); ++i) {
      runs_listed.emplace_back(ui.run->menu()[i].label());
    }
    parameters = ui.run_parameters->value();
    actions_shown = texts_of(ui.actions);
    // The user makes it a final state called " wait  here ".
    ui.final->setonly();
    type_into(ui.label, " wait  here ");
    press(ui.ok);
  });
  EXPECT_EQ(label, "idle");
  EXPECT_EQ(normal, 1);
  EXPECT_EQ(final, 0);
  EXPECT_EQ(runs_listed, (std::vector<std::string>{"none", "timer", "seventeen_letters"}));
  // Item 0 is "none", so run 0 shows as item 1: the item is always the run index plus one.
  EXPECT_EQ(run, 1);
  EXPECT_EQ(parameters, "X\\A,Y\\B");
  // Fourteen inputs: the two actions fill the first two, the rest stay empty.
  std::vector<std::string> expected_actions(14, "");
  expected_actions[0] = "a0";
  expected_actions[1] = "a2";
  EXPECT_EQ(actions_shown, expected_actions);

  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.value.mon_type(), plx_tpen_etat::kind_final);
  // The label " wait  here " comes back trimmed, with each inner space, the two here included,
  // turned into "_", which gives "wait__here".
  EXPECT_EQ(r.value.mon_nom(), "wait__here");
  EXPECT_EQ(r.value.mon_ident_run(), 0);
  EXPECT_EQ(r.value.mes_renomages_param_run(), "X\\A,Y\\B");
  // The diameter follows the module name: "timer" has 5 letters, so 5 / 3.4.
  EXPECT_DOUBLE_EQ(r.value.mon_diametre(), 5.0 / 3.4); // "timer"
  EXPECT_EQ(ids(r.value.mes_actions()), (std::vector<int>{0, 2}));
  expect_same_place(r.value, state);
  // Only names already in the table were used, so the table keeps its four actions.
  EXPECT_EQ(chart.nbr_actions(), 4);
  EXPECT_EQ(r.diagnostics, "");
}

struct leave_case {
  const char* name;
  void (*leave)(Fl_Window& dialog);
};
void PrintTo(const leave_case& c, std::ostream* out) {
  *out << c.name;
}

// The two ways out that must discard the edit. `do_callback` on the window is what the window
// manager's close control triggers.
const leave_case leave_cases[] = {
    {"cancel", [](Fl_Window& d) { press(find_labelled(&d, "Cancel")); }},
    {"window_closed", [](Fl_Window& d) { d.do_callback(); }},
};

class StateDialogLeaveTest : public DialogTest, public ::testing::WithParamInterface<leave_case> {};

// Every kind of field is changed, including an action name that is not yet in the table, before
// leaving.
TEST_P(StateDialogLeaveTest, ChangesNothing) {
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_light_esterel);
  const plx_tpen_etat state = a_state("idle", {1}, 1, "R");
  const int stamp = chart.modif_signature();
  const star_run r = run_star(chart, state, [](Fl_Window& d) {
    star_ui ui = star_ui_of(d);
    ui.final->setonly();
    type_into(ui.label, "other");
    ui.run->value(0);
    type_into(ui.actions[0], "brand_new");
    type_into(ui.actions[1], "a3");
    GetParam().leave(d);
  });
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.value.mon_type(), plx_tpen_etat::kind_normal);
  EXPECT_EQ(r.value.mon_nom(), "idle");
  EXPECT_EQ(r.value.mon_ident_run(), 1);
  EXPECT_EQ(r.value.mes_renomages_param_run(), "R");
  EXPECT_EQ(r.value.mon_diametre(), state.mon_diametre());
  EXPECT_EQ(ids(r.value.mes_actions()), std::vector<int>{1});
  // "brand_new" was typed but never appended, so leaving without OK adds no action.
  EXPECT_EQ(chart.ma_table_actions(), (std::vector<String>{"a0", "a1", "a2", "a3"}));
  // An unchanged signature shows the chart was not marked modified.
  EXPECT_EQ(chart.modif_signature(), stamp);
}

INSTANTIATE_TEST_SUITE_P(Leaving, StateDialogLeaveTest, ::testing::ValuesIn(leave_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Worked through with the table {"go","stop","go"}. "go" gives id 2, the last equal entry. "fresh"
// is appended as 3, "stop" gives 1, and "fresh" again reuses 3. " go" differs from "go" by its
// space, so it is appended as 4. The empty inputs add nothing, which leaves {2, 3, 1, 3, 4}.
TEST_F(DialogTest, StateDialogLooksActionsUpByTheLastEqualEntryAndAppendsNewOnes) {
  test_chart::declarations d;
  d.model = plx_tpen_fichier::model_synccharts;
  d.actions = {"go", "stop", "go"};
  plx_tpen_fichier chart = test_chart::make_chart(d, {}, {});
  const star_run r = run_star(chart, a_state("s"), [](Fl_Window& dlg) {
    star_ui ui = star_ui_of(dlg);
    type_into(ui.actions[1], "go");
    type_into(ui.actions[3], "fresh");
    type_into(ui.actions[4], "stop");
    type_into(ui.actions[6], "fresh"); // the same new name twice: one new entry
    type_into(ui.actions[9], " go");   // taken exactly as typed: not "go"
    press(ui.ok);
  });
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(ids(r.value.mes_actions()), (std::vector<int>{2, 3, 1, 3, 4}));
  EXPECT_EQ(chart.ma_table_actions(), (std::vector<String>{"go", "stop", "go", "fresh", " go"}));
}

// One run-choice scenario. The choice item is the run index plus one, item 0 being "none".
struct run_case {
  const char* name;
  int model;
  int state_run;  // the state's run before
  int pick;       // the item picked in the run choice; -1: left alone
  bool run_shown; // the run widgets are shown
  int shown_item; // the item the choice shows when the dialog opens
  int run_after;
  double diameter_after;
  const char* renaming_after;
};
void PrintTo(const run_case& c, std::ostream* out) {
  *out << c.name;
}

class StateDialogRunTest : public DialogTest, public ::testing::WithParamInterface<run_case> {};

TEST_P(StateDialogRunTest, RunChoiceAndDiameter) {
  const run_case& c = GetParam();
  plx_tpen_fichier chart = chart_with(c.model);
  plx_tpen_etat state = a_state("s", {}, c.state_run, "P\\Q");
  state.change_mon_diametre(2.5);
  bool run_shown = false, parameters_shown = false;
  int shown_item = -1;
  const star_run r = run_star(chart, state, [&](Fl_Window& d) {
    star_ui ui = star_ui_of(d);
    run_shown = ui.run->visible() != 0;
    parameters_shown = ui.run_parameters->visible() != 0;
    shown_item = ui.run->value();
    // A negative `pick` leaves the choice as the dialog opened it, so the state's own run is
    // confirmed.
    if (c.pick >= 0) {
      pick(ui.run, c.pick);
    }
    press(ui.ok);
  });
  EXPECT_EQ(run_shown, c.run_shown);
  EXPECT_EQ(parameters_shown, c.run_shown);
  if (c.run_shown) {
    EXPECT_EQ(shown_item, c.shown_item);
  }
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.value.mon_ident_run(), c.run_after);
  EXPECT_DOUBLE_EQ(r.value.mon_diametre(), c.diameter_after);
  EXPECT_EQ(r.value.mes_renomages_param_run(), c.renaming_after);
}

// Model numbers as `chart_with` takes them: 0 and 1 are the automaton models without runs, and 2
// and 3 are light Esterel and SyncCharts. For example, picking item 2 gives run 1, the 17-letter
// module, so 17 / 3.4 = 5.0. Choosing "none" or a run of -1 empties the renaming and gives
// diameter 1.0.
INSTANTIATE_TEST_SUITE_P(
    Runs, StateDialogRunTest,
    ::testing::Values(
        // 17 characters give 17 / 3.4 = 5.
        run_case{"synccharts_seventeen", 3, -1, 2, true, 0, 1, 5.0, "P\\Q"},
        run_case{"light_esterel_kept", 2, 1, -1, true, 2, 1, 5.0, "P\\Q"},
        run_case{"synccharts_none_drops_renaming", 3, 0, 0, true, 1, -1, 1.0, ""},
        // A run index the table does not have shows as "none".
        run_case{"index_outside_table", 3, 7, -1, true, 0, -1, 1.0, ""},
        // The automaton models have no runs: confirming removes any.
        run_case{"basic_automaton_removes_run", 0, 0, -1, false, 0, -1, 1.0, ""},
        run_case{"parallel_automata_removes_run", 1, 1, -1, false, 0, -1, 1.0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A short module name never shrinks its state below the diameter of any state:
// the dialog gives what a reload of the chart gives.
TEST_F(DialogTest, AShortRunNameKeepsTheStateAsLargeAsAReloadDoes) {
  // A one-letter module would give 1 / 3.4 ≈ 0.29, yet the result is 1.0. The state is then put in
  // the chart and normalised, to check a reload would give the same 1.0.
  test_chart::declarations d;
  d.model = plx_tpen_fichier::model_synccharts;
  d.runs = {run_named("X")};
  plx_tpen_fichier chart = test_chart::make_chart(d, {}, {});
  const star_run r = run_star(chart, a_state("s"), [](Fl_Window& dlg) {
    star_ui ui = star_ui_of(dlg);
    pick(ui.run, 1);
    press(ui.ok);
  });
  ASSERT_EQ(r.result, 1);
  ASSERT_EQ(r.value.mon_ident_run(), 0);
  EXPECT_DOUBLE_EQ(r.value.mon_diametre(), 1.0);
  chart.ma_table_etats().push_back(r.value);
  chart.normalise_diametre_etats();
  EXPECT_DOUBLE_EQ(chart.ma_table_etats().back().mon_diametre(), r.value.mon_diametre());
}

TEST_F(DialogTest, StateDialogKindFollowsTheRadioButtons) {
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_basic);
  plx_tpen_etat final_state = a_state("end");
  // `final()` turns the state into a final one before the dialog shows it, so the F button starts
  // set.
  final_state.final();
  int normal = -1, final = -1;
  const star_run r = run_star(chart, final_state, [&](Fl_Window& d) {
    star_ui ui = star_ui_of(d);
    normal = ui.normal->value();
    final = ui.final->value();
    ui.normal->setonly();
    press(ui.ok);
  });
  EXPECT_EQ(normal, 0);
  EXPECT_EQ(final, 1);
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.value.mon_type(), plx_tpen_etat::kind_normal);
}

// A count that differs gives both diagnostic lines; a same-length table with another module gives
// only the table line. In every case the dialog still confirms with the table it was built on, not
// the chart's.
TEST_F(DialogTest, StateDialogTellsWhenTheRunTableChangedSinceItWasBuilt) {
  struct table_case {
    const char* name;
    std::vector<plx_declaration_progs> given;
    std::string expected;
  };
  const std::string count_line = "nb_runs internal error about OFD_star_form::activation() \n";
  const std::string table_line = "table_runs internal error about OFD_star_form::activation() \n";
  const std::vector<table_case> cases = {
      {"same", {run_named("timer"), run_named("seventeen_letters")}, ""},
      {"other_module", {run_named("timer"), run_named("clock")}, table_line},
      {"one_less", {run_named("timer")}, count_line + table_line},
  };
  for (const table_case& c : cases) {
    SCOPED_TRACE(c.name);
    plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_synccharts);
    // The dialog goes on with the table it was given.
    const star_run r = run_star(
        chart, a_state("s"),
        [](Fl_Window& d) {
          star_ui ui = star_ui_of(d);
          // Two below the size skips the terminating empty item, so this is the last real run.
          // That run's index is the table size minus one, which the result is checked against.
          pick(ui.run, ui.run->size() - 2); // the last run of the given table
          press(ui.ok);
        },
        &c.given);
    EXPECT_EQ(r.diagnostics, c.expected);
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.value.mon_ident_run(), static_cast<int>(c.given.size()) - 1);
    // "timer", "clock" and "seventeen_letters" give 5 / 3.4, 5 / 3.4 and 17 / 3.4 from their
    // lengths.
    EXPECT_DOUBLE_EQ(r.value.mon_diametre(),
                     static_cast<double>(c.given.back().nom_module().size()) / 3.4);
  }
}

// 15 actions: more than the fourteen rows of the layout; all are shown and kept.
TEST_F(DialogTest, StateDialogKeepsEveryAction) {
  // The ids go 14 down to 0, so a shown order matching them proves the inputs follow the state's
  // order, not the table's.
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_synccharts, 15);
  std::list<int> fifteen;
  std::vector<std::string> expected_shown;
  for (int i = 0; i < 15; ++i) {
    fifteen.push_back(14 - i);
    expected_shown.push_back("a" + std::to_string(14 - i));
  }
  // Fifteen filled inputs plus one free: sixteen before typing, seventeen after.
  expected_shown.emplace_back(""); // a free input for a new action
  std::vector<std::string> shown;
  std::size_t after_typing = 0;
  bool scrollbar = false;
  const star_run r = run_star(chart, a_state("busy", fifteen), [&](Fl_Window& d) {
    Fl::flush(); // the area decides on its scrollbar when drawn
    scrollbar = find_kind<Fl_Scroll>(&d)->scrollbar.visible() != 0;
    star_ui ui = star_ui_of(d);
    shown = texts_of(ui.actions);
    // Typing into the free input makes another one.
    type_into(ui.actions.back(), "sixteenth");
    // The inputs are looked up again in a later step, once the dialog has handled the typing and
    // added its new input.
    then([&](Fl_Window& again) {
      after_typing = action_inputs_of(again).size();
      press(find_labelled(&again, "OK"));
    });
  });
  EXPECT_EQ(shown, expected_shown);
  EXPECT_TRUE(scrollbar);
  EXPECT_EQ(after_typing, 17u);
  ASSERT_EQ(r.result, 1);
  std::vector<int> expected_ids(fifteen.begin(), fifteen.end());
  // "sixteenth" is new, so it is appended after the fifteen table entries and gets id 15.
  expected_ids.push_back(15);
  EXPECT_EQ(ids(r.value.mes_actions()), expected_ids);
  EXPECT_EQ(chart.ma_table_actions().back(), "sixteenth");
}

// Keys typed into an input as the toolkit delivers them.
void type_keys(Fl_Input* input, const std::string& text) {
  ASSERT_NE(input, nullptr);
  ASSERT_TRUE(input->take_focus());
  for (char c : text) {
    char typed[2] = {c, '\0'};
    // The cast keeps a character above 127 from turning into a negative key symbol. A zero state
    // means no modifier key is held.
    Fl::e_keysym = static_cast<unsigned char>(c);
    Fl::e_state = 0;
    Fl::e_text = typed;
    Fl::e_length = 1;
    Fl::handle(FL_KEYBOARD, input->window());
  }
}

// Fourteen actions fill the layout; a fifteenth can still be typed, and typing
// into the free input offers the next one.
TEST_F(DialogTest, StateDialogTakesANewActionAfterFourteen) {
  // Fourteen actions fill every row of the layout; with the free input there are fifteen inputs.
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_light_esterel, 14);
  std::list<int> fourteen;
  for (int i = 0; i < 14; ++i) {
    fourteen.push_back(i);
  }
  std::size_t before = 0, after = 0;
  std::string typed;
  const star_run r = run_star(chart, a_state("full", fourteen), [&](Fl_Window& d) {
    std::vector<Fl_Input*> inputs = action_inputs_of(d);
    before = inputs.size();
    type_keys(inputs.back(), "beep");
    then([&](Fl_Window& again) {
      std::vector<Fl_Input*> now = action_inputs_of(again);
      after = now.size();
      // Index 14 is the input that was free before typing; the new free one is index 15.
      typed = now[14]->value();
      press(find_labelled(&again, "OK"));
    });
  });
  EXPECT_EQ(before, 15u);
  EXPECT_EQ(after, 16u);
  EXPECT_EQ(typed, "beep");
  ASSERT_EQ(r.result, 1);
  std::vector<int> expected(fourteen.begin(), fourteen.end());
  // "beep" is new to a table of fourteen, so it is appended with id 14.
  expected.push_back(14);
  EXPECT_EQ(ids(r.value.mes_actions()), expected);
  EXPECT_EQ(chart.ma_table_actions().back(), "beep");
}

// The window is resizable as a whole: the action inputs follow like the rest,
// those beyond the fourteen included.
TEST_F(DialogTest, StateDialogActionsFollowAResize) {
  // Fifteen actions make a sixteenth, free input. Typing into it adds a seventeenth, which checks
  // that inputs made after the resize are placed at the new scale too.
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_synccharts, 15);
  std::list<int> fifteen;
  for (int i = 0; i < 15; ++i) {
    fifteen.push_back(i);
  }
  std::vector<box> seen;
  box label{};
  run_star(chart, a_state("s", fifteen), [&](Fl_Window& d) {
    // From 350 × 570, that is 1.5 × 1.2: the label moves from {140,70,180,30} to {210,84,270,36}.
    d.size(525, 684); // wider by half, taller by a fifth
    label = box_of(find_labelled(&d, "Label"));
    std::vector<Fl_Input*> inputs = action_inputs_of(d);
    type_into(inputs.back(), "more"); // a new input after the resize
    then([&](Fl_Window& again) {
      for (Fl_Input* input : action_inputs_of(again)) {
        seen.push_back(box_of(input));
      }
      press(find_labelled(&again, "Cancel"));
    });
  });
  EXPECT_EQ(label, (box{210, 84, 270, 36}));
  ASSERT_EQ(seen.size(), 17u);
  // Each action row {20, 210 + 20i, 300, 20} scales to {30, 252 + 24i, 450, 24}, the seventeenth
  // included.
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(seen[static_cast<std::size_t>(i)], (box{30, 252 + 24 * i, 450, 24})) << i;
  }
}

// One field holding a double quote. After mending, every case confirms the same state, so the
// checks below are shared.
struct refusal_case {
  const char* name;
  // Types the refused text into its field.
  void (*type_bad)(star_ui& ui);
  // Mends it.
  void (*mend)(star_ui& ui);
  const char* refused; // the text the message names
};
void PrintTo(const refusal_case& c, std::ostream* out) {
  *out << c.name;
}

class StateDialogRefusalTest : public DialogTest,
                               public ::testing::WithParamInterface<refusal_case> {};

// One message counted before the second OK proves the refusal came at the first OK, with the
// dialog still open.
TEST_P(StateDialogRefusalTest, DoubleQuoteIsRefusedAndTheDialogStaysOpen) {
  const refusal_case& c = GetParam();
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_synccharts);
  bool still_shown = false;
  std::size_t messages_while_open = 0;
  std::vector<std::string> messages;
  OFD_star_form form(nullptr, a_state("s"), chart.ma_table_progs_externes());
  form.use_dialogs(telling(messages));
  session play({[&](Fl_Window& d) {
    star_ui ui = star_ui_of(d);
    // A run is chosen so the run parameters are kept; with "none" the renaming would be emptied
    // and could not be checked.
    pick(ui.run, 1);
    c.type_bad(ui);
    press(ui.ok);
    // Once the loop has seen "OK", the user reads the message and mends the text.
    then([&](Fl_Window& again) {
      still_shown = again.shown() != 0;
      messages_while_open = messages.size();
      star_ui mended = star_ui_of(again);
      c.mend(mended);
      press(mended.ok);
    });
  }});
  ASSERT_EQ(form.activation(chart), 1);
  EXPECT_TRUE(still_shown);
  EXPECT_EQ(messages_while_open, 1u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], quote_refusal(c.refused));
  const plx_tpen_etat v = form.value();
  // "s 1" becomes "s_1", as spaces in a state name do.
  EXPECT_EQ(v.mon_nom(), "s_1");
  EXPECT_EQ(v.mes_renomages_param_run(), "X\\A");
  EXPECT_EQ(ids(v.mes_actions()), std::vector<int>{4});
  // Only "emit" is appended. A refused action text, like "emit \"x\"" in the third case, never
  // reaches the table.
  EXPECT_EQ(chart.ma_table_actions(), (std::vector<String>{"a0", "a1", "a2", "a3", "emit"}));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, StateDialogRefusalTest,
    ::testing::Values(refusal_case{"state_name",
                                   [](star_ui& ui) {
                                     type_into(ui.label, "say \"hi\"");
                                     type_into(ui.run_parameters, "X\\A");
                                     type_into(ui.actions[0], "emit");
                                   },
                                   [](star_ui& ui) { type_into(ui.label, "s 1"); }, "say \"hi\""},
                      refusal_case{"renaming",
                                   [](star_ui& ui) {
                                     type_into(ui.label, "s 1");
                                     type_into(ui.run_parameters, "X\\\"A\"");
                                     type_into(ui.actions[0], "emit");
                                   },
                                   [](star_ui& ui) { type_into(ui.run_parameters, "X\\A"); },
                                   "X\\\"A\""},
                      // A refused action is not appended to the table: only the mended one is.
                      refusal_case{"action",
                                   [](star_ui& ui) {
                                     type_into(ui.label, "s 1");
                                     type_into(ui.run_parameters, "X\\A");
                                     type_into(ui.actions[0], "emit \"x\"");
                                   },
                                   [](star_ui& ui) { type_into(ui.actions[0], "emit"); },
                                   "emit \"x\""}),
    [](const auto& info) { return std::string(info.param.name); });

// "fine" is valid and new but is typed next to a refused action. Cancelling after the refusal must
// leave it out of the table too.
TEST_F(DialogTest, StateDialogRefusalThenCancelChangesNothing) {
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_synccharts);
  std::vector<std::string> messages;
  OFD_star_form form(nullptr, a_state("s"), chart.ma_table_progs_externes());
  form.use_dialogs(telling(messages));
  session play({[&](Fl_Window& d) {
    star_ui ui = star_ui_of(d);
    type_into(ui.actions[0], "fine");
    type_into(ui.actions[1], "bad\"");
    press(ui.ok);
    then([](Fl_Window& again) { press(find_labelled(&again, "Cancel")); });
  }});
  EXPECT_EQ(form.activation(chart), 0);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(form.value().mon_nom(), "s");
  // Four actions still: a refusal at OK appends nothing, not even the valid names typed with it.
  EXPECT_EQ(chart.nbr_actions(), 4);
}

// ======================================================= transition dialog

TEST_F(DialogTest, TransitionDialogLayoutPerModel) {
  // Per model: whether the kind menu is shown, the y of the priority and condition row, and
  // whether the suspend item is active. Models 0 and 1 hide the kind, so their row moves up from
  // 70 to 40. Model 2 greys out suspension.
  struct layout_case {
    int model;
    bool kind_shown;
    int row_y;
    bool suspend_active;
  };
  const layout_case cases[] = {
      {0, false, 40, true}, {1, false, 40, true}, {2, true, 70, false}, {3, true, 70, true}};
  for (const layout_case& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model));
    plx_tpen_fichier chart = chart_with(c.model);
    box window{}, kind{}, priority{}, condition{}, caption{}, ok{}, cancel{};
    bool kind_shown = false;
    std::vector<bool> kind_items_active;
    std::vector<std::string> kind_items, priority_items;
    std::vector<box> actions;
    run_trans(chart, a_transition(), [&](Fl_Window& d) {
      trans_ui ui = trans_ui_of(d);
      window = {0, 0, d.w(), d.h()};
      kind = box_of(ui.kind);
      kind_shown = ui.kind->visible() != 0;
      priority = box_of(ui.priority);
      condition = box_of(ui.condition);
      caption = box_of(find_labelled(&d, "Actions"));
      ok = box_of(ui.ok);
      cancel = box_of(ui.cancel);
      for (int i = 0; i + 1 < ui.kind->size(); ++i) {
        kind_items.emplace_back(ui.kind->menu()[i].label());
        kind_items_active.push_back(ui.kind->menu()[i].active() != 0);
      }
      for (int i = 0; i + 1 < ui.priority->size(); ++i) {
        priority_items.emplace_back(ui.priority->menu()[i].label());
      }
      for (Fl_Input* input : ui.actions) {
        actions.push_back(box_of(input));
      }
      press(ui.cancel);
    });
    EXPECT_EQ(window, (box{0, 0, 580, 360}));
    // The kind menu keeps its place even in the models that hide it.
    EXPECT_EQ(kind, (box{160, 20, 160, 30}));
    EXPECT_EQ(kind_shown, c.kind_shown);
    EXPECT_EQ(priority, (box{10, c.row_y, 120, 30}));
    EXPECT_EQ(condition, (box{220, c.row_y, 330, 30}));
    EXPECT_EQ(caption, (box{80, 120, 80, 20}));
    EXPECT_EQ(ok, (box{170, 310, 50, 40}));
    EXPECT_EQ(cancel, (box{230, 310, 80, 40}));
    EXPECT_EQ(kind_items,
              (std::vector<std::string>{" Weak transition ", " Strong transition ",
                                        " Suspend transition ", " Normal Term. transition "}));
    EXPECT_EQ(kind_items_active, (std::vector<bool>{true, true, c.suspend_active, true}));
    EXPECT_EQ(priority_items,
              (std::vector<std::string>{" Default ", " No priority ", " 1 ", " 2 ", " 3 ", " 4 ",
                                        " 5 ", " 6 ", " 7 ", " 8 ", " 9 ", " 10 "}));
    std::vector<box> expected_actions;
    // Two columns of seven. The second column's rows 7 to 13 sit at y 10 + 20i, which is 150 to
    // 270, level with the first column's 150 + 20i.
    for (int i = 0; i < 7; ++i) {
      expected_actions.push_back({20, 150 + 20 * i, 260, 20});
    }
    for (int i = 7; i < 14; ++i) {
      expected_actions.push_back({290, 10 + 20 * i, 260, 20});
    }
    EXPECT_EQ(actions, expected_actions);
  }
}

TEST_F(DialogTest, TransitionDialogShowsTheTransition) {
  struct shown_case {
    int kind;
    int priority;
    const char* kind_label;
    const char* priority_label;
  };
  // The priority item is always the priority plus one: -1 is " Default ", 0 is " No priority ",
  // and n is " n ". The label reads " Priority n " rather than the item text.
  const shown_case cases[] = {{0, -1, " Weak transition ", " Default "},
                              {1, 0, " Strong transition ", " No priority "},
                              {2, 1, " Suspend transition ", " Priority 1 "},
                              {3, 10, " Normal Term. transition ", " Priority 10 "}};
  for (const shown_case& c : cases) {
    SCOPED_TRACE(c.kind_label);
    plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_synccharts);
    std::string kind_label, priority_label, condition;
    int kind_item = -1, priority_item = -1;
    std::vector<std::string> actions;
    // Action 9 is outside the table: its input stays empty.
    run_trans(chart, a_transition(c.kind, c.priority, "A and not B", {3, 9, 0}), [&](Fl_Window& d) {
      trans_ui ui = trans_ui_of(d);
      kind_label = ui.kind->label();
      kind_item = ui.kind->value();
      priority_label = ui.priority->label();
      priority_item = ui.priority->value();
      condition = ui.condition->value();
      actions = texts_of(ui.actions);
      press(ui.cancel);
    });
    EXPECT_EQ(kind_label, c.kind_label);
    EXPECT_EQ(kind_item, c.kind);
    EXPECT_EQ(priority_label, c.priority_label);
    EXPECT_EQ(priority_item, c.priority + 1);
    EXPECT_EQ(condition, "A and not B");
    std::vector<std::string> expected(14, "");
    expected[0] = "a3";
    expected[2] = "a0";
    EXPECT_EQ(actions, expected);
  }
}

TEST_F(DialogTest, TransitionDialogPriorityBeforeAnyChoiceIsLabelledPriority) {
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_synccharts);
  std::string label;
  // Priority 11 has no item (the last is " 10 " at index 11), so the menu shows the plain label
  // "Priority" and no item is chosen.
  const trans_run r = run_trans(chart, a_transition(1, 11), [&](Fl_Window& d) {
    trans_ui ui = trans_ui_of(d);
    label = ui.priority->label();
    press(ui.ok);
  });
  EXPECT_EQ(label, "Priority");
  ASSERT_EQ(r.result, 1);
  // Not touching the menu keeps 11, though it cannot be chosen.
  EXPECT_EQ(r.value.ma_priorite(), 11); // an unchanged menu keeps the priority
}

// One menu scenario. `priority_pick` is an item index, so the stored priority is that index minus
// one; -1 leaves the priority menu alone.
struct menu_case {
  const char* name;
  int model;
  int kind_before;
  int kind_pick; // -1: the kind menu is left alone
  int priority_pick;
  int kind_after;
  int priority_after;
  const char* kind_label_after;
  const char* priority_label_after;
};
void PrintTo(const menu_case& c, std::ostream* out) {
  *out << c.name;
}

class TransitionMenuTest : public DialogTest, public ::testing::WithParamInterface<menu_case> {};

TEST_P(TransitionMenuTest, ChosenItemsAreStored) {
  const menu_case& c = GetParam();
  plx_tpen_fichier chart = chart_with(c.model);
  const plx_tpen_transition before = a_transition(c.kind_before, 2);
  std::string kind_label, priority_label;
  const trans_run r = run_trans(chart, before, [&](Fl_Window& d) {
    trans_ui ui = trans_ui_of(d);
    if (c.kind_pick >= 0) {
      pick(ui.kind, c.kind_pick);
    }
    if (c.priority_pick >= 0) {
      pick(ui.priority, c.priority_pick);
    }
    // The labels change when the loop has seen the menus: look after it did.
    then([&](Fl_Window& again) {
      trans_ui seen = trans_ui_of(again);
      // The kind label may be null, so it is read with a guard before building a string.
      kind_label = seen.kind->label() != nullptr ? seen.kind->label() : "";
      priority_label = seen.priority->label();
      press(seen.ok);
    });
  });
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.value.mon_type_trans(), c.kind_after);
  EXPECT_EQ(r.value.ma_priorite(), c.priority_after);
  EXPECT_EQ(kind_label, c.kind_label_after);
  EXPECT_EQ(priority_label, c.priority_label_after);
  EXPECT_EQ(r.value.ma_receptivite(), "A and B");
  EXPECT_EQ(ids(r.value.mes_actions()), std::vector<int>{1});
  expect_same_place(r.value, before);
}

// For example, item 5 stores priority 4 and item 11 stores 10. In light Esterel, picking the
// inactive suspend item leaves the kind weak. In the automaton models the hidden kind menu is left
// alone, so the stored kind is the one given.
INSTANTIATE_TEST_SUITE_P(
    Menus, TransitionMenuTest,
    ::testing::Values(
        // " Default " is priority -1, drawn "<other> " by the view.
        menu_case{"default", 3, 1, -1, 0, 1, -1, " Strong transition ", " Default "},
        menu_case{"no_priority", 3, 1, 3, 1, 3, 0, " Normal Term. transition ", " No priority "},
        menu_case{"priority_4", 2, 1, 0, 5, 0, 4, " Weak transition ", " Priority 4 "},
        menu_case{"priority_10", 3, 0, 2, 11, 2, 10, " Suspend transition ", " Priority 10 "},
        menu_case{"unchanged", 3, 3, -1, -1, 3, 2, " Normal Term. transition ", " Priority 2 "},
        // Light Esterel has no suspension: the item cannot be chosen.
        menu_case{"light_esterel_suspend", 2, 0, 2, -1, 0, 2, " Weak transition ", " Priority 2 "},
        // The automaton models keep their kind whatever it is.
        menu_case{"basic_keeps_kind", 0, 3, -1, 4, 3, 3, " Normal Term. transition ",
                  " Priority 3 "},
        menu_case{"parallel_keeps_kind", 1, 0, -1, 1, 0, 0, " Weak transition ", " No priority "}),
    [](const auto& info) { return std::string(info.param.name); });

// The inputs "tick" and "A" are declared, so the new condition reads and confirms without a
// question.
TEST_F(DialogTest, TransitionDialogConfirmsConditionAndActions) {
  test_chart::declarations d;
  d.model = plx_tpen_fichier::model_synccharts;
  d.actions = {"go", "stop", "go"};
  d.inputs = {{"pure", "tick"}, {"pure", "A"}};
  plx_tpen_fichier chart = test_chart::make_chart(d, {}, {});
  const plx_tpen_transition before = a_transition(1, 0, "A", {0, 1});
  const trans_run r = run_trans(chart, before, [](Fl_Window& dlg) {
    trans_ui ui = trans_ui_of(dlg);
    type_into(ui.condition, "  tick and  not  A ");
    // Emptying the first input removes that action rather than leaving an empty entry.
    type_into(ui.actions[0], "");
    type_into(ui.actions[1], "go");
    type_into(ui.actions[8], "beep"); // right column
    type_into(ui.actions[13], "stop");
    press(ui.ok);
  });
  ASSERT_EQ(r.result, 1);
  // The condition is stored exactly as typed, spaces included, unlike a state's name.
  EXPECT_EQ(r.value.ma_receptivite(), "  tick and  not  A ");
  // With {"go","stop","go"}: "go" gives 2, the last equal entry. "beep" is appended as 3, and
  // "stop" gives 1. The empty inputs add nothing.
  EXPECT_EQ(ids(r.value.mes_actions()), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(chart.ma_table_actions(), (std::vector<String>{"go", "stop", "go", "beep"}));
  expect_same_place(r.value, before);
}

// A changed condition the checks cannot read is questioned at OK: the user goes
// back to it (the safe answer) or keeps it. One that reads, or one left as it was,
// is not questioned.
TEST_F(DialogTest, TransitionDialogQuestionsAConditionTheChecksCannotRead) {
  // The transition starts with "x or y", so typing that text again is no change and is never asked
  // about. `reason_part` is what the question must contain.
  struct condition_case {
    const char* typed;
    const char* reason_part; // "" : no question
  };
  const condition_case cases[] = {
      {"a / b", "cannot be read"},
      {"a and (b", "cannot be read"},
      {"<2> a", "priority"},
      {"a and not b", ""},
      {"x or y", ""}, // left as it was: not asked, though it names nothing declared
  };
  for (const condition_case& c : cases) {
    SCOPED_TRACE(c.typed);
    test_chart::declarations d;
    d.model = plx_tpen_fichier::model_synccharts;
    d.inputs = {{"pure", "a"}, {"pure", "b"}};
    plx_tpen_fichier chart = test_chart::make_chart(d, {}, {});
    // The question's answer: true keeps the condition and lets OK finish; false sends the user
    // back to the dialog.
    for (const bool keep : {false, true}) {
      std::vector<pellox::two_answers> asked;
      pellox::user_dialogs dialogs;
      dialogs.ask = [&asked, keep](const pellox::two_answers& q) {
        asked.push_back(q);
        return keep;
      };
      OFD_trans_form form(nullptr, a_transition(1, 2, "x or y"), chart.mon_modele());
      form.use_dialogs(dialogs);
      // Only a questioned condition answered "go back" leaves the dialog open; the test then
      // cancels it, so the activation gives 0.
      const bool stays = *c.reason_part != '\0' && !keep;
      bool stayed = false;
      session play({[&](Fl_Window& dlg) {
        type_into(trans_ui_of(dlg).condition, c.typed);
        press(trans_ui_of(dlg).ok);
        if (stays) {
          then([&](Fl_Window& again) {
            stayed = again.shown() != 0;
            press(trans_ui_of(again).cancel);
          });
        }
      }});
      const int result = form.activation(chart);
      if (*c.reason_part == '\0') {
        EXPECT_TRUE(asked.empty());
        EXPECT_EQ(result, 1);
        continue;
      }
      ASSERT_EQ(asked.size(), 1U);
      // The question must name both the typed condition and why it was questioned.
      EXPECT_NE(asked[0].text.find(c.typed), std::string::npos) << asked[0].text;
      EXPECT_NE(asked[0].text.find(c.reason_part), std::string::npos) << asked[0].text;
      EXPECT_EQ(result, keep ? 1 : 0);
      EXPECT_EQ(stayed, stays);
      if (keep) {
        EXPECT_EQ(form.value().ma_receptivite(), c.typed);
      }
    }
  }
}

TEST_F(DialogTest, TransitionDialogEmptyConditionIsEmpty) {
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_basic);
  const trans_run r = run_trans(chart, a_transition(), [](Fl_Window& dlg) {
    trans_ui ui = trans_ui_of(dlg);
    // An empty condition passes straight through and is stored empty.
    type_into(ui.condition, "");
    press(ui.ok);
  });
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.value.ma_receptivite(), "");
}

class TransitionLeaveTest : public DialogTest, public ::testing::WithParamInterface<leave_case> {};

// Kind, priority, condition and a new action are all changed before leaving, so each is checked to
// come back as it was.
TEST_P(TransitionLeaveTest, ChangesNothing) {
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_synccharts);
  const plx_tpen_transition before = a_transition(1, 2, "A", {1});
  const int stamp = chart.modif_signature();
  const trans_run r = run_trans(chart, before, [](Fl_Window& dlg) {
    trans_ui ui = trans_ui_of(dlg);
    pick(ui.kind, 0);
    pick(ui.priority, 0);
    type_into(ui.condition, "B");
    type_into(ui.actions[0], "brand_new");
    GetParam().leave(dlg);
  });
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.value.mon_type_trans(), 1);
  EXPECT_EQ(r.value.ma_priorite(), 2);
  EXPECT_EQ(r.value.ma_receptivite(), "A");
  EXPECT_EQ(ids(r.value.mes_actions()), std::vector<int>{1});
  // "brand_new" was not appended, and the unchanged signature shows the chart was not marked
  // modified.
  EXPECT_EQ(chart.nbr_actions(), 4);
  EXPECT_EQ(chart.modif_signature(), stamp);
}

INSTANTIATE_TEST_SUITE_P(Leaving, TransitionLeaveTest, ::testing::ValuesIn(leave_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, TransitionDialogKeepsEveryAction) {
  // Fifteen actions take every one of the fourteen places plus one more, and a free input follows
  // them.
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_light_esterel, 15);
  std::list<int> fifteen;
  std::vector<std::string> expected_shown;
  for (int i = 0; i < 15; ++i) {
    fifteen.push_back(i);
    expected_shown.push_back("a" + std::to_string(i));
  }
  expected_shown.emplace_back("");
  std::vector<std::string> shown;
  std::vector<box> extra_boxes;
  const trans_run r = run_trans(chart, a_transition(1, 0, "A", fifteen), [&](Fl_Window& dlg) {
    trans_ui ui = trans_ui_of(dlg);
    shown = texts_of(ui.actions);
    // Beyond the fourteen, the second column goes on below its seven: the actions
    // read in their order, down the first column, then down the second.
    extra_boxes = {box_of(ui.actions[14]), box_of(ui.actions[15])};
    press(ui.ok);
  });
  EXPECT_EQ(shown, expected_shown);
  // The second column's last row is at y 270. The fifteenth action goes on below it at 290 and the
  // free input at 310.
  EXPECT_EQ(extra_boxes, (std::vector<box>{{290, 290, 260, 20}, {290, 310, 260, 20}}));
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(ids(r.value.mes_actions()), ids(fifteen));
  // All fifteen names were already in the table, so none is appended.
  EXPECT_EQ(chart.nbr_actions(), 15);
}

// Each case puts the quote in one field only, then mends both fields to "A" and "go".
TEST_F(DialogTest, TransitionDialogRefusesADoubleQuote) {
  struct quote_case {
    const char* name;
    const char* condition;
    const char* action;
    const char* refused;
  };
  const quote_case cases[] = {
      {"condition", "A and \"B\"", "go", "A and \"B\""},
      {"action", "A", "say\"", "say\""},
  };
  for (const quote_case& c : cases) {
    SCOPED_TRACE(c.name);
    plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_synccharts);
    std::vector<std::string> messages;
    bool still_shown = false;
    OFD_trans_form form(nullptr, a_transition(), chart.mon_modele());
    form.use_dialogs(telling(messages));
    session play({[&](Fl_Window& d) {
      trans_ui ui = trans_ui_of(d);
      type_into(ui.condition, c.condition);
      type_into(ui.actions[0], c.action);
      press(ui.ok);
      then([&](Fl_Window& again) {
        still_shown = again.shown() != 0;
        trans_ui mended = trans_ui_of(again);
        type_into(mended.condition, "A");
        type_into(mended.actions[0], "go");
        press(mended.ok);
      });
    }});
    ASSERT_EQ(form.activation(chart), 1);
    EXPECT_TRUE(still_shown);
    EXPECT_EQ(messages, std::vector<std::string>{quote_refusal(c.refused)});
    EXPECT_EQ(form.value().ma_receptivite(), "A");
    // "go" is new to the table a0 to a3, so it is appended once, on the mended OK only.
    EXPECT_EQ(chart.ma_table_actions(), (std::vector<String>{"a0", "a1", "a2", "a3", "go"}));
  }
}

// ============================================================ screenshots

// Dark pixels inside a widget as the screen shows it: its label was drawn there.
bool ink_in(Fl_Window& window, const Fl_Widget* widget) {
  if (widget == nullptr) {
    return false;
  }
  window.make_current();
  // A child's x and y are relative to its window, but a window's own x and y are its place on the
  // screen. For the window itself the offset is taken away, giving 0, 0.
  const int x = widget->x() - (widget == &window ? window.x() : 0);
  const int y = widget->y() - (widget == &window ? window.y() : 0);
  // `fl_read_image` with no buffer allocates an RGB buffer of w × h × 3 bytes with `new[]`, which
  // the array `unique_ptr` frees.
  std::unique_ptr<uchar[]> pixels(fl_read_image(nullptr, x, y, widget->w(), widget->h()));
  if (pixels == nullptr) {
    return false;
  }
  for (int i = 0; i < widget->w() * widget->h(); ++i) {
    // Three bytes per pixel; a pixel counts as ink when all of red, green and blue are below 64.
    if (pixels[3 * i] < 64 && pixels[3 * i + 1] < 64 && pixels[3 * i + 2] < 64) {
      return true;
    }
  }
  return false;
}

// Each dialog as a user sees it, saved under dialog-shots/ in the working
// directory (the build's tests folder) for a person to look at; what the test
// checks is on the screen itself: the buttons and texts a user needs are drawn
// inside the window, at its size and after a resize.
TEST_F(DialogTest, ScreenshotsOfBothDialogs) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::current_path() / "dialog-shots";
  fs::create_directories(dir);
  std::vector<std::string> unseen;
  // The labels the user must see, each drawn inside the window.
  const auto must_show = [&unseen](Fl_Window& d, const std::string& shot,
                                   std::initializer_list<const char*> labels) {
    for (const char* label : labels) {
      Fl_Widget* w = find_labelled(&d, label);
      // A label counts as seen only if its widget lies wholly inside the window and dark pixels
      // were read inside it.
      const bool inside = w != nullptr && w->x() >= 0 && w->y() >= 0 && w->x() + w->w() <= d.w() &&
                          w->y() + w->h() <= d.h();
      if (!inside || !ink_in(d, w)) {
        unseen.push_back(shot + ": " + label);
      }
    }
  };
  const auto shoot = [](Fl_Window& d, const fs::path& file) {
    // A window just shown is drawn once the server has mapped and exposed it.
    for (int i = 0; i < 10; ++i) {
      // The loop gives the server time to map and expose the window. Each round syncs with the
      // server, lets FLTK handle what came back, and forces a redraw.
      XSync(fl_display, False);
      Fl::check();
      d.redraw();
      Fl::flush();
    }
    XSync(fl_display, False);
    // The picture is for a person; a machine without ImageMagick just has none.
    const std::string command =
        "import -window " + std::to_string(fl_xid(&d)) + " " + file.string() + " 2>/dev/null";
    static_cast<void>(std::system(command.c_str()));
  };
  plx_tpen_fichier chart = chart_with(plx_tpen_fichier::model_synccharts, 15);
  std::list<int> fifteen;
  for (int i = 0; i < 15; ++i) {
    fifteen.push_back(i);
  }
  run_star(chart, a_state("wait here", fifteen, 1, "X\\A"), [&](Fl_Window& d) {
    shoot(d, dir / "state_dialog.png");
    must_show(d, "state", {"Label", "OK", "Cancel"});
    press(find_labelled(&d, "Cancel"));
  });
  // Resized by the user: the whole dialog follows.
  run_star(chart, a_state("wait here", fifteen, 1, "X\\A"), [&](Fl_Window& d) {
    // The same 1.5 × 1.2 resize as the resize test, so the labels must still be drawn inside the
    // bigger window.
    d.size(525, 684); // wider by half, taller by a fifth
    shoot(d, dir / "state_dialog_resized.png");
    must_show(d, "state resized", {"Label", "OK", "Cancel"});
    press(find_labelled(&d, "Cancel"));
  });
  run_trans(chart, a_transition(1, -1, "A and not B", {0, 3, 5}), [&](Fl_Window& d) {
    shoot(d, dir / "transition_dialog.png");
    must_show(d, "transition", {"OK", "Cancel"});
    press(find_labelled(&d, "Cancel"));
  });
  plx_tpen_fichier basic = chart_with(plx_tpen_fichier::model_basic);
  run_trans(basic, a_transition(1, 3, "A", {}), [&](Fl_Window& d) {
    shoot(d, dir / "transition_dialog_basic.png");
    must_show(d, "transition basic", {"OK", "Cancel"});
    press(find_labelled(&d, "Cancel"));
  });
  run_trans(chart, a_transition(2, 4, "tick", fifteen), [&](Fl_Window& d) {
    shoot(d, dir / "transition_dialog_15_actions.png");
    must_show(d, "transition 15 actions", {"OK", "Cancel"});
    press(find_labelled(&d, "Cancel"));
  });
  // A refusal in the toolkit's own message box, over the dialog.
  std::string message_shown;
  // No dialogs are installed on this form, so the refusal appears in the toolkit's message box, a
  // window of its own.
  OFD_star_form form(nullptr, a_state("s"), chart.ma_table_progs_externes());
  session play({[&](Fl_Window& d) {
    type_into(labelled<Fl_Input>(&d, "Label"), "say \"hi\"");
    press(find_labelled(&d, "OK"));
    then([&](Fl_Window& box) {
      // The window handed here is still the dialog if it has "OK". Then there is no message box to
      // shoot and the test leaves it.
      if (find_labelled(&box, "OK") != nullptr) {
        return; // still the dialog: the message box did not come
      }
      shoot(box, dir / "refusal_message.png");
      must_show(box, "refusal", {quote_refusal("say \"hi\"").c_str()});
      Fl_Widget* text = find_labelled(&box, quote_refusal("say \"hi\"").c_str());
      message_shown = text != nullptr ? text->label() : "";
      // Running the message box's callback closes it. The dialog is then cancelled in a later
      // step, so the activation gives 0.
      box.do_callback(); // closed
      then([](Fl_Window& again) { press(find_labelled(&again, "Cancel")); });
    });
  }});
  EXPECT_EQ(form.activation(chart), 0);
  EXPECT_EQ(message_shown, quote_refusal("say \"hi\""));
  // gtest builds the streamed text only when the check fails, so `front()` is reached only when
  // `unseen` has an entry.
  EXPECT_TRUE(unseen.empty()) << "not drawn inside its window: " << unseen.front();
}

} // namespace
