// The view's pre and run commands with their real dialogs on the test program's
// own display, and its save command writing real files.
#include <gtest/gtest.h>

#include "view/visusynccharts.hpp"

#include "../util/temp_dir.hpp"
#include "dialog_driver.hpp"
#include "own_display.hpp"
#include "test_chart.hpp"
#include "test_files.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace dialog_driver;
using test_files::read_file;
using test_files::write_file;

// Example charts are read from the examples folder under PELLOX_SOURCE_DIR; the tests only ever
// write copies of them, and only into their own temporary folder.
const std::string examples = std::string(PELLOX_SOURCE_DIR) + "/examples/";

// Each test gets a fresh temporary folder in dir_ and a checked X display, because the commands
// under test open real dialogs and write real files.
class ViewDeclarationsRunsTest : public ::testing::Test {
protected:
  void SetUp() override {
    fl_open_display();
    // The assertion ends the test before any dialog could be shown when no display was opened.
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
  }

  // A run of a copy of the basic example in the test folder.
  plx_declaration_progs run_of(const std::string& file, const std::string& module) {
    // Every run gets its own copy of basic.plx named after it, so each run has a chart file to
    // read its interface from when the dialog is confirmed.
    write_file(dir_ / (file + ".plx"), read_file(examples + "basic.plx"));
    // The run points at the test folder by path and at its chart by the file name without the
    // extension that was written.
    return plx_declaration_progs(dir_.path().string(), file, module, {}, {}, {});
  }

  // A Light Esterel chart with three runs, and a state per run plus one without.
  visusynccharts chart_with_runs() {
    test_chart::declarations d;
    d.inputs = {test_chart::sig("A")};
    d.constants = {plx_declaration_constants("integer", "ZERO")};
    d.pres = {plx_declaration_pres("preA", "A", "ZERO")};
    d.runs = {run_of("a", "RA"), run_of("b", "RB"), run_of("c", "RC")};
    std::vector<test_chart::state_row> states;
    // Run indexes per state: runs 0 and 1 have one state each, -1 is a state with no run, and run
    // 2 has two states, so any renumbering must move both of them.
    for (int run : {0, 1, 2, -1, 2}) {
      states.push_back(test_chart::state_row{"s", 0, 0, false, run});
    }
    return visusynccharts(test_chart::make_chart(d, states, {}));
  }

  // Gives each state's run index in table order, so a test checks the whole state-to-run mapping
  // at once.
  static std::vector<int> state_runs(const visusynccharts& view) {
    std::vector<int> runs;
    for (const plx_tpen_etat& s : view.ma_table_etats()) {
      runs.push_back(s.mon_ident_run());
    }
    return runs;
  }

  // Gives the runs' module names in table order.
  static std::vector<std::string> run_modules(const visusynccharts& view) {
    std::vector<std::string> modules;
    for (const plx_declaration_progs& r : view.ma_table_progs_externes()) {
      modules.push_back(r.nom_module());
    }
    return modules;
  }

  // Declared in the fixture, so the folder and everything written into it are removed after every
  // test.
  temp_dir dir_;
};

TEST_F(ViewDeclarationsRunsTest, ConfirmingWithoutChangesIsOneChangeAndCancellingNone) {
  visusynccharts view = chart_with_runs();
  const int start = view.modif_signature();

  {
    // Cancelling both dialogs must leave the stamp, the pres and the runs exactly as they were.
    session play({click("Cancel")});
    view.pres_handling();
  }
  {
    session play({click("Cancel")});
    view.progs_handling();
  }
  EXPECT_EQ(view.modif_signature(), start);
  EXPECT_EQ(view.nbr_pres(), 1);
  EXPECT_EQ(run_modules(view), (std::vector<std::string>{"RA", "RB", "RC"}));
  // Nothing has read the runs' charts yet, so the second run's inputs are still empty.
  EXPECT_TRUE(view.ma_table_progs_externes()[1].my_inputs_list().empty());

  {
    // Confirming without any edit still takes a new stamp.
    session play({click("OK")});
    view.pres_handling();
  }
  const int after_pres = view.modif_signature();
  EXPECT_NE(after_pres, start);
  ASSERT_EQ(view.nbr_pres(), 1);
  EXPECT_EQ(view.ma_table_pres()[0].prename(), "preA");
  EXPECT_EQ(view.ma_table_pres()[0].initialname(), "ZERO");

  {
    session play({click("OK")});
    view.progs_handling();
  }
  EXPECT_NE(view.modif_signature(), after_pres);
  EXPECT_EQ(run_modules(view), (std::vector<std::string>{"RA", "RB", "RC"}));
  // Confirming without edits keeps every state on the same run.
  EXPECT_EQ(state_runs(view), (std::vector<int>{0, 1, 2, -1, 2}));
  // The interfaces were read again from the runs' charts.
  EXPECT_EQ(view.ma_table_progs_externes()[1].my_inputs_list().size(), 2U);
  EXPECT_EQ(view.ma_table_progs_externes()[1].my_outputs_list().size(), 3U);
}

TEST_F(ViewDeclarationsRunsTest, DeletingARunTakesItFromItsStatesAndRenumbersTheOthers) {
  visusynccharts view = chart_with_runs();
  // Selects the second line, the run RB. States 0,1,2,-1,2 become 0,-1,1,-1,1: the state on RB
  // loses its run, and RC moves from index 2 to 1.
  session play({select_line(2), click("del run"), click("OK")});
  view.progs_handling();
  EXPECT_EQ(run_modules(view), (std::vector<std::string>{"RA", "RC"}));
  EXPECT_EQ(state_runs(view), (std::vector<int>{0, -1, 1, -1, 1}));
}

TEST_F(ViewDeclarationsRunsTest, ARunTakenOutAndAddedAgainIsFollowedByItsStates) {
  visusynccharts view = chart_with_runs();
  // The first run goes and comes back at the end: its states follow it.
  session play({select_line(1), click("del run"),
                together({type("RA", "Module name"), type("a", "File name"),
                          type(dir_.path().string(), "Path"), click("add run")}),
                click("OK")});
  view.progs_handling();
  EXPECT_EQ(run_modules(view), (std::vector<std::string>{"RB", "RC", "RA"}));
  // After RA is deleted, the states read -1,0,1,-1,1. Adding RA back at index 2 gives its old
  // state that index again, while RB and RC keep 0 and 1.
  EXPECT_EQ(state_runs(view), (std::vector<int>{2, 0, 1, -1, 1}));
}

// file and module are the two arguments given to sauve; written and header_module are what must
// result.
struct save_case {
  const char* name;
  const char* file;
  const char* module;
  const char* written;       // the file that holds the chart
  const char* header_module; // the module name written and taken by the chart
};

// Lets gtest print a failing case by its name instead of the struct's bytes.
void PrintTo(const save_case& c, std::ostream* out) {
  *out << c.name;
}

// Reuses the fixture, so every save case also gets the display check and its own empty folder.
class SauveTest : public ViewDeclarationsRunsTest,
                  public ::testing::WithParamInterface<save_case> {};

TEST_P(SauveTest, NamesTheFileAndTheModule) {
  const save_case& c = GetParam();
  visusynccharts view(test_chart::chart_of_model(plx_tpen_fichier::model_basic));
  view.def_nom_module("before");
  String why;
  // Traced cases: "ab" is written as ab.plx and "a.txt" as a.txt.plx, while "a.plx" is kept as it
  // is. A module given as "chart.plx" is written and taken as "chart".
  ASSERT_TRUE(view.sauve(dir_ / c.file, c.module, &why)) << why;
  EXPECT_EQ(test_files::names_in(dir_.path()), (std::set<std::string>{c.written}));
  const std::string text = read_file(dir_ / c.written);
  EXPECT_EQ(text.rfind("Name: " + std::string(c.header_module) + " : basic_model:;", 0), 0U)
      << text.substr(0, 60);
  EXPECT_EQ(view.mon_nom_module(), c.header_module);
}

// Each case's name field becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SauveTest,
    ::testing::Values(save_case{"module_with_extension", "chart", "chart.plx", "chart.plx",
                                "chart"},
                      save_case{"file_with_extension", "a.plx", "m", "a.plx", "m"},
                      save_case{"short_name", "ab", "m", "ab.plx", "m"},
                      save_case{"other_extension", "a.txt", "m", "a.txt.plx", "m"}),
    [](const ::testing::TestParamInfo<save_case>& info) { return info.param.name; });

TEST_F(ViewDeclarationsRunsTest, ASaveThatCannotWriteSaysWhyAndChangesNothing) {
  visusynccharts view(test_chart::chart_of_model(plx_tpen_fichier::model_basic));
  view.def_nom_module("before");
  const int stamp = view.modif_signature();
  String why;
  // The subfolder "missing" does not exist, so the file cannot be created.
  EXPECT_FALSE(view.sauve(dir_ / "missing/chart", "after", &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(view.mon_nom_module(), "before");
  EXPECT_EQ(view.modif_signature(), stamp);
  // A failed save leaves no file behind in the folder.
  EXPECT_TRUE(test_files::names_in(dir_.path()).empty());
}

} // namespace
