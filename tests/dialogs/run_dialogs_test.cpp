// The pre and run dialogs on the test program's own display, driven as a user
// drives them; messages and the file chooser answer through the dialogs' hooks.
#include <gtest/gtest.h>

#include "dialogs/run_dialogs.hpp"

#include "../util/temp_dir.hpp"
#include "dialog_driver.hpp"
#include "own_display.hpp"
#include "test_files.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "chartfile/storable.hpp"

namespace {

namespace fs = std::filesystem;
using namespace dialog_driver;
using test_files::read_file;
using test_files::write_file;

// Example charts are read from the examples folder under PELLOX_SOURCE_DIR; chart_at copies one
// under the test folder, so a test that deletes or rewrites a chart only touches its own copy.
const std::string examples = std::string(PELLOX_SOURCE_DIR) + "/examples/";

// What the dialogs told the user and asked of the file chooser.
struct user {
  // Every message the dialogs showed, in order; tests compare the whole list, so an extra or a
  // missing message fails them as surely as a wrong one.
  std::vector<std::string> told;
  // Every request made to the file chooser; the browse tests expect exactly one and check its
  // title, pattern, mode and preset.
  std::vector<pellox::file_request> chooser;
  // What the chooser gives back: left empty it answers as a cancelled chooser, which
  // ACancelledChooserChangesNothing relies on.
  std::optional<std::string> chosen;
  // Every yes/no question asked; the disappeared-file test reads the text of the single one to
  // find the module, the file and the reason.
  std::vector<pellox::two_answers> asked;
  // With false a run whose chart cannot be read is kept; with true it is dropped, and Cancel with
  // something added discards it.
  bool drop = false; // the answer to every question

  // Each hook captures this, so the user object must outlive every form built with them; it is a
  // fixture member for that, and is reset by assignment, never replaced, so the captured address
  // stays good.
  pellox::user_dialogs hooks() {
    pellox::user_dialogs h;
    h.message = [this](const String& text) { told.push_back(text); };
    h.ask = [this](const pellox::two_answers& question) {
      asked.push_back(question);
      return drop;
    };
    h.choose_file = [this](const pellox::file_request& request) {
      chooser.push_back(request);
      return chosen;
    };
    return h;
  }
};

// Turns a run's interface list into "type: name" lines; an input declared with an empty type, as
// {"", "in"}, gives ": in".
std::vector<std::string> names(const std::list<plx_declaration_variables>& list) {
  std::vector<std::string> out;
  for (const auto& v : list) {
    out.push_back(v.typev() + ": " + v.nom());
  }
  return out;
}

// Each test gets an open X display and its own temporary folder as the working folder, and the
// previous folder back afterwards.
class DialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The assertion ends the test before any window is built when no display could be opened.
    fl_open_display();
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
    // Runs are found from the folder the editor runs in: the test's own.
    previous_ = fs::current_path();
    fs::current_path(dir_.path());
  }
  void TearDown() override { fs::current_path(previous_); }

  // A copy of an example chart at a path under the test folder.
  std::string chart_at(const std::string& relative, const std::string& example = "basic.plx") {
    // relative may hold folders, as "lib/gone.plx"; they are made first so the copy has somewhere
    // to go, and the full path is returned for tests that later remove the file.
    const fs::path path = dir_.path() / relative;
    fs::create_directories(path.parent_path());
    write_file(path.string(), read_file(examples + example));
    return path.string();
  }

  temp_dir dir_;
  fs::path previous_;
  user user_;
};

// ---------------------------------------------------------------- pres

class PreDialogTest : public DialogTest {
protected:
  // One input, one output, and a local whose name starts with "_", so the signal choice has three
  // entries in that order.
  std::vector<plx_declaration_variables> inputs{{"pure", "A"}};
  std::vector<plx_declaration_variables> outputs{{"integer", "B"}};
  std::vector<plx_declaration_variables> locals{{"pure", "_hidden"}};
  // Filled in SetUp, before any test builds a form from it.
  std::vector<plx_declaration_constants> constants;
  // One pre already declared: preA on A starting from ZERO, which the duplicate refusal and the
  // first list line both rely on.
  std::vector<plx_declaration_pres> pres{{"preA", "A", "ZERO"}};

  void SetUp() override {
    DialogTest::SetUp();
    constants = {plx_declaration_constants("integer", "ZERO"),
                 plx_declaration_constants("integer", "ONE")};
  }
  // Built from the fixture's vectors as they are when called, so a test that appends to pres
  // first, as DeletesTheSelectedLine does, gets the longer list.
  OFD_PRE_form dialog() {
    return OFD_PRE_form(nullptr, pres, inputs, outputs, locals, constants, user_.hooks());
  }
};

TEST_F(PreDialogTest, ChoicesListTheSignalsThenTheConstantsAndNone) {
  // Index 0, 1, 2 in the signal choice are the input, the output and the local; in the constant
  // choice the two constants come before "---".
  OFD_PRE_form form(nullptr, pres, inputs, outputs, locals, constants, user_.hooks());
  const std::vector<std::string> signals = {form.nom_signal_select(0), form.nom_signal_select(1),
                                            form.nom_signal_select(2)};
  // A leading "_" is a name, not the menu's divider mark.
  EXPECT_EQ(signals, (std::vector<std::string>{"A", "B", "_hidden"}));
  // Both -1 and one past the last entry give an empty name rather than a neighbouring entry.
  EXPECT_EQ(form.nom_signal_select(-1), "");
  EXPECT_EQ(form.nom_signal_select(3), "");
  const std::vector<std::string> initial = {
      form.nom_constant_select(0), form.nom_constant_select(1), form.nom_constant_select(2)};
  EXPECT_EQ(initial, (std::vector<std::string>{"ZERO", "ONE", "---"}));
  // The constant choice refuses a negative index the same way.
  EXPECT_EQ(form.nom_constant_select(-1), "");
}

TEST_F(PreDialogTest, AddsRefusesAndTurnsTheLinesIntoRecordsOnOk) {
  OFD_PRE_form form(nullptr, pres, inputs, outputs, locals, constants, user_.hooks());
  std::vector<std::string> shown;
  std::string kept_text;
  std::string after_duplicate;
  session play({
      [&](Fl_Window& d) { shown = lines(d); },
      [](Fl_Window& d) {
        // The third entries, "_hidden" and "---", are picked before the add, and result[1] shows
        // both were taken.
        choice(d, "Associated signal name")->value(2);
        choice(d, "Initial constant value")->value(2);
      },
      together({type("  preL  ", "Pre name"), click("add pre")}),
      together({type("", "Pre name"), click("add pre")}),
      together({type("2x", "Pre name"), click("add pre")}),
      [&](Fl_Window& d) { kept_text = field(d, "Pre name")->value(); },
      [](Fl_Window& d) { choice(d, "Associated signal name")->value(1); },
      together({type("preA", "Pre name"), click("add pre")}),
      [&](Fl_Window& d) { after_duplicate = field(d, "Pre name")->value(); },
      click("OK"),
  });
  // activation gives 1 when the dialog ends with OK and 0 when it is cancelled or closed.
  ASSERT_EQ(form.activation(), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"preA : A $ ZERO"}));
  // The padded "  preL  " is accepted and trimmed; the empty name and "2x", which starts with a
  // digit, are refused as names, and preA as a duplicate.
  EXPECT_EQ(user_.told, (std::vector<std::string>{"\"\"\n is not a correct name",
                                                  "\"2x\"\n is not a correct name",
                                                  "\"preA\"\n is already defined..."}));
  // A name refused as incorrect stays in the field for correcting, while the duplicate is cleared.
  EXPECT_EQ(kept_text, "2x");
  EXPECT_EQ(after_duplicate, "");
  const std::vector<plx_declaration_pres> result = form.value();
  // The original preA and preL; the refused duplicate never became a line.
  ASSERT_EQ(result.size(), 2U);
  // The first preA stays with its own signal and value.
  EXPECT_EQ(result[0].prename(), "preA");
  EXPECT_EQ(result[0].actualname(), "A");
  EXPECT_EQ(result[0].initialname(), "ZERO");
  EXPECT_EQ(result[1].prename(), "preL");
  // The signal and the initial value picked before the add, not the first entries of the choices.
  EXPECT_EQ(result[1].actualname(), "_hidden");
  EXPECT_EQ(result[1].initialname(), "---");
}

TEST_F(PreDialogTest, DeletesTheSelectedLine) {
  pres.emplace_back("preB", "B", "---");
  OFD_PRE_form form = dialog();
  session play({select_line(1), click("del pre"), click("OK")});
  ASSERT_EQ(form.activation(), 1);
  ASSERT_EQ(form.value().size(), 1U);
  EXPECT_EQ(form.value()[0].prename(), "preB");
}

TEST_F(PreDialogTest, CancelAndClosingGiveNothing) {
  // Asked whether to drop what was added, the user says so.
  user_.drop = true;
  // Both ways out are tried: the Cancel button and the window's own callback, which is what
  // closing the window triggers.
  for (bool close : {false, true}) {
    // A new form each pass, so the second pass starts from the fixture's lists and not from what
    // the first pass left.
    OFD_PRE_form form = dialog();
    session play({together({type("preB", "Pre name"), click("add pre")}),
                  close ? step([](Fl_Window& d) { d.do_callback(); }) : click("Cancel")});
    // Neither the added preB nor the declared preA comes back once the dialog is not accepted.
    EXPECT_EQ(form.activation(), 0) << "closed: " << close;
    EXPECT_TRUE(form.value().empty());
  }
}

TEST_F(PreDialogTest, APreWithoutSignalIsRefusedAndTheDialogStaysOpen) {
  // No inputs, outputs or locals are given, so there is no signal to attach a pre to.
  OFD_PRE_form form(nullptr, pres, {}, {}, {}, constants, user_.hooks());
  // OK would add a name left in the field (or refuse it again): cleared first.
  session play(
      {together({type("preX", "Pre name"), click("add pre")}), type("", "Pre name"), click("OK")});
  ASSERT_EQ(form.activation(), 1);
  ASSERT_EQ(user_.told.size(), 1U);
  EXPECT_EQ(user_.told[0], pellox::pre_without_signal_text("preX"));
  // Only the declared preA remains; preX was refused and the dialog went on to OK.
  ASSERT_EQ(form.value().size(), 1U);
}

// ---------------------------------------------------------------- runs

plx_declaration_progs run(const std::string& directory, const std::string& file,
                          const std::string& module) {
  // Arguments are folder, file and module, with empty interface lists; run(".", "m", "M") shows as
  // "M --> .:m".
  return plx_declaration_progs(directory, file, module, {}, {}, {});
}

using RunDialogTest = DialogTest;

TEST_F(RunDialogTest, AModuleAloneBecomesItsOwnFileInTheCurrentFolder) {
  // The chart is put in the current folder, where a run given only a module name is looked for.
  chart_at("COUNTER.plx");
  OFD_PROG_form form(nullptr, "EXTERNAL RUNS", {}, user_.hooks());
  std::string title;
  std::vector<std::string> shown;
  std::vector<std::string> fields;
  session play({[&](Fl_Window& d) {
                  // The caption is found by its label: the title passed to the form followed by "
                  // monitor".
                  Fl_Widget* caption = find_labelled(&d, "EXTERNAL RUNS monitor");
                  title = caption != nullptr ? caption->label() : "";
                },
                together({type(" COUNTER ", "Module name"), click("add run")}),
                [&](Fl_Window& d) {
                  shown = lines(d);
                  for (const char* label : {"Module name", "File name", "Path"}) {
                    fields.emplace_back(field(d, label)->value());
                  }
                },
                click("OK")});
  ASSERT_EQ(form.activation(), 1);
  EXPECT_EQ(title, "EXTERNAL RUNS monitor");
  // A module typed alone becomes the file name too, with "." as the folder, after trimming the
  // spaces around it.
  EXPECT_EQ(shown, (std::vector<std::string>{"COUNTER --> .:COUNTER"}));
  // After a successful add all three fields are emptied for the next run.
  EXPECT_EQ(fields, (std::vector<std::string>{"", "", ""}));
  EXPECT_TRUE(user_.told.empty());
  const auto result = form.value();
  ASSERT_EQ(result.size(), 1U);
  EXPECT_EQ(result[0].chemin(), ".");
  EXPECT_EQ(result[0].nom_fichier(), "COUNTER");
  EXPECT_EQ(result[0].nom_module(), "COUNTER");
  // A fresh copy of the run chart's interface.
  EXPECT_EQ(names(result[0].my_inputs_list()),
            (std::vector<std::string>{"bool: coin", "bool: push"}));
  // The example chart declares no sensors, so the copied sensor list is empty.
  EXPECT_TRUE(result[0].my_sensors_list().empty());
  EXPECT_EQ(names(result[0].my_outputs_list()),
            (std::vector<std::string>{"bool: unlock", "bool: lock", "bool: alarm"}));
}

// Each row types module, file and path, presses "add run" once, and expects exactly one message.
struct refusal_case {
  const char* name;
  const char* module;
  const char* file;
  const char* path;
  std::string message; // what the user is told; the fields keep their texts
};

void PrintTo(const refusal_case& c, std::ostream* out) {
  *out << c.name;
}

class RunRefusalTest : public DialogTest, public ::testing::WithParamInterface<refusal_case> {};

TEST_P(RunRefusalTest, IsToldAndAddsNothing) {
  const refusal_case& c = GetParam();
  // The form starts with one run, M --> .:m, which the duplicate row repeats exactly.
  OFD_PROG_form form(nullptr, "EXTERNAL RUNS", {run(".", "m", "M")}, user_.hooks());
  std::vector<std::string> shown;
  std::string module_left;
  session play({together({type(c.module, "Module name"), type(c.file, "File name"),
                          type(c.path, "Path"), click("add run")}),
                [&](Fl_Window& d) {
                  shown = lines(d);
                  module_left = field(d, "Module name")->value();
                },
                click("Cancel")});
  EXPECT_EQ(form.activation(), 0);
  EXPECT_EQ(user_.told, (std::vector<std::string>{c.message}));
  // Whatever the refusal, the list still holds only the first run.
  EXPECT_EQ(shown, (std::vector<std::string>{"M --> .:m"}));
  // Only refusals other than the duplicate are checked for keeping the typed module name in its
  // field.
  if (c.message.find("already defined") == std::string::npos) {
    EXPECT_EQ(module_left, c.module);
  }
}

// A module starting with a digit or ending in "_" is no RUN name; "Name" and the file names "a-b"
// and the accented one are refused by the word-before-colon rule; a double quote in the path by
// the quoted rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunRefusalTest,
    ::testing::Values(
        refusal_case{"incorrect_name", "2bad", "", "", "\"2bad\"\n is not a correct RUN name"},
        refusal_case{"ends_with_underscore", "bad_", "", "",
                     "\"bad_\"\n is not a correct RUN name"},
        refusal_case{"duplicate_line", "M", "m", ".", "\"M --> .:m\"\n is already defined..."},
        refusal_case{"keyword_module", "Name", "", "",
                     plx_refusal_message(plx_field::word_before_colon, "Name")},
        refusal_case{"file_not_a_word", "M2", "a-b", "",
                     plx_refusal_message(plx_field::word_before_colon, "a-b")},
        refusal_case{"file_accented", "M2", "caf\xE9", "",
                     plx_refusal_message(plx_field::word_before_colon, "caf\xE9")},
        refusal_case{"quote_in_path", "M2", "m", "lib\"x",
                     plx_refusal_message(plx_field::quoted, "lib\"x")}),
    [](const ::testing::TestParamInfo<refusal_case>& info) { return info.param.name; });

TEST_F(RunDialogTest, SpacesInAFileNameBecomeUnderscores) {
  // The chart's file name has an underscore where the typed name has a space.
  chart_at("lib/my_counter.plx");
  OFD_PROG_form form(nullptr, "EXTERNAL RUNS", {}, user_.hooks());
  std::vector<std::string> shown;
  session play({together({type("C", "Module name"), type(" my counter ", "File name"),
                          type(" lib ", "Path"), click("add run")}),
                [&](Fl_Window& d) { shown = lines(d); }, click("OK")});
  ASSERT_EQ(form.activation(), 1);
  // Outer spaces are trimmed from the file and the path, and the inner space of the file name
  // becomes "_".
  EXPECT_EQ(shown, (std::vector<std::string>{"C --> lib:my_counter"}));
  ASSERT_EQ(form.value().size(), 1U);
  EXPECT_EQ(form.value()[0].chemin(), "lib");
}

TEST_F(RunDialogTest, DeletingAndCancelling) {
  chart_at("a.plx");
  chart_at("b.plx");
  // Two runs, each with its chart in the current folder, so building the forms needs no question.
  const std::vector<plx_declaration_progs> runs = {run(".", "a", "A"), run(".", "b", "B")};
  {
    // Each form lives in its own block, so the first is gone before the second is built from the
    // same runs.
    OFD_PROG_form form(nullptr, "EXTERNAL RUNS", runs, user_.hooks());
    session play({select_line(1), click("del run"), click("OK")});
    ASSERT_EQ(form.activation(), 1);
    ASSERT_EQ(form.value().size(), 1U);
    EXPECT_EQ(form.value()[0].nom_module(), "B");
  }
  {
    OFD_PROG_form form(nullptr, "EXTERNAL RUNS", runs, user_.hooks());
    session play({select_line(1), click("del run"), click("Cancel")});
    EXPECT_EQ(form.activation(), 0);
    // After Cancel nothing comes back, not even run B, which was never deleted.
    EXPECT_TRUE(form.value().empty());
  }
}

// A run whose chart cannot be read is kept as it was (its interface too) unless
// the user drops it; the question names the file and the reader's reason.
TEST_F(RunDialogTest, ARunWhoseFileDisappearedIsKeptUnlessTheUserDropsIt) {
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "dropped" : "kept");
    // A fresh record of the user for each pass; assignment keeps the object where the hooks made
    // later will point.
    user_ = user{};
    user_.drop = drop;
    // Written again on each pass, since the previous pass deleted it.
    const std::string gone = chart_at("lib/gone.plx");
    chart_at("lib/kept.plx");
    // The declared interface: input "in" and output "out" with empty types and no sensors, which
    // the kept run must still carry.
    const plx_declaration_progs declared("lib", "gone", "G", {{"", "in"}}, {}, {{"", "out"}});
    OFD_PROG_form form(nullptr, "EXTERNAL RUNS", {declared, run("lib", "kept", "K")},
                       user_.hooks());
    // Removed after the form is built and before it is shown, so the missing chart is met only
    // once the dialog runs.
    fs::remove(gone);
    session play({click("OK")});
    ASSERT_EQ(form.activation(), 1);
    // One question only, for G; K's chart is still there.
    ASSERT_EQ(user_.asked.size(), 1U);
    const std::string& text = user_.asked[0].text;
    EXPECT_NE(text.find("\"G\""), std::string::npos) << text;
    EXPECT_NE(text.find("lib/gone.plx"), std::string::npos) << text;
    EXPECT_NE(text.find("FILE NOT FOUND"), std::string::npos) << text;
    EXPECT_EQ(text.find("Parsing Error"), std::string::npos) << text;
    EXPECT_TRUE(user_.told.empty());
    // Dropping removes G and leaves K; keeping leaves both, K last either way.
    ASSERT_EQ(form.value().size(), drop ? 1U : 2U);
    EXPECT_EQ(form.value().back().nom_module(), "K");
    if (!drop) {
      EXPECT_EQ(form.value()[0].nom_module(), "G");
      // The kept run has the interface it was declared with, not one read from a chart.
      EXPECT_EQ(names(form.value()[0].my_inputs_list()), std::vector<std::string>{": in"});
    }
  }
}

// A relative run folder starts from the folder of the declaring chart, not from
// the folder pellox runs in.
TEST_F(RunDialogTest, ARunIsFoundFromTheFolderOfItsDeclaringChart) {
  // The chart exists only under charts/lib, not under lib in the current folder, so it can be
  // found only from the declaring chart's folder.
  chart_at("charts/lib/counter.plx");
  OFD_PROG_form form(nullptr, "EXTERNAL RUNS", {run("lib", "counter", "C")}, user_.hooks());
  form.declared_in("charts/main.plx");
  session play({click("OK")});
  ASSERT_EQ(form.activation(), 1);
  // No question was asked, so the chart was found and read.
  EXPECT_TRUE(user_.asked.empty());
  ASSERT_EQ(form.value().size(), 1U);
  // The run was declared with no inputs, so inputs here can only come from the chart that was
  // read.
  EXPECT_FALSE(form.value()[0].my_inputs_list().empty());
}

TEST_F(RunDialogTest, AFolderWithAColonKeepsItsRun) {
  // A folder really named "c:lib" is made, so the colon must stay part of the path for the chart
  // to be found.
  chart_at("c:lib/counter.plx");
  OFD_PROG_form form(nullptr, "EXTERNAL RUNS", {}, user_.hooks());
  session play({together({type("C", "Module name"), type("counter", "File name"),
                          type("c:lib", "Path"), click("add run")}),
                click("OK")});
  ASSERT_EQ(form.activation(), 1);
  EXPECT_TRUE(user_.told.empty());
  ASSERT_EQ(form.value().size(), 1U);
  EXPECT_EQ(form.value()[0].chemin(), "c:lib");
  EXPECT_EQ(form.value()[0].nom_fichier(), "counter");
}

// Each row puts something at the chosen path, has the chooser answer with it, presses "browse" and
// reads the three fields before cancelling.
struct browse_case {
  const char* name;
  const char* chosen;  // under the test folder
  const char* content; // nullptr: a copy of the basic example; "" with a folder: none
  bool folder;         // the chosen path is a folder
  const char* module;  // what "Module name" then holds
  const char* told;    // a part of the message; nullptr: no message
};

void PrintTo(const browse_case& c, std::ostream* out) {
  *out << c.name;
}

class RunBrowseTest : public DialogTest, public ::testing::WithParamInterface<browse_case> {};

TEST_P(RunBrowseTest, FillsTheFieldsAndAddsNothingUntilAddRun) {
  const browse_case& c = GetParam();
  const fs::path chosen = dir_.path() / c.chosen;
  fs::create_directories(chosen.parent_path());
  if (c.folder) {
    fs::create_directories(chosen);
  } else if (c.content == nullptr) {
    chart_at(c.chosen);
  } else {
    write_file(chosen.string(), c.content);
  }
  // The chooser hook answers with this full path under the test folder.
  user_.chosen = chosen.string();
  OFD_PROG_form form(nullptr, "EXTERNAL RUNS", {}, user_.hooks());
  std::vector<std::string> fields;
  std::vector<std::string> shown;
  session play({click("browse"),
                [&](Fl_Window& d) {
                  shown = lines(d);
                  for (const char* label : {"Module name", "File name", "Path"}) {
                    fields.emplace_back(field(d, label)->value());
                  }
                },
                click("Cancel")});
  EXPECT_EQ(form.activation(), 0);
  ASSERT_EQ(user_.chooser.size(), 1U);
  EXPECT_EQ(user_.chooser[0].title, "plx file selection");
  EXPECT_EQ(user_.chooser[0].pattern, "*.plx");
  EXPECT_EQ(user_.chooser[0].mode, pellox::file_mode::open);
  EXPECT_EQ(user_.chooser[0].preset, fs::current_path().string() + "/")
      << "the chooser opens in the current folder with no name preset";
  // Browsing only fills the fields; nothing is added to the list.
  EXPECT_TRUE(shown.empty());
  // stem drops only the last extension: "sub/counter.plx" gives "counter".
  const std::string stem = fs::path(c.chosen).stem().string();
  // The module is the chart's own name when it is read ("turnstile" for the example), otherwise
  // the file's stem; the path is "sub", relative to the current folder.
  EXPECT_EQ(fields, (std::vector<std::string>{c.module, stem, "sub"}));
  if (c.told == nullptr) {
    EXPECT_TRUE(user_.told.empty());
  } else {
    ASSERT_EQ(user_.told.size(), 1U);
    // A folder is "NOT A CHART FILE!" with the file, and says it is a folder; a
    // chart that does not parse names the file before the reader's reason.
    const std::string file = (dir_ / "sub/") + stem + ".plx";
    const std::string head = c.folder ? "NOT A CHART FILE!\n" + file + " is a folder"
                                      : "Parsing Error about file: " + file + " !\n";
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // head.
    EXPECT_EQ(user_.told[0].rfind(head, 0), 0U) << user_.told[0];
    EXPECT_NE(user_.told[0].find(c.told), std::string::npos) << user_.told[0];
  }
}

// The readable row gives the example's name and no message; the broken rows and the folder row
// fall back to the stem, with a message naming the reader's reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunBrowseTest,
    ::testing::Values(
        browse_case{"readable", "sub/counter.plx", nullptr, false, "turnstile", nullptr},
        browse_case{"syntax_error", "sub/broken.plx", "Name: broken : 1;\nType:\na b", false,
                    "broken", "line 3: syntax error"},
        browse_case{"bad_identifier", "sub/badid.plx",
                    "Name: badid : synccharts_model:;\nType:\n;\nInput:\n;\nSensor:\n;\n"
                    "Output:\n;\nLocal:\n;\nVariable:\n;\nRun:\n;\nFunction:\n;\nConstant:\n;\n"
                    "Pre:\n;\nAction:\n\"a\"\n;\nStar:\nNS: \"s\" 0 0 : -1 : 3\n;\n"
                    "Transition:\n\n;\n",
                    false, "badid", "action 3 does not exist"},
        browse_case{"folder", "sub/folder.plx", "", true, "folder", "is a folder"}),
    [](const ::testing::TestParamInfo<browse_case>& info) { return info.param.name; });

TEST_F(RunDialogTest, BrowseThenAddRunAddsTheChosenChart) {
  chart_at("lib/counter.plx");
  // The chosen chart is the copy made just above, so "add run" after browse adds the filled fields
  // as they stand.
  user_.chosen = (dir_ / "lib/counter.plx");
  OFD_PROG_form form(nullptr, "EXTERNAL RUNS", {}, user_.hooks());
  std::vector<std::string> shown;
  session play(
      {click("browse"), click("add run"), [&](Fl_Window& d) { shown = lines(d); }, click("OK")});
  ASSERT_EQ(form.activation(), 1);
  // The module comes from the chart, and the folder is written relative to the current folder.
  EXPECT_EQ(shown, (std::vector<std::string>{"turnstile --> lib:counter"}));
  ASSERT_EQ(form.value().size(), 1U);
}

// Only the final ".plx" of the chosen file goes: one in a folder's name stays.
TEST_F(RunDialogTest, BrowseKeepsAPlxInsideAFolderName) {
  chart_at("x.plx.d/counter.plx");
  user_.chosen = (dir_ / "x.plx.d/counter.plx");
  OFD_PROG_form form(nullptr, "EXTERNAL RUNS", {}, user_.hooks());
  std::vector<std::string> fields;
  session play({click("browse"),
                [&](Fl_Window& d) {
                  for (const char* label : {"Module name", "File name", "Path"}) {
                    fields.emplace_back(field(d, label)->value());
                  }
                },
                click("Cancel")});
  EXPECT_EQ(form.activation(), 0);
  // Only the file's ".plx" is removed; the folder "x.plx.d" keeps its own.
  EXPECT_EQ(fields, (std::vector<std::string>{"turnstile", "counter", "x.plx.d"}));
  // gtest streams the extra text only when the expectation fails, so told[0] is read only when
  // there is a message.
  EXPECT_TRUE(user_.told.empty()) << user_.told[0];
}

TEST_F(RunDialogTest, ACancelledChooserChangesNothing) {
  OFD_PROG_form form(nullptr, "EXTERNAL RUNS", {}, user_.hooks());
  std::string module;
  // The module is typed and browse pressed in one step; the chooser answers with nothing.
  session play({together({type("KEEP", "Module name"), click("browse")}),
                [&](Fl_Window& d) { module = field(d, "Module name")->value(); }, click("Cancel")});
  EXPECT_EQ(form.activation(), 0);
  EXPECT_EQ(user_.chooser.size(), 1U);
  // With no file chosen the typed module name stays as it was.
  EXPECT_EQ(module, "KEEP");
  EXPECT_TRUE(user_.told.empty());
}

} // namespace
