// OK without edits, in every declaration dialog of every example chart, saves
// the chart byte for byte as it was; the chart is read from another folder than
// the one the test runs in, so that runs are found beside their chart.
#include <gtest/gtest.h>

#include "view/view_reader.hpp"
#include "view/visusynccharts.hpp"

#include "../util/temp_dir.hpp"
#include "dialog_driver.hpp"
#include "own_display.hpp"
#include "test_files.hpp"

#include <FL/x.H>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace dialog_driver;
using test_files::read_file;
using test_files::write_file;

// Examples are read from the source tree and copied into a temporary folder, so each chart is
// opened away from the folder the test runs in.
const std::string examples = std::string(PELLOX_SOURCE_DIR) + "/examples/";

using command = void (visusynccharts::*)();

// Each dialog name is paired with the member function that opens it, and the names must match the
// strings in offered below. The loop calls each one through a pointer to member.
const std::pair<const char*, command> commands[] = {
    {"inputs", &visusynccharts::inputs_handling},
    {"outputs", &visusynccharts::outputs_handling},
    {"locals", &visusynccharts::locals_handling},
    {"variables", &visusynccharts::variables_handling},
    {"sensors", &visusynccharts::sensors_handling},
    {"types", &visusynccharts::types_handling},
    {"functions", &visusynccharts::functions_handling},
    {"constants", &visusynccharts::constants_handling},
    {"pres", &visusynccharts::pres_handling},
    {"runs", &visusynccharts::progs_handling},
};

TEST(DialogsUnchanged, OkWithoutEditsSavesTheSameBytesInEveryDialogOfEveryModel) {
  // The dialogs need an X connection, so without a display the test stops here.
  fl_open_display();
  ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
  temp_dir dir;
  const fs::path charts = fs::path(dir.path()) / "charts";
  fs::create_directories(charts);
  // This example list must stay the same as the one in the loop below, which opens these copies.
  for (const char* example : {"basic", "two_automata", "lift", "uses_run"}) {
    write_file((charts / (std::string(example) + ".plx")).string(),
               read_file(examples + example + ".plx"));
  }
  // The dialogs each model's menus offer.
  const std::vector<std::string> offered[] = {
      {"inputs", "outputs", "types"},
      {"inputs", "outputs", "locals", "types"},
      {"inputs", "outputs", "locals", "runs", "functions", "constants", "pres", "types"},
      {"inputs", "outputs", "locals", "runs", "functions", "constants", "variables", "sensors",
       "types"}};
  int shown = 0;
  for (const char* example : {"basic", "two_automata", "lift", "uses_run"}) {
    const std::string file = (charts / (std::string(example) + ".plx")).string();
    const std::string before = dir / "before.plx";
    const std::string after = dir / "after.plx";
    for (const auto& [name, handling] : commands) {
      SCOPED_TRACE(std::string(example) + " " + name);
      std::unique_ptr<visusynccharts> view = parse_visusynccharts(file);
      ASSERT_NE(view, nullptr);
      // The model number indexes offered directly, so it has to be 0 to 3, with one row per model
      // in that order.
      const std::vector<std::string>& menu = offered[view->mon_modele()];
      // The functions and constants dialogs are skipped when the chart's type table is empty.
      const bool needs_types = std::string(name) == "functions" || std::string(name) == "constants";
      if (std::find(menu.begin(), menu.end(), name) == menu.end() ||
          (needs_types && view->ma_table_types().empty())) {
        continue;
      }
      ++shown;
      std::vector<String> told;
      pellox::user_dialogs dialogs;
      dialogs.message = [&told](const String& text) { told.push_back(text); };
      view->use_dialogs(dialogs);
      // Both saves go through the same call, so the only thing that can make the two outputs
      // differ is the dialog.
      ASSERT_TRUE(view->sauve(before, view->mon_nom_module()));
      // play holds the scripted click on OK while the handler runs its dialog.
      session play({click("OK")});
      (view.get()->*handling)();
      ASSERT_TRUE(view->sauve(after, view->mon_nom_module()));
      EXPECT_EQ(read_file(after), read_file(before));
      // Every message the view gave is checked for FILE NOT FOUND, so a run the chart names has to
      // be found beside the copied chart.
      for (const String& text : told) {
        EXPECT_EQ(text.find("FILE NOT FOUND"), std::string::npos) << text;
      }
    }
  }
  // At least 20 dialogs must actually have been opened, so skipping every dialog cannot make the
  // test pass.
  EXPECT_GE(shown, 20);
}

} // namespace
