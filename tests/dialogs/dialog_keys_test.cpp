// The keyboard in the dialogs, as a user at the keys meets it: where typing
// starts, where Tab goes and what it shows.
// gtest comes before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "dialogs/function_dialogs.hpp"
#include "dialogs/run_dialogs.hpp"
#include "dialogs/signal_dialogs.hpp"
#include "dialogs/state_dialogs.hpp"

#include "dialog_driver.hpp"
#include "dialog_watchdog.hpp"
#include "own_display.hpp"
#include "scripted_user.hpp"
#include "test_chart.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <functional>
#include <list>
#include <string>
#include <vector>

namespace {

using namespace dialog_driver;

class DialogKeysTest : public watched_dialog_test {
protected:
  scripted_user user_;
};

// A key pressed where the keyboard is, as the toolkit delivers it.
void press_key(Fl_Window& window, int key, bool shift = false) {
  static char none[] = "";
  Fl::e_keysym = key;
  Fl::e_state = shift ? FL_SHIFT : 0;
  Fl::e_text = none;
  Fl::e_length = 0;
  Fl::handle(FL_KEYBOARD, &window);
}

std::vector<plx_declaration_variables> some_signals() {
  return {{"pure", "A"}, {"integer", "B"}};
}

plx_tpen_fichier synccharts_chart(int actions) {
  test_chart::declarations d;
  d.model = plx_tpen_fichier::model_synccharts;
  for (int i = 0; i < actions; ++i) {
    d.actions.push_back("a" + std::to_string(i));
  }
  return test_chart::make_chart(d, {}, {});
}

std::list<int> first_actions(int n) {
  std::list<int> ids;
  for (int i = 0; i < n; ++i) {
    ids.push_back(i);
  }
  return ids;
}

plx_tpen_etat a_state(int actions) {
  return test_chart::state(plx_tpen_etat::kind_normal, "s", 3, 3, first_actions(actions), -1, "");
}

plx_tpen_transition a_transition(int actions) {
  return test_chart::transition(0, 1, plx_tpen_transition::kind_weak, {}, 0, 0, 0, "A",
                                first_actions(actions));
}

// A line chosen in the list, then `then` in the same turn.
step choose_line_and(const step& then_do) {
  return [then_do](Fl_Window& w) {
    list(w)->value(1);
    list(w)->take_focus();
    then_do(w);
  };
}

// ------------------------------------------------------------ where typing starts

// A dialog shown with `act` as the user; the field the keyboard should start in,
// by its label (none: the unlabelled name field).
struct focus_case {
  const char* name;
  std::function<void(const step& act, scripted_user& user)> show;
  const char* first_field;
};

void PrintTo(const focus_case& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<String> some_types = {"integer", "boolean"};

const focus_case focus_cases[] = {
    {"signals",
     [](const step& act, scripted_user& user) {
       OFD_IO_form form(nullptr, plx_tpen_fichier::model_synccharts, "INPUTS", some_signals(),
                        some_types, user.dialogs());
       session play({act});
       form.activation();
     },
     nullptr},
    {"types",
     [](const step& act, scripted_user& user) {
       OFD_TYPE_form form(nullptr, some_types, user.dialogs());
       session play({act});
       form.activation();
     },
     nullptr},
    {"functions",
     [](const step& act, scripted_user& user) {
       OFD_FUNCTION_form form(nullptr, plx_tpen_fichier::model_synccharts, {}, some_types,
                              user.dialogs());
       session play({act});
       form.activation();
     },
     "Function name"},
    {"constants",
     [](const step& act, scripted_user& user) {
       OFD_CONSTANT_form form(nullptr, plx_tpen_fichier::model_synccharts, {}, some_types,
                              user.dialogs());
       session play({act});
       form.activation();
     },
     nullptr},
    {"pres",
     [](const step& act, scripted_user& user) {
       OFD_PRE_form form(nullptr, {}, some_signals(), {}, {}, {}, user.dialogs());
       session play({act});
       form.activation();
     },
     "Pre name"},
    {"runs",
     [](const step& act, scripted_user& user) {
       OFD_PROG_form form(nullptr, "EXTERNAL RUNS", {}, user.dialogs());
       session play({act});
       form.activation();
     },
     "Module name"},
    {"state",
     [](const step& act, scripted_user&) {
       plx_tpen_fichier chart = synccharts_chart(2);
       OFD_star_form form(nullptr, a_state(2), {});
       session play({act});
       form.activation(chart);
     },
     "Label"},
    {"transition",
     [](const step& act, scripted_user&) {
       plx_tpen_fichier chart = synccharts_chart(2);
       OFD_trans_form form(nullptr, a_transition(2), chart.mon_modele());
       session play({act});
       form.activation(chart);
     },
     "Condition"},
};

class FirstFieldTest : public DialogKeysTest, public ::testing::WithParamInterface<focus_case> {};

// The user can type at once: the keyboard starts in the dialog's first text field.
TEST_P(FirstFieldTest, TypingStartsInTheFirstTextField) {
  const focus_case& c = GetParam();
  Fl_Widget* focused = nullptr;
  Fl_Widget* expected = nullptr;
  c.show(
      [&](Fl_Window& w) {
        focused = Fl::focus();
        expected = field(w, c.first_field);
        press(w, "Cancel");
      },
      user_);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(focused, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, FirstFieldTest, ::testing::ValuesIn(focus_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// After "add" (or any other button of a list dialog) the keyboard is back in the
// name field, where the next name is typed.
TEST_F(DialogKeysTest, AfterAButtonTypingGoesOnInTheNameField) {
  OFD_IO_form form(nullptr, plx_tpen_fichier::model_synccharts, "INPUTS", {}, some_types,
                   user_.dialogs());
  std::vector<bool> in_name;
  const auto look = [&](Fl_Window& w) { in_name.push_back(Fl::focus() == field(w)); };
  session play({together({type("A"),
                          [](Fl_Window& w) {
                            Fl_Widget* add = find_labelled(&w, "add signal");
                            ASSERT_TRUE(add->take_focus()); // clicked
                            add->do_callback();
                          }}),
                look, choose_line_and([](Fl_Window& w) { press(w, "del signal"); }), look,
                click("Cancel")});
  form.activation();
  EXPECT_EQ(in_name, (std::vector<bool>{true, true}));
}

// ------------------------------------------------------------ Tab through the actions

// The action inputs, in the order of the actions they hold.
std::vector<Fl_Input*> action_inputs(Fl_Window& dialog) {
  std::vector<Fl_Input*> inputs;
  auto* area = static_cast<Fl_Scroll*>(
      find_widget(&dialog, [](Fl_Widget* w) { return dynamic_cast<Fl_Scroll*>(w) != nullptr; }));
  for (int i = 0; area != nullptr && i < area->children(); ++i) {
    if (auto* input = dynamic_cast<Fl_Input*>(area->child(i))) {
      inputs.push_back(input);
    }
  }
  return inputs;
}

// What Tab did, input after input, from the field before the actions.
struct tab_walk {
  std::vector<int> reached; // the action input the keyboard is in after each Tab; -1: none
  std::vector<int> unseen;  // the inputs reached while not wholly in view
  std::vector<int> misread; // inputs placed before the one they follow in reading order
  std::size_t inputs = 0;
};

tab_walk walk_with_tab(Fl_Window& w, const char* field_before) {
  tab_walk walk;
  const std::vector<Fl_Input*> inputs = action_inputs(w);
  walk.inputs = inputs.size();
  Fl_Widget* area = inputs.empty() ? nullptr : inputs.front()->parent();
  // Reading order: down a column, then the next column to the right.
  for (std::size_t i = 1; i < inputs.size(); ++i) {
    const Fl_Input* a = inputs[i - 1];
    const Fl_Input* b = inputs[i];
    const bool below = b->x() == a->x() && b->y() > a->y();
    if (!below && b->x() <= a->x()) {
      walk.misread.push_back(static_cast<int>(i));
    }
  }
  EXPECT_TRUE(field(w, field_before)->take_focus());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    press_key(w, FL_Tab);
    int at = -1;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      at = inputs[k] == Fl::focus() ? static_cast<int>(k) : at;
    }
    walk.reached.push_back(at);
    const Fl_Widget* input = at >= 0 ? inputs[static_cast<std::size_t>(at)] : nullptr;
    if (input != nullptr &&
        (input->y() < area->y() || input->y() + input->h() > area->y() + area->h())) {
      walk.unseen.push_back(at);
    }
  }
  return walk;
}

std::vector<int> zero_to(std::size_t n) {
  std::vector<int> v;
  for (std::size_t i = 0; i < n; ++i) {
    v.push_back(static_cast<int>(i));
  }
  return v;
}

// Twenty actions: more than the area shows. Tab goes through them in their order,
// which is the order they read in, and each one reached scrolls into view.
TEST_F(DialogKeysTest, TabGoesThroughTheActionsInOrderAndShowsEach) {
  plx_tpen_fichier chart = synccharts_chart(20);
  tab_walk state_walk;
  OFD_star_form state(nullptr, a_state(20), {});
  {
    session play({[&](Fl_Window& w) {
      state_walk = walk_with_tab(w, "Run parameters");
      press(w, "Cancel");
    }});
    state.activation(chart);
  }
  tab_walk transition_walk;
  OFD_trans_form transition(nullptr, a_transition(20), chart.mon_modele());
  {
    session play({[&](Fl_Window& w) {
      transition_walk = walk_with_tab(w, "Condition");
      press(w, "Cancel");
    }});
    transition.activation(chart);
  }
  for (const tab_walk* walk : {&state_walk, &transition_walk}) {
    EXPECT_EQ(walk->inputs, 21u); // and a free one
    EXPECT_EQ(walk->reached, zero_to(walk->inputs));
    EXPECT_EQ(walk->unseen, std::vector<int>());
    EXPECT_EQ(walk->misread, std::vector<int>());
  }
}

} // namespace
