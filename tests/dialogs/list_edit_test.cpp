// Editing the lines of the list dialogs in place: a line chosen in the list shows
// in the fields, and "modify" puts what the fields then say in its place, with the
// refusals of "add". Also the list that follows what is added and deleted, the
// pre the dialog proposes, and the words on the buttons.
// gtest comes before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "dialogs/function_dialogs.hpp"
#include "dialogs/run_dialogs.hpp"
#include "dialogs/signal_dialogs.hpp"

#include "dialog_driver.hpp"
#include "dialog_watchdog.hpp"
#include "own_display.hpp"
#include "scripted_user.hpp"
#include "test_chart.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace dialog_driver;
using texts = std::vector<std::string>;

class ListEditTest : public watched_dialog_test {
protected:
  scripted_user user_;
};

// A click on a line of the list: it is selected and the list reports it.
step choose_line(int line) {
  return [line](Fl_Window& w) {
    ASSERT_NE(list(w), nullptr);
    list(w)->value(line);
    list(w)->do_callback();
  };
}

// What the fields hold, by label (nullptr: the unlabelled one).
step read_fields(std::vector<const char*> labels, texts& into) {
  return [labels, &into](Fl_Window& w) {
    into.clear();
    for (const char* label : labels) {
      Fl_Input* input = field(w, label);
      into.emplace_back(input != nullptr ? input->value() : "(none)");
    }
  };
}

step read_lines(texts& into) {
  return [&into](Fl_Window& w) { into = lines(w); };
}

// ------------------------------------------------------------ modify, dialog by dialog

// A dialog with some lines, the user's steps in it, and what should come out.
struct modify_case {
  const char* name;
  // Shows the dialog with `steps`; the lines given back on OK (empty on cancel).
  std::function<texts(std::vector<step> steps, scripted_user& user)> show;
  int line;                        // the line chosen
  std::vector<const char*> fields; // the fields that show it
  texts shown;                     // what they show
  step change;                     // the user's change, then "modify"
  texts after;                     // the lines after "modify"
  texts told;                      // the messages
};

void PrintTo(const modify_case& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<String> two_types = {"boolean", "integer"};

texts signal_lines(const std::vector<plx_declaration_variables>& v) {
  texts out;
  for (const auto& s : v) {
    out.push_back(s.typev() + ": " + s.nom());
  }
  return out;
}

texts show_signals(std::vector<step> steps, scripted_user& user) {
  OFD_IO_form form(nullptr, plx_tpen_fichier::model_basic, "INPUTS",
                   {{"boolean", "A"}, {"integer", "B"}}, two_types, user.dialogs());
  session play(std::move(steps));
  form.activation();
  return signal_lines(form.value());
}

texts show_types(std::vector<step> steps, scripted_user& user) {
  OFD_TYPE_form form(nullptr, two_types, user.dialogs());
  form.refuse_deleting_used([](const String& type) {
    return type == "integer" ? std::vector<String>{"constant ZERO"} : std::vector<String>{};
  });
  session play(std::move(steps));
  form.activation();
  const std::vector<String> value = form.value();
  return {value.begin(), value.end()};
}

texts show_functions(std::vector<step> steps, scripted_user& user) {
  OFD_FUNCTION_form form(nullptr, plx_tpen_fichier::model_synccharts,
                         {{"integer", "incr", {"integer"}}, {"boolean", "ready", {}}}, two_types,
                         user.dialogs());
  session play(std::move(steps));
  form.activation();
  texts out;
  for (const auto& f : form.value()) {
    out.push_back(pellox::function_line(f));
  }
  return out;
}

texts show_constants(std::vector<step> steps, scripted_user& user) {
  plx_declaration_constants zero("integer", "ZERO");
  zero.value(0, "0");
  zero.value(1, "0u");
  OFD_CONSTANT_form form(nullptr, plx_tpen_fichier::model_synccharts, {zero}, two_types,
                         user.dialogs());
  session play(std::move(steps));
  form.activation();
  texts out;
  for (const auto& c : form.value()) {
    out.push_back(pellox::constant_line(c));
  }
  return out;
}

const std::vector<plx_declaration_constants> pre_constants = {
    plx_declaration_constants("integer", "ZERO"), plx_declaration_constants("integer", "ONE")};

texts show_pres(std::vector<step> steps, scripted_user& user) {
  OFD_PRE_form form(nullptr, {{"preA", "A", "---"}, {"preB", "B", "ZERO"}}, {{"pure", "A"}},
                    {{"integer", "B"}}, {}, pre_constants, user.dialogs());
  session play(std::move(steps));
  form.activation();
  texts out;
  for (const auto& p : form.value()) {
    out.push_back(p.prename() + " : " + p.actualname() + " $ " + p.initialname());
  }
  return out;
}

texts show_runs(std::vector<step> steps, scripted_user& user) {
  // The runs' charts are not there: kept as they were, no question asked twice.
  user.act = false;
  OFD_PROG_form form(nullptr, "EXTERNAL RUNS",
                     {plx_declaration_progs("lib", "counter", "COUNTER", {}, {}, {})},
                     user.dialogs());
  session play(std::move(steps));
  form.activation();
  texts out;
  for (const auto& r : form.value()) {
    out.push_back(r.nom_module() + " --> " + r.chemin() + ":" + r.nom_fichier());
  }
  return out;
}

const modify_case modify_cases[] = {
    {"signal_renamed_and_retyped",
     show_signals,
     2,
     {nullptr},
     {"B"},
     together({type("C"), pick("Type", 0), click("modify signal")}),
     {"boolean: A", "boolean: C"},
     {}},
    // Its own line is no duplicate: the same name with another type is a change.
    {"signal_retyped_only",
     show_signals,
     1,
     {nullptr},
     {"A"},
     together({pick("Type", 1), click("modify signal")}),
     {"integer: A", "integer: B"},
     {}},
    {"signal_as_another_line",
     show_signals,
     1,
     {nullptr},
     {"A"},
     together({type("B"), pick("Type", 1), click("modify signal")}),
     {"boolean: A", "integer: B"},
     {pellox::already_defined_message("integer: B")}},
    {"signal_bad_name",
     show_signals,
     1,
     {nullptr},
     {"A"},
     together({type("2A"), click("modify signal")}),
     {"boolean: A", "integer: B"},
     {pellox::not_correct_message("2A", "variable name")}},
    {"type_renamed",
     show_types,
     1,
     {nullptr},
     {"boolean"},
     together({type("bool"), click("modify type")}),
     {"bool", "integer"},
     {}},
    {"type_in_use",
     show_types,
     2,
     {nullptr},
     {"integer"},
     together({type("int"), click("modify type")}),
     {"boolean", "integer"},
     {"\"integer\"\n cannot be changed: it is used by\n constant ZERO"}},
    // The parameters stay; the name and the result type change.
    {"function_keeps_its_parameters",
     show_functions,
     1,
     {"Function name"},
     {"incr"},
     together({type("next", "Function name"), pick("Return type", 0), click("Modify function")}),
     {"boolean next(integer)", "boolean ready()"},
     {}},
    {"constant_value_changed",
     show_constants,
     1,
     {nullptr, "Generic value", "C language value"},
     {"ZERO", "0", "0u"},
     together({type("00", "C language value"), click("modify constant")}),
     {"integer ZERO = 0 = 00 =  =  =  = "},
     {}},
    // A pre keeps its own name; another pre's name is refused.
    {"pre_initial_value_changed",
     show_pres,
     2,
     {"Pre name"},
     {"preB"},
     together({pick("Initial constant value", 1), click("modify pre")}),
     {"preA : A $ ---", "preB : B $ ONE"},
     {}},
    {"pre_named_as_another",
     show_pres,
     2,
     {"Pre name"},
     {"preB"},
     together({type("preA", "Pre name"), click("modify pre")}),
     {"preA : A $ ---", "preB : B $ ZERO"},
     {pellox::already_defined_message("preA")}},
    {"run_moved",
     show_runs,
     1,
     {"Module name", "File name", "Path"},
     {"COUNTER", "counter", "lib"},
     together({type("../lib", "Path"), click("modify run")}),
     {"COUNTER --> ../lib:counter"},
     {}},
};

class ModifyTest : public ListEditTest, public ::testing::WithParamInterface<modify_case> {};

TEST_P(ModifyTest, TheChosenLineShowsInTheFieldsAndModifyPutsThemBack) {
  const modify_case& c = GetParam();
  texts shown, after;
  // A refused text stays in the name field, where OK would take it again.
  const texts given = c.show({choose_line(c.line), read_fields(c.fields, shown), c.change,
                              read_lines(after), type("", c.fields[0]), click("OK")},
                             user_);
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(after, c.after);
  EXPECT_EQ(given, c.after);
  EXPECT_EQ(texts(user_.messages.begin(), user_.messages.end()), c.told);
}

INSTANTIATE_TEST_SUITE_P(EveryListDialog, ModifyTest, ::testing::ValuesIn(modify_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A name a chosen line put in the field is not a name the user typed: OK and
// Escape leave it alone (no duplicate added, no question), and "modify" with no
// line chosen does nothing.
TEST_F(ListEditTest, ANameShownFromTheListIsNotTyped) {
  const texts given = show_signals({click("modify signal"), choose_line(1), click("OK")}, user_);
  EXPECT_EQ(given, (texts{"boolean: A", "integer: B"}));
  EXPECT_TRUE(user_.messages.empty());
  const texts cancelled =
      show_signals({choose_line(2), [](Fl_Window& w) { w.do_callback(); }}, user_);
  EXPECT_TRUE(cancelled.empty());
  EXPECT_TRUE(user_.questions.empty());
}

// ------------------------------------------------------------ the list follows

// Forty lines: more than the list shows. A line added is scrolled to; a chosen
// line scrolled out of view is shown by "del", and deleted only by the next one.
TEST_F(ListEditTest, TheListShowsWhatIsAddedAndWhatIsDeleted) {
  std::vector<String> many;
  for (int i = 0; i < 40; ++i) {
    many.push_back("t" + std::to_string(i));
  }
  OFD_TYPE_form form(nullptr, many, user_.dialogs());
  bool added_in_view = false, first_in_view_before = true, first_in_view_after = false;
  int size_after_first_del = 0;
  session play({together({type("last"), click("add type")}),
                // Nothing is drawn in between: what the list shows follows where
                // it is scrolled to at once.
                [&](Fl_Window& w) {
                  added_in_view = pellox::line_in_view(*list(w), 41);
                  // The first line chosen, then the list scrolled to its end.
                  list(w)->value(1);
                  list(w)->bottomline(list(w)->size());
                  first_in_view_before = pellox::line_in_view(*list(w), 1);
                },
                click("del type"),
                [&](Fl_Window& w) {
                  size_after_first_del = list(w)->size();
                  first_in_view_after = pellox::line_in_view(*list(w), 1);
                },
                click("del type"), click("OK")});
  ASSERT_EQ(form.activation(), 1);
  EXPECT_TRUE(added_in_view);
  EXPECT_FALSE(first_in_view_before);
  EXPECT_EQ(size_after_first_del, 41);
  EXPECT_TRUE(first_in_view_after);
  ASSERT_EQ(form.value().size(), 40U);
  EXPECT_EQ(form.value().front(), "t1");
  EXPECT_EQ(form.value().back(), "last");
}

// ------------------------------------------------------------ pres

// The pre proposed for each signal is one the check of the pres accepts: the
// user picks a signal, names the pre, adds it, and the check finds nothing.
TEST_F(ListEditTest, TheProposedPreIsOneTheCheckAccepts) {
  const std::vector<plx_declaration_variables> inputs = {{"pure", "A"}, {"integer", "N"}};
  const std::vector<plx_declaration_variables> outputs = {{"boolean", "F"}};
  const std::vector<plx_declaration_constants> constants = {
      plx_declaration_constants("boolean", "NO"), plx_declaration_constants("integer", "ZERO")};
  OFD_PRE_form form(nullptr, {}, inputs, outputs, {}, constants, user_.dialogs());
  std::vector<step> steps;
  // The signals in the choice: A, N, F.
  for (int signal = 0; signal < 3; ++signal) {
    steps.push_back([signal](Fl_Window& w) {
      choice(w, "Associated signal name")->value(signal);
      choice(w, "Associated signal name")->do_callback();
    });
    steps.push_back(together({type("pre" + std::to_string(signal), "Pre name"), click("add pre")}));
  }
  steps.push_back(click("OK"));
  session play(steps);
  ASSERT_EQ(form.activation(), 1);
  ASSERT_EQ(form.value().size(), 3U);
  EXPECT_EQ(form.value()[0].initialname(), "---");
  EXPECT_EQ(form.value()[1].initialname(), "ZERO");
  EXPECT_EQ(form.value()[2].initialname(), "NO");

  test_chart::declarations d;
  d.model = plx_tpen_fichier::model_light_esterel;
  d.inputs.assign(inputs.begin(), inputs.end());
  d.outputs.assign(outputs.begin(), outputs.end());
  d.constants.assign(constants.begin(), constants.end());
  const std::vector<plx_declaration_pres> pres = form.value();
  d.pres.assign(pres.begin(), pres.end());
  const plx_tpen_fichier chart = test_chart::make_chart(d, {}, {});
  String report;
  EXPECT_EQ(chart.test_exclusion_ES_et_coherence_type_definition_pre(report), 1) << report;
  EXPECT_EQ(report, "");
}

// With no signal declared, a pre is refused and the user is told it needs one.
TEST_F(ListEditTest, APreWithoutASignalSaysSo) {
  OFD_PRE_form form(nullptr, {}, {}, {}, {}, pre_constants, user_.dialogs());
  session play(
      {together({type("preX", "Pre name"), click("add pre")}), type("", "Pre name"), click("OK")});
  ASSERT_EQ(form.activation(), 1);
  EXPECT_TRUE(form.value().empty());
  EXPECT_EQ(user_.messages, std::vector<String>{pellox::pre_without_signal_text("preX")});
  EXPECT_NE(pellox::pre_without_signal_text("preX").find("signal"), std::string::npos);
}

// ------------------------------------------------------------ the words and places

struct wording_case {
  const char* name;
  std::function<void(const step& act, scripted_user& user)> show;
  texts buttons; // every button, in the order built
};

void PrintTo(const wording_case& c, std::ostream* out) {
  *out << c.name;
}

void look(const step& act, std::function<void()> run_it) {
  session play({act});
  run_it();
}

const wording_case wording_cases[] = {
    {"signals",
     [](const step& act, scripted_user& user) {
       OFD_IO_form form(nullptr, 3, "INPUTS", {}, two_types, user.dialogs());
       look(act, [&] { form.activation(); });
     },
     {"add signal", "del signal", "modify signal", "OK", "Cancel"}},
    {"types",
     [](const step& act, scripted_user& user) {
       OFD_TYPE_form form(nullptr, two_types, user.dialogs());
       look(act, [&] { form.activation(); });
     },
     {"add type", "del type", "modify type", "OK", "Cancel"}},
    {"functions",
     [](const step& act, scripted_user& user) {
       OFD_FUNCTION_form form(nullptr, 3, {}, two_types, user.dialogs());
       look(act, [&] { form.activation(); });
     },
     {"Add function", "Add param", "Del param", "Del function", "Modify function", "OK", "Cancel"}},
    {"constants",
     [](const step& act, scripted_user& user) {
       OFD_CONSTANT_form form(nullptr, 3, {}, two_types, user.dialogs());
       look(act, [&] { form.activation(); });
     },
     {"add constant", "del constant", "modify constant", "OK", "Cancel"}},
    {"pres",
     [](const step& act, scripted_user& user) {
       OFD_PRE_form form(nullptr, {}, {{"pure", "A"}}, {}, {}, {}, user.dialogs());
       look(act, [&] { form.activation(); });
     },
     {"add pre", "del pre", "modify pre", "OK", "Cancel"}},
    {"runs",
     [](const step& act, scripted_user& user) {
       OFD_PROG_form form(nullptr, "EXTERNAL RUNS", {}, user.dialogs());
       look(act, [&] { form.activation(); });
     },
     {"browse", "add run", "del run", "modify run", "OK", "Cancel"}},
};

class WordingTest : public ListEditTest, public ::testing::WithParamInterface<wording_case> {};

struct place {
  std::string what;
  int x, y, w, h;
};

// The widgets of the window but the list, each with the label it draws outside
// (an input's, left of it), and the buttons whose label does not fit inside.
struct layout_seen {
  texts buttons;
  std::vector<place> places;
  texts unfit;
};

layout_seen look_at(Fl_Window& w) {
  layout_seen seen;
  std::function<void(Fl_Group*)> walk = [&](Fl_Group* g) {
    for (int i = 0; i < g->children(); ++i) {
      Fl_Widget* child = g->child(i);
      if (Fl_Group* inner = child->as_group(); inner != nullptr && inner != list(w)) {
        walk(inner);
        continue;
      }
      if (!child->visible() || child == list(w)) {
        continue;
      }
      const std::string label = child->label() != nullptr ? child->label() : "";
      int lw = 0, lh = 0;
      if (dynamic_cast<Fl_Button*>(child) != nullptr) {
        seen.buttons.push_back(label);
        // Measured as drawn: wrapped to the button's width where it wraps.
        fl_font(child->labelfont(), child->labelsize());
        int bw = (child->align() & FL_ALIGN_WRAP) != 0 ? child->w() - 4 : 0, bh = 0;
        fl_measure(label.c_str(), bw, bh, 0);
        if (bw > child->w() - 2 || bh > child->h()) {
          seen.unfit.push_back(label);
        }
      } else if (!label.empty() && (child->align() & FL_ALIGN_INSIDE) == 0) {
        child->measure_label(lw, lh);
      }
      seen.places.push_back({label.empty() ? "an input" : label, child->x() - lw, child->y(),
                             child->w() + lw, child->h()});
    }
  };
  walk(&w);
  return seen;
}

void expect_apart(const std::vector<place>& places, const char* when) {
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      const place& a = places[i];
      const place& b = places[j];
      const bool apart =
          a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << "\"" << a.what << "\" and \"" << b.what << "\" overlap " << when;
    }
  }
}

// The buttons say what they act on, "OK" and "Cancel" end every dialog, every
// label fits its button, and no two widgets lie on each other, at the dialog's
// size and enlarged.
TEST_P(WordingTest, ButtonsAndPlaces) {
  const wording_case& c = GetParam();
  layout_seen built, enlarged;
  c.show(
      [&](Fl_Window& w) {
        built = look_at(w);
        w.size(w.w() + 240, w.h() + 160);
        enlarged = look_at(w);
        press(w, "Cancel");
      },
      user_);
  EXPECT_EQ(built.buttons, c.buttons);
  EXPECT_EQ(built.unfit, texts());
  expect_apart(built.places, "as built");
  expect_apart(enlarged.places, "enlarged");
}

INSTANTIATE_TEST_SUITE_P(EveryListDialog, WordingTest, ::testing::ValuesIn(wording_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
