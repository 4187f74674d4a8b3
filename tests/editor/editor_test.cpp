// The editor in its real window, driven through its commands and its widgets as
// the command loop drives them; the dialogs answer as the test says and record
// what they were shown.
#include <gtest/gtest.h>

#include "chartfile/user_read.hpp"
#include "editor/editor.hpp"
#include "view/OFL_feuille.hpp"
#include "view/visusynccharts.hpp"

#include "../util/temp_dir.hpp"
#include "own_display.hpp"
#include "scripted_user.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Folder of this suite's own data files, from a build-time macro.
const std::string data = PELLOX_TEST_DATA "/editor/data/";
const std::string examples = PELLOX_SOURCE_DIR "/examples/";

// Reads the whole file in binary mode, for byte-for-byte comparison; a missing file gives an empty
// string.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Unlike the arrange tests, this fixture leaves HOME as it is and keeps every diagnostic line so
// that tests can check what went to the terminal.
class EditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    fl_open_display();
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
  }

  // Each call replaces the editor, destroying the previous one, so a reference returned earlier
  // must not be used after it.
  OFD_editeur& open(const char* file = nullptr) {
    editor_ = std::make_unique<OFD_editeur>(1, argv_, "3.9.0", user.dialogs());
    editor_->use_diagnostics([this](const String& line) { diagnostics.push_back(line); });
    editor_->start(file);
    Fl::check();
    return *editor_;
  }

  // A change a user makes with the mouse, seen by the loop.
  void change(OFD_editeur& editor) {
    plx_tpen_etat state;
    // Each new state goes one unit further right than the previous one (x = 3 + the number of
    // states), so that states never overlap. Marking the signature tells detect_change that the
    // chart was modified, which records an undo step and marks the title.
    state.change_ma_posx(3 + editor.chart()->nbr_etats());
    state.change_ma_posy(3);
    state.change_mon_diametre(1);
    editor.chart()->add_fin_etat(state);
    editor.chart()->change_modif_signature();
    editor.detect_change();
  }

  // Picks the menu entry at that place (from 1, the titles and ends of the
  // sub-menus counted) as the toolkit does, through the read queue.
  // A key the toolkit offers the main window as a shortcut (no widget typed it).
  void press_key(OFD_editeur& editor, int keysym, int state) {
    // The global event fields are saved and put back, so a later event does not see this key or
    // Ctrl held.
    const int old_key = Fl::e_keysym;
    const int old_state = Fl::e_state;
    Fl::e_keysym = keysym;
    Fl::e_state = state;
    editor.window()->handle(FL_SHORTCUT);
    Fl::e_keysym = old_key;
    Fl::e_state = old_state;
    editor.handle_queued();
  }

  // Same as arrange_test: the place counts from 1, the queued command runs, and then the change is
  // detected.
  void pick(Fl_Menu_Button* menu, int place) {
    menu->value(place - 1);
    menu->do_callback();
    editor_->handle_queued();
    editor_->detect_change();
  }

  scripted_user user;
  std::vector<String> diagnostics; // the editor's lines for the terminal
  std::unique_ptr<OFD_editeur> editor_;
  char name_[7] = "pellox";
  // "pellox" and its terminator fill the seven chars; argv_ is null-terminated, and the editor is
  // told argc is 1.
  char* argv_[2] = {name_, nullptr};
};

TEST_F(EditorTest, StartsOnAnEmptyChartWithoutModel) {
  OFD_editeur& editor = open();
  ASSERT_NE(editor.chart(), nullptr);
  EXPECT_EQ(editor.chart()->mon_modele(), -1);
  EXPECT_STREQ(editor.model_box()->label(), "No model");
  EXPECT_EQ(editor.io_menu()->size(), 3) << "two entries and the end";
  EXPECT_EQ(editor.title(), "pellox");
  EXPECT_STREQ(editor.window()->label(), "pellox");
  // 30 is the scale the zoom starts at.
  EXPECT_EQ(editor.scale(), 30);
  EXPECT_EQ(editor.mode_button(edit_mode::insert)->value(), 1);
  EXPECT_EQ(editor.chart()->sheet() != nullptr, true);
}

TEST_F(EditorTest, FileMenuCodesMatchTheirEntries) {
  OFD_editeur& editor = open();
  // Items are indexed place - 1 in a flat array in which each sub-menu's title and its
  // null-labelled end take places of their own.
  const Fl_Menu_Item* items = editor.file_menu()->menu();
  const std::vector<std::pair<int, std::string>> entries = {
      {1, "  New"},
      {2, "basic automaton "},
      {5, "SyncCharts "},
      {7, "  Name "},
      {8, "  Load  "},
      {9, "  Save  "},
      {10, "  Save as "},
      {11, "  Export"},
      {12, " xfig: graphical format "},
      {13, " picture: SVG, PDF or PNG "},
      {14, " C code: module and trace driver "},
      {16, "  Change model"},
      {17, "basic automaton "},
      {20, "SyncCharts "},
      {22, "  About "},
      {23, "  Quit  "},
  };
  for (const auto& [place, label] : entries) {
    ASSERT_NE(items[place - 1].label(), nullptr) << place;
    EXPECT_EQ(items[place - 1].label(), label) << place;
  }
  EXPECT_EQ(items[5].label(), nullptr) << "place 6 ends the New sub-menu";
  // Each entry carries its command's code, wherever it stands.
  const std::vector<std::pair<int, int>> codes = {{2, pellox::file_new_first},
                                                  {5, pellox::file_new_last},
                                                  {7, pellox::file_name},
                                                  {8, pellox::file_load},
                                                  {9, pellox::file_save},
                                                  {10, pellox::file_save_as},
                                                  {12, pellox::file_export_xfig},
                                                  {13, pellox::file_export_picture},
                                                  {14, pellox::file_export_c},
                                                  {17, pellox::file_change_model_first},
                                                  {20, pellox::file_change_model_last},
                                                  {22, pellox::file_about},
                                                  {23, pellox::file_quit}};
  for (const auto& [place, code] : codes) {
    EXPECT_EQ(items[place - 1].argument(), code) << place;
  }
  // Indexes 7, 8, 9 and 22 are places 8, 9, 10 and 23: Load, Save, Save as and Quit.
  EXPECT_EQ(items[7].shortcut(), FL_CTRL + 'o');
  EXPECT_EQ(items[8].shortcut(), FL_CTRL + 's');
  EXPECT_EQ(items[9].shortcut(), FL_CTRL + FL_SHIFT + 's');
  EXPECT_EQ(items[22].shortcut(), FL_CTRL + 'q');
}

// The titles of the sub-menus name no command: chosen, they do nothing and say
// nothing, on the terminal either.
TEST_F(EditorTest, ASubMenuTitleChosenDoesNothing) {
  OFD_editeur& editor = open((examples + "lift.plx").c_str());
  const int model = editor.chart()->mon_modele();
  // Places 1, 11 and 16 are sub-menu titles; picking them must leave the chart, the messages, the
  // chooser and the diagnostics untouched.
  for (const int place : {1, 11, 16}) { // New, Export, Change model
    SCOPED_TRACE(place);
    pick(editor.file_menu(), place);
    EXPECT_TRUE(diagnostics.empty()) << diagnostics.front();
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(user.file_requests.empty());
    EXPECT_EQ(editor.chart()->mon_modele(), model);
    EXPECT_FALSE(editor.unsaved());
  }
}

TEST_F(EditorTest, NewChartsHaveTheirModelMenusAndTypes) {
  OFD_editeur& editor = open();
  struct row {
    int code;
    const char* name;
    int io_entries;
    int check_entries;
    std::vector<String> types;
  };
  // Places 2 to 5 of the New sub-menu make models 0 to 3, so the model is the code minus 2. Each
  // menu's size() counts its end item as well, hence the + 1.
  const std::vector<row> rows = {
      // The checks, then Reachability.
      {2, "Basic Automaton", 2, 3, {"bool"}},
      {3, "Parallel Automata", 3, 3, {"bool"}},
      {4, "Light Esterel", 7, 4, {}},
      {5, "SyncCharts", 8, 4, {"boolean", "integer", "float", "double", "string"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    pick(editor.file_menu(), r.code);
    EXPECT_EQ(editor.chart()->mon_modele(), r.code - 2);
    EXPECT_STREQ(editor.model_box()->label(), r.name);
    EXPECT_EQ(editor.io_menu()->size(), r.io_entries + 1);
    EXPECT_EQ(editor.check_menu()->size(), r.check_entries + 1);
    EXPECT_EQ(editor.chart()->ma_table_types(), r.types);
    // Each New replaces an unchanged new chart, so no question is asked.
    EXPECT_FALSE(editor.unsaved()) << "a new chart has nothing to lose";
  }
  // The last row made a SyncCharts chart, whose seventh I/O entry is Variables.
  EXPECT_STREQ(editor.io_menu()->menu()[6].label(), "  Variables ");
  EXPECT_TRUE(user.questions.empty());
}

TEST_F(EditorTest, ChangeModelKeepsTheChartAndSwapsMenus) {
  OFD_editeur& editor = open();
  pick(editor.file_menu(), 5);
  change(editor);
  const int states = editor.chart()->nbr_etats();
  // The Change model entries are places 17 to 20; place 19 is model 2.
  pick(editor.file_menu(), 19); // Light Esterel
  EXPECT_EQ(editor.chart()->mon_modele(), 2);
  EXPECT_EQ(editor.chart()->nbr_etats(), states);
  EXPECT_STREQ(editor.model_box()->label(), "Light Esterel");
  EXPECT_STREQ(editor.io_menu()->menu()[6].label(), "  Pres ");
}

// Undo never crosses into the chart before New: it stops at the new chart, with
// the types of its model.
TEST_F(EditorTest, UndoStopsAtTheChartNewMade) {
  struct row {
    int code;
    std::vector<String> types;
  };
  // Code 4 is Light Esterel, which adds no types, and code 2 is Basic Automaton, which adds bool.
  // act = true lets New go past the unsaved question, and three undos test that the new chart is a
  // floor.
  for (const row& r : {row{4, {}}, row{2, {"bool"}}}) {
    SCOPED_TRACE(r.code);
    OFD_editeur& editor = open();
    pick(editor.file_menu(), 5);
    change(editor);
    user.act = true;
    pick(editor.file_menu(), r.code);
    change(editor);
    for (int i = 0; i < 3; ++i) {
      editor.undo_pressed();
      EXPECT_EQ(editor.chart()->mon_modele(), r.code - 2) << i;
      EXPECT_EQ(editor.chart()->nbr_etats(), 0) << i;
      EXPECT_EQ(editor.chart()->ma_table_types(), r.types) << i;
    }
    EXPECT_STREQ(editor.model_box()->label(), pellox::model_display_name(r.code - 2).c_str());
    EXPECT_FALSE(editor.unsaved());
    EXPECT_NE(editor.chart()->sheet(), nullptr) << "the chart is shown";
  }
}

TEST_F(EditorTest, UndoWithAnEmptyHistoryChangesNothing) {
  OFD_editeur& editor = open();
  visusynccharts* before = editor.chart();
  editor.undo_pressed();
  EXPECT_EQ(editor.chart(), before);
  EXPECT_EQ(editor.mode_button(edit_mode::insert)->value(), 1);
}

TEST_F(EditorTest, UnsavedChangesAskBeforeNewLoadAndQuit) {
  OFD_editeur& editor = open();
  pick(editor.file_menu(), 5);
  change(editor);
  ASSERT_TRUE(editor.unsaved());
  EXPECT_EQ(editor.title(), "pellox *");
  visusynccharts* chart = editor.chart();
  const int states = chart->nbr_etats();

  // Each of the five ways out is answered "Go back". The file queued for Load is never taken, so
  // one file is still queued at the end.
  user.act = false; // "Go back"
  pick(editor.file_menu(), 2);
  user.files.push_back(examples + "lift.plx");
  pick(editor.file_menu(), 8);
  pick(editor.file_menu(), 23);
  editor.window()->do_callback(); // the close control
  editor.handle_queued();
  press_key(editor, FL_Escape, 0); // asks as Quit does
  EXPECT_EQ(user.questions.size(), 5u);
  EXPECT_EQ(user.questions.front().text, pellox::unsaved_question);
  EXPECT_EQ(editor.chart(), chart);
  EXPECT_EQ(editor.chart()->nbr_etats(), states);
  EXPECT_EQ(editor.chart()->mon_modele(), 3);
  EXPECT_TRUE(editor.running());
  EXPECT_TRUE(user.chooser_titles().empty()) << "going back asks for no file";
  EXPECT_EQ(user.files.size(), 1u);

  user.act = true;
  press_key(editor, FL_Escape, 0);
  EXPECT_FALSE(editor.running());
}

TEST_F(EditorTest, CtrlEqualsZoomsInAsCtrlPlus) {
  OFD_editeur& editor = open();
  // Ctrl+= zooms in as Ctrl++ does, from 30 to 40.
  press_key(editor, '=', FL_CTRL);
  EXPECT_EQ(editor.scale(), 40);
  press_key(editor, '=', 0); // without Ctrl, nothing
  EXPECT_EQ(editor.scale(), 40);
}

TEST_F(EditorTest, QuitWithoutChangesAsksNothing) {
  OFD_editeur& editor = open((examples + "lift.plx").c_str());
  EXPECT_FALSE(editor.unsaved());
  pick(editor.file_menu(), 23);
  EXPECT_FALSE(editor.running());
  EXPECT_TRUE(user.questions.empty());
}

TEST_F(EditorTest, LoadShowsTheChartInMoveModeWithItsModel) {
  OFD_editeur& editor = open();
  user.files.push_back(examples + "lift.plx");
  pick(editor.file_menu(), 8);
  EXPECT_EQ(user.chooser_titles(), std::vector<String>{"plx file selection"});
  EXPECT_EQ(editor.chart()->mon_nom_module(), "lift");
  EXPECT_STREQ(editor.model_box()->label(), "SyncCharts");
  EXPECT_EQ(editor.chart()->mode(), visusynccharts::mode_move);
  EXPECT_EQ(editor.mode_button(edit_mode::move)->value(), 1);
  EXPECT_EQ(editor.mode_button(edit_mode::insert)->value(), 0);
  EXPECT_EQ(editor.title(), "pellox \xE2\x80\x94 lift.plx");
  EXPECT_FALSE(editor.unsaved());
  EXPECT_TRUE(user.messages.empty());
}

// The name keeps the parameter readable in test output and gives each instance its name.
struct failed_load {
  const char* name;
  std::string file;
  std::string said; // a piece of the message shown
};

// gtest calls PrintTo to print a parameter, so only the case's name appears.
void PrintTo(const failed_load& c, std::ostream* out) {
  *out << c.name;
}

class FailedLoadTest : public EditorTest, public ::testing::WithParamInterface<failed_load> {};

TEST_P(FailedLoadTest, KeepsTheCurrentChartAndSaysWhy) {
  const failed_load& c = GetParam();
  OFD_editeur& editor = open((examples + "lift.plx").c_str());
  visusynccharts* chart = editor.chart();
  // The zoom is moved to 40 first, so the test can check that a failed load keeps it.
  editor.zoom_in_pressed();
  user.files.push_back(c.file);
  pick(editor.file_menu(), 8);
  EXPECT_EQ(editor.chart(), chart) << "read first, replace after";
  EXPECT_EQ(editor.chart()->mon_nom_module(), "lift");
  EXPECT_NE(editor.chart()->sheet(), nullptr) << "still shown";
  EXPECT_EQ(editor.scale(), 40) << "the zoom stays";
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_NE(user.messages[0].find(c.said), String::npos) << user.messages[0];
  EXPECT_EQ(editor.title(), "pellox \xE2\x80\x94 lift.plx");
  // The message is the one the run dialog gives about the same file, and a file
  // that could not be read leaves it in the diagnostics too.
  const plx_user_read read = plx_read_for_user(c.file);
  if (read.chart == nullptr) {
    EXPECT_EQ(user.messages[0], read.message);
    EXPECT_EQ(diagnostics, std::vector<String>{read.message});
  } else {
    EXPECT_TRUE(diagnostics.empty());
  }
}

// Instances are named from the parameter's name field.
INSTANTIATE_TEST_SUITE_P(
    Files, FailedLoadTest,
    ::testing::Values(failed_load{"missing", data + "no_such_chart.plx",
                                  "FILE NOT FOUND!\n" + data + "no_such_chart.plx does not exist"},
                      failed_load{"device", "/dev/zero",
                                  "NOT A CHART FILE!\n/dev/zero is a device, not a chart file"},
                      failed_load{"syntax_error", data + "syntax_error.plx",
                                  "line 13: syntax error, unexpected DEUX_POINTS_TOKEN"},
                      failed_load{"folder", data,
                                  "NOT A CHART FILE!\n" + data + " is a folder, not a chart file"},
                      failed_load{"encapsulated", data + "encapsulated.plx",
                                  "ENCAPSULATED AUTOMATON!\nloading operation rejected..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, OldExtensionIsWarnedAboutThenLoaded) {
  temp_dir dir;
  const std::string old = dir / "old.sct";
  fs::copy_file(examples + "lift.plx", old);
  OFD_editeur& editor = open();
  user.files.push_back(old);
  pick(editor.file_menu(), 8);
  ASSERT_EQ(user.messages.size(), 1u);
  // rfind at position 0 checks that the message begins with the warning; the chart is loaded after
  // it.
  EXPECT_EQ(user.messages[0].rfind("BE CAREFUL !\n", 0), 0u);
  EXPECT_EQ(editor.chart()->mon_nom_module(), "lift");
}

// Without a chart, Name only warns. The scripted inputs are taken one per prompt: the refused
// name, then an empty answer that is treated as cancelling, then a valid name.
TEST_F(EditorTest, NameRefusesAModuleNameTheChartFileCannotStore) {
  OFD_editeur& editor = open();
  pick(editor.file_menu(), 7);
  EXPECT_EQ(user.messages, std::vector<String>{"CREATE OR LOAD AN AUTOMATON FIRST!"});
  user.messages.clear();
  pick(editor.file_menu(), 5);
  user.inputs = {"two words", "", "elevator"};
  pick(editor.file_menu(), 7);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].rfind("\"two words\"", 0), 0u) << user.messages[0];
  EXPECT_EQ(editor.chart()->mon_nom_module(), "");
  pick(editor.file_menu(), 7); // cancelled
  EXPECT_EQ(editor.chart()->mon_nom_module(), "");
  pick(editor.file_menu(), 7);
  EXPECT_EQ(editor.chart()->mon_nom_module(), "elevator");
  EXPECT_TRUE(editor.unsaved());
}

// What the Name prompt takes, Save writes and the reader reads back; what Save
// could not write, the prompt refuses.
TEST_F(EditorTest, NameTakesExactlyTheNamesSaveCanWrite) {
  temp_dir dir;
  OFD_editeur& editor = open();
  pick(editor.file_menu(), 5);
  const std::string longest(pellox::longest_module_name, 'n');
  // "9x" and "_" are accepted while "12" is refused below, and the longest allowed name must
  // survive Save as and be read back.
  for (const std::string& name : {std::string("9x"), std::string("_"), longest}) {
    SCOPED_TRACE(name.substr(0, 10));
    user.messages.clear();
    user.inputs = {name};
    pick(editor.file_menu(), 7);
    EXPECT_TRUE(user.messages.empty()) << user.messages[0];
    ASSERT_EQ(editor.chart()->mon_nom_module(), name);
    user.files.push_back(dir / (name + ".plx"));
    pick(editor.file_menu(), 10);
    ASSERT_TRUE(user.messages.empty()) << user.messages[0];
    const plx_user_read back = plx_read_for_user(dir / (name + ".plx"));
    ASSERT_NE(back.chart, nullptr) << back.message;
    EXPECT_EQ(back.chart->mon_nom_module(), name);
  }
  for (const std::string& name : {longest + "n", std::string(300, 'x'), std::string("12")}) {
    user.messages.clear();
    user.inputs = {name};
    pick(editor.file_menu(), 7);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].find("cannot be used as a name"), String::npos) << user.messages[0];
    // The last name accepted in the first loop stays.
    EXPECT_EQ(editor.chart()->mon_nom_module(), longest) << "unchanged";
  }
}

TEST_F(EditorTest, SaveWritesTheChartAndTheLeFileOfALightEsterelChart) {
  temp_dir dir;
  OFD_editeur& editor = open();
  // Place 4 makes a Light Esterel chart, the one model whose Save also writes the .le file.
  pick(editor.file_menu(), 4);
  user.inputs = {"m"};
  pick(editor.file_menu(), 7);
  // "m" is chosen without an extension, and Save turns it into m.plx and m.le.
  user.files.push_back(dir / "m");
  pick(editor.file_menu(), 9);
  EXPECT_EQ(user.chooser_titles().back(), "save plx file");
  ASSERT_TRUE(fs::exists(dir / "m.plx"));
  EXPECT_TRUE(fs::exists(dir / "m.le"));
  EXPECT_FALSE(editor.unsaved());
  EXPECT_EQ(editor.title(), "pellox \xE2\x80\x94 m.plx");
  // The file holds what the writer writes for the chart.
  ASSERT_TRUE(editor.chart()->put_plx(dir / "again.plx", "m"));
  EXPECT_EQ(file_text(dir / "m.plx"), file_text(dir / "again.plx"));
  // A chart of another model writes only its chart file.
  pick(editor.file_menu(), 20);
  user.files.push_back(dir / "s.plx");
  pick(editor.file_menu(), 9);
  EXPECT_TRUE(fs::exists(dir / "s.plx"));
  EXPECT_FALSE(fs::exists(dir / "s.le"));
}

// Eight automata without an initial transition: one message for the save,
// naming them, shown with the window's title already saying the file is saved.
TEST_F(EditorTest, SaveWarnsOnceNamingTheAutomataWithoutInitialTransition) {
  temp_dir dir;
  // The message dialog is replaced so that it records the window's label at the moment each
  // message is shown.
  pellox::user_dialogs dialogs = user.dialogs();
  std::vector<String> titles_at_message;
  dialogs.message = [this, &titles_at_message](const String& text) {
    user.messages.push_back(text);
    titles_at_message.emplace_back(editor_->window()->label());
  };
  editor_ = std::make_unique<OFD_editeur>(1, argv_, "3.9.0", dialogs);
  editor_->use_diagnostics([](const String&) {});
  editor_->start(nullptr);
  OFD_editeur& editor = *editor_;
  pick(editor.file_menu(), 4); // a new Light Esterel chart
  user.inputs = {"two"};
  pick(editor.file_menu(), 7);
  for (int i = 0; i < 8; ++i) {
    change(editor);
    editor.chart()->ma_table_etats().back().replace_nom("s" + std::to_string(i));
  }
  // Eight states without transitions form eight separate automata, each with no initial
  // transition. The expected text names each as the module name plus "_run" and its index, with
  // its first state.
  editor.chart()->update_simple_connexite();
  ASSERT_EQ(editor.chart()->mes_composantes().size(), 8u);
  user.files.push_back(dir / "two.plx");
  pick(editor.file_menu(), 9);
  ASSERT_EQ(user.messages.size(), 1u) << "one message per save";
  String expected = "WARNING: No initial transition found about one of automata at least!\n"
                    "Without an initial transition:\n";
  for (int i = 0; i < 8; ++i) {
    expected += "  two_run" + std::to_string(i) + " (first state \"s" + std::to_string(i) + "\")\n";
  }
  expected += "\nle code generation will be incomplete ...";
  EXPECT_EQ(user.messages[0], expected);
  // The label has no " *" and already names two.plx when the warning shows, so the save is
  // recorded before the warning is given.
  EXPECT_EQ(titles_at_message, std::vector<String>{"pellox \xE2\x80\x94 two.plx"});
  EXPECT_TRUE(fs::exists(dir / "two.le"));
}

TEST_F(EditorTest, SaveThatFailsSaysSoAndLeavesTheOldFile) {
  temp_dir dir;
  const std::string target = dir / "lift.plx";
  { std::ofstream(target) << "the old file\n"; }
  OFD_editeur& editor = open((examples + "lift.plx").c_str());
  // A state name with a double quote cannot be stored.
  editor.chart()->ma_table_etats()[0].replace_nom("say \"hi\"");
  editor.chart()->change_modif_signature();
  editor.detect_change();
  // act = true answers yes to replacing the existing file, so the write itself is what fails, and
  // the old bytes must stay.
  user.act = true; // yes, replace the other lift.plx
  user.files.push_back(target);
  pick(editor.file_menu(), 9);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_NE(user.messages[0].find("say"), String::npos) << user.messages[0];
  EXPECT_EQ(file_text(target), "the old file\n");
  EXPECT_TRUE(editor.unsaved());
  // A folder that does not exist.
  editor.chart()->ma_table_etats()[0].replace_nom("hi");
  user.files.push_back(dir / "nowhere/lift.plx");
  pick(editor.file_menu(), 9);
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_NE(user.messages[1].find("nowhere"), String::npos) << user.messages[1];
  // Export xfig into a folder that does not exist.
  user.files.push_back(dir / "nowhere/lift.fig");
  pick(editor.file_menu(), 12);
  ASSERT_EQ(user.messages.size(), 3u);
  EXPECT_NE(user.messages[2].find("nowhere"), String::npos) << user.messages[2];
}

TEST_F(EditorTest, SaveAndExportNeedANamedModule) {
  OFD_editeur& editor = open();
  // Save with no chart and Export with an unnamed module each stop with a message before any
  // chooser opens.
  pick(editor.file_menu(), 9);
  pick(editor.file_menu(), 5);
  pick(editor.file_menu(), 12);
  EXPECT_EQ(user.messages, (std::vector<String>{"CREATE, CHANGE MODEL OR LOAD AN AUTOMATON FIRST!",
                                                "NAME THE AUTOMATON MODULE FIRST!"}));
  EXPECT_TRUE(user.chooser_titles().empty());
}

TEST_F(EditorTest, SaveProposesTheFileTheChartCameFromAndAsksBeforeReplacingAnother) {
  temp_dir dir;
  fs::create_directories(dir / "charts");
  const std::string own = dir / "charts/basic_v2.plx";
  const std::string other = dir / "turnstile.plx";
  fs::copy_file(examples + "basic.plx", own);
  { std::ofstream(other) << "an unrelated file\n"; }
  OFD_editeur& editor = open(own.c_str());
  // The module inside basic.plx is named turnstile, while the file it came from is basic_v2.plx;
  // another file named turnstile.plx is placed beside it.
  ASSERT_EQ(editor.chart()->mon_nom_module(), "turnstile");
  editor.chart()->ma_table_etats()[0].replace_nom("Shut");
  editor.chart()->change_modif_signature();
  editor.detect_change();

  // Save proposes the chart's own file, folder and name; it is replaced unasked.
  user.files.push_back(own);
  pick(editor.file_menu(), 9);
  ASSERT_EQ(user.file_requests.size(), 1u);
  EXPECT_EQ(user.file_requests[0].title, "save plx file");
  EXPECT_EQ(user.file_requests[0].preset, own);
  EXPECT_TRUE(user.questions.empty());
  EXPECT_NE(file_text(own).find("\"Shut\""), std::string::npos);
  EXPECT_FALSE(editor.unsaved());

  // Save as proposes the same; another existing file is replaced only when the
  // user says so, and Enter ("Go back", the safe answer) keeps it.
  user.files.push_back(other);
  // act is still false here, so the replace question is answered "Go back".
  pick(editor.file_menu(), 10);
  EXPECT_EQ(user.file_requests.back().title, "save plx file as");
  EXPECT_EQ(user.file_requests.back().preset, own);
  ASSERT_EQ(user.questions.size(), 1u);
  EXPECT_EQ(user.questions[0].text, other + " already exists. Replace it?");
  EXPECT_EQ(user.questions[0].safe, "Go back");
  EXPECT_EQ(file_text(other), "an unrelated file\n");
  EXPECT_EQ(editor.file(), own);

  user.act = true;
  user.files.push_back(other);
  pick(editor.file_menu(), 10);
  EXPECT_EQ(user.questions.size(), 2u);
  EXPECT_EQ(file_text(other), file_text(own));
  EXPECT_EQ(editor.file(), other) << "the chart now belongs to the file saved";
  EXPECT_EQ(editor.title(), "pellox \xE2\x80\x94 turnstile.plx");

  // A chart never saved proposes its module's name.
  user.act = false;
  pick(editor.file_menu(), 5);
  user.inputs = {"elevator"};
  pick(editor.file_menu(), 7);
  pick(editor.file_menu(), 9);
  EXPECT_EQ(user.file_requests.back().preset, "elevator.plx");
}

// Runs are found from the folder of the chart that declares them: Save as into
// another folder rewrites their folders to name the same chart files, says so in
// the title line, and asks first when no folder can name them from there.
TEST_F(EditorTest, SaveAsIntoAnotherFolderKeepsTheRunsFound) {
  temp_dir dir;
  // Each folder gets copies of both charts. The third folder's name holds a double quote.
  for (const char* folder : {"charts", "other", "q\"x"}) {
    fs::create_directories(dir / folder);
    fs::copy_file(examples + "uses_run.plx", dir / (std::string(folder) + "/uses_run.plx"));
    fs::copy_file(examples + "lift.plx", dir / (std::string(folder) + "/lift.plx"));
  }
  OFD_editeur& editor = open((dir / "charts/uses_run.plx").c_str());
  const std::string moved = dir / "other/moved.plx";
  // With lift.plx missing beside the copy, the saved chart must name the run's folder relative to
  // its new place, "../charts".
  fs::remove(dir / "other/lift.plx"); // the run's chart is not beside the copy
  user.files.push_back(moved);
  pick(editor.file_menu(), 10);
  EXPECT_TRUE(user.questions.empty());
  EXPECT_NE(file_text(moved).find("\"../charts\": lift: lift"), std::string::npos)
      << file_text(moved);
  EXPECT_EQ(String(editor.title_line()->value()),
            "Saved; runs now found from here: lift in \"../charts\"");
  EXPECT_FALSE(editor.unsaved());
  String report;
  // 1 is the result expected both from the editor's chart and from the file read back, so the run
  // is found in both.
  EXPECT_EQ(editor.chart()->test_external_progs_io(report), 1) << report;
  const plx_user_read reread = plx_read_for_user(moved);
  ASSERT_NE(reread.chart, nullptr) << reread.message;
  EXPECT_EQ(reread.chart->test_external_progs_io(report), 1) << report;
  // Saved again in its folder: nothing to say.
  user.files.push_back(moved);
  pick(editor.file_menu(), 9);
  // Saving again in the same folder rewrites nothing, and the title line goes back to the
  // program's name and version.
  EXPECT_EQ(String(editor.title_line()->value()), "pellox: Synccharts Editor  v. 3.9.0");

  // From a folder no chart file can name: asked first; "Go back" writes nothing.
  open((dir / "q\"x/uses_run.plx").c_str());
  const std::string other = dir / "other/from_q.plx";
  user.files.push_back(other);
  // The first answer, given before act is set to true, writes nothing.
  pick(editor_->file_menu(), 10);
  ASSERT_EQ(user.questions.size(), 1u);
  EXPECT_EQ(user.questions[0].text,
            "Saved as " + other + ", the chart could not find the chart of lift (" +
                (dir / "q\"x/lift.plx") +
                "): no run folder it can hold names it from there. Save anyway?");
  EXPECT_FALSE(fs::exists(other));
  user.act = true;
  user.files.push_back(other);
  pick(editor_->file_menu(), 10);
  EXPECT_TRUE(fs::exists(other));
}

TEST(ChosenPathTest, ATypedNameIsTakenAsItIs) {
  using pellox::chosen_path;
  // A relative name is joined to the folder with exactly one slash. An absolute name is kept as it
  // is, an empty folder leaves the name alone, and an empty name gives an empty path.
  EXPECT_EQ(chosen_path("q.plx", "/work/charts"), "/work/charts/q.plx");
  EXPECT_EQ(chosen_path("q.plx", "/work/charts/"), "/work/charts/q.plx");
  EXPECT_EQ(chosen_path("sub/q.plx", "/work/charts"), "/work/charts/sub/q.plx");
  EXPECT_EQ(chosen_path("/tmp/q.plx", "/work/charts"), "/tmp/q.plx");
  EXPECT_EQ(chosen_path("q.plx", ""), "q.plx");
  EXPECT_EQ(chosen_path("", "/work"), "");
}

TEST_F(EditorTest, ModelNamesFitTheModelBoxAndTheTopRowNeverOverlaps) {
  OFD_editeur& editor = open();
  Fl_Box* box = editor.model_box();
  fl_font(box->labelfont(), box->labelsize());
  // Within the frame, with a few pixels to spare at each end: at the text's height
  // the rounded ends are hardly inset.
  const int room = box->w() - 2 * (Fl::box_dx(box->box()) + 3);
  for (int model = 0; model < 4; ++model) {
    const String name = pellox::model_display_name(model);
    EXPECT_LE(fl_width(name.c_str()), room) << name;
  }
  // The program's name and version are read whole in the title line at the
  // window's first width.
  Fl_Output* title = editor.title_line();
  fl_font(title->textfont(), title->textsize());
  EXPECT_LE(fl_width(title->value()), title->w() - 2 * Fl::box_dx(title->box()) - 6)
      << title->value();
  // At the narrowest the window allows, the widgets of the top row stay apart;
  // narrower is refused, even with no window manager to read the size hints.
  Fl_Window* w = editor.window();
  // 770 is the narrowest width the window accepts, so a request for 500 gives 770.
  w->resize(w->x(), w->y(), 500, 400);
  EXPECT_EQ(w->w(), 770);
  std::vector<Fl_Widget*> row = {editor.file_menu(),   editor.edit_menu(),  editor.io_menu(),
                                 editor.types_menu(),  editor.check_menu(), editor.model_box(),
                                 editor.undo_button(), editor.redo_button()};
  for (edit_mode mode : {edit_mode::simulate, edit_mode::insert, edit_mode::edit, edit_mode::move,
                         edit_mode::remove}) {
    row.push_back(editor.mode_button(mode));
  }
  for (std::size_t i = 0; i < row.size(); ++i) {
    EXPECT_LE(row[i]->x() + row[i]->w(), w->w()) << row[i]->label();
    for (std::size_t j = i + 1; j < row.size(); ++j) {
      // Two widgets are apart when their horizontal spans do not overlap.
      const bool apart =
          row[i]->x() + row[i]->w() <= row[j]->x() || row[j]->x() + row[j]->w() <= row[i]->x();
      EXPECT_TRUE(apart) << row[i]->label() << " and " << row[j]->label();
    }
  }
}

// With no window manager, a size below the minimum given to the window from
// outside (as `xdotool windowsize` does) is taken back by the window itself.
TEST_F(EditorTest, TheWindowTakesBackASizeBelowItsMinimum) {
  OFD_editeur& editor = open((examples + "basic.plx").c_str());
  Fl_Window* w = editor.window();
  ASSERT_TRUE(w->shown());
  // The resize goes straight to the X window, bypassing the toolkit. The loop waits up to 200
  // turns of 10 ms for the window to come back to its minimum of 770 × 300.
  XResizeWindow(fl_display, fl_xid(w), 500, 200);
  XWindowAttributes seen{};
  for (int i = 0; i < 200; ++i) {
    XSync(fl_display, False);
    Fl::wait(0.01);
    XGetWindowAttributes(fl_display, fl_xid(w), &seen);
    if (seen.width == 770 && seen.height == 300) {
      break;
    }
  }
  EXPECT_EQ(seen.width, 770);
  EXPECT_EQ(seen.height, 300);
  EXPECT_EQ(w->w(), 770);
  EXPECT_EQ(w->h(), 300);
}

TEST_F(EditorTest, ExportXfigWritesTheDrawing) {
  temp_dir dir;
  OFD_editeur& editor = open((examples + "lift.plx").c_str());
  user.files.push_back(dir / "drawing.plx");
  // The name chosen ends in .plx, but the drawing is written as drawing.fig.
  pick(editor.file_menu(), 12);
  EXPECT_EQ(user.chooser_titles().back(), "save xfig file");
  EXPECT_TRUE(fs::exists(dir / "drawing.fig"));
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(EditorTest, ExportPictureWritesTheFormatItsExtensionNames) {
  temp_dir dir;
  OFD_editeur& editor = open((examples + "lift.plx").c_str());
  const struct {
    const char* name;
    const char* starts; // the file's first bytes
  } written[] = {{"lift.svg", "<?xml"}, {"lift.PDF", "%PDF-"}, {"lift.png", "\x89PNG"}};
  // The format follows the extension, whatever its case (.PDF), and each file is checked by its
  // first bytes.
  for (const auto& w : written) {
    user.files.push_back(dir / w.name);
    pick(editor.file_menu(), 13);
    EXPECT_EQ(file_text(dir / w.name).rfind(w.starts, 0), 0u) << w.name;
  }
  EXPECT_EQ(user.chooser_titles().front(), "save picture file");
  EXPECT_EQ(user.file_requests.front().preset, "lift.svg");
  EXPECT_TRUE(user.messages.empty()) << user.messages[0];
  // An unknown extension is refused with a message, and nothing is written.
  user.files.push_back(dir / "lift.jpg");
  pick(editor.file_menu(), 13);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0], "THE PICTURE WAS NOT WRITTEN!\n" + (dir / "lift.jpg") +
                                  ": the name must end with .svg, .pdf or .png");
  EXPECT_FALSE(fs::exists(dir / "lift.jpg"));
  EXPECT_FALSE(editor.unsaved()) << "a picture changes nothing of the chart";
}

TEST_F(EditorTest, ExportCWritesTheModuleBesideTheChartOrSaysWhyNot) {
  temp_dir dir;
  // The run's chart is copied beside uses_run.plx, so export finds it and writes its path into
  // uses_run.c.
  for (const char* name : {"lift.plx", "uses_run.plx"}) {
    fs::copy_file(examples + name, dir / name);
  }
  OFD_editeur& editor = open((dir / "uses_run.plx").c_str());
  pick(editor.file_menu(), 14);
  EXPECT_TRUE(user.messages.empty()) << user.messages[0];
  for (const char* written : {"uses_run.h", "uses_run.c", "uses_run_main.c"}) {
    EXPECT_TRUE(fs::exists(dir / written)) << written;
  }
  EXPECT_NE(file_text(dir / "uses_run.c").find(dir / "lift.plx"), std::string::npos)
      << "the run's chart is compiled in";
  EXPECT_FALSE(editor.unsaved());
  // Without the run's chart file, the engine's refusal, in a message box.
  fs::remove(dir / "lift.plx");
  // The old uses_run.c is removed, so the check that follows shows that the failed export writes
  // no C file.
  fs::remove(dir / "uses_run.c");
  pick(editor.file_menu(), 14);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].rfind(
                "THE C CODE WAS NOT WRITTEN!\n\"" + (dir / "uses_run.plx") + "\": the run ", 0),
            0u)
      << user.messages[0];
  EXPECT_FALSE(fs::exists(dir / "uses_run.c"));
}

TEST_F(EditorTest, ExportCNeedsASavedChart) {
  OFD_editeur& editor = open();
  pick(editor.file_menu(), 5);
  editor.chart()->def_nom_module("fresh");
  pick(editor.file_menu(), 14);
  EXPECT_EQ(user.messages,
            (std::vector<String>{"THE C CODE WAS NOT WRITTEN!\nSave the chart "
                                 "first: the C files are written beside its file."}));
}

TEST_F(EditorTest, CheckMenuShowsReportsOrNoError) {
  OFD_editeur& editor = open((examples + "lift.plx").c_str());
  // Entries 1 to 3 are run in turn on the same chart.
  for (int entry = 1; entry <= 3; ++entry) {
    pick(editor.check_menu(), entry);
  }
  // Every check either passed or showed its report, 80 characters wide.
  EXPECT_EQ(user.messages.size() + user.reports.size(), 3u);
  for (const String& message : user.messages) {
    EXPECT_EQ(message, "No error detected ...");
  }
  for (const auto& [report, width] : user.reports) {
    EXPECT_EQ(width, 80);
    EXPECT_FALSE(report.empty());
  }
}

TEST_F(EditorTest, CheckFindingsGoToTheLongMessageWindow) {
  OFD_editeur& editor = open();
  pick(editor.file_menu(), 5);
  user.inputs = {"m"};
  pick(editor.file_menu(), 7);
  // Two transitions from one state with the same condition and priority.
  for (int i = 0; i < 2; ++i) {
    plx_tpen_etat state;
    state.change_ma_posx(2 + 3 * i);
    state.change_ma_posy(2);
    state.change_mon_diametre(1);
    editor.chart()->add_fin_etat(state);
  }
  for (int i = 0; i < 2; ++i) {
    plx_tpen_transition t(0, 1, plx_tpen_transition::kind_strong, {}, 3, 1);
    t.modif_receptivite("a");
    editor.chart()->add_fin_transition(t);
  }
  pick(editor.check_menu(), 2);
  ASSERT_EQ(user.reports.size(), 1u) << (user.messages.empty() ? "" : user.messages[0]);
  EXPECT_EQ(user.reports[0].second, 80);
}

TEST_F(EditorTest, ZoomScalesTheSlidersAndStopsAtTheEnds) {
  OFD_editeur& editor = open((examples + "lift.plx").c_str());
  editor.slider(true, false)->value(300);
  editor.slider(false, true)->value(600);
  editor.sliders_moved();
  EXPECT_EQ(editor.chart()->h_slide(), 300);
  EXPECT_EQ(editor.chart()->v_slide(), 600);
  // The slider values are scaled by the factor 25/30, so 300 becomes 250 and 600 becomes 500.
  editor.zoom_out_pressed(); // 30 -> 25
  EXPECT_EQ(editor.scale(), 25);
  EXPECT_DOUBLE_EQ(editor.slider(true, false)->value(), 250);
  EXPECT_DOUBLE_EQ(editor.slider(false, true)->value(), 500);
  EXPECT_EQ(editor.chart()->scale(), 25);
  EXPECT_EQ(editor.chart()->h_slide(), 250);
  // Ten zoom-ins stop at 50, index 8; one more leaves the sliders alone. Ten zoom-outs stop at 5.
  for (int i = 0; i < 10; ++i) {
    editor.zoom_in_pressed();
  }
  EXPECT_EQ(editor.scale(), 50);
  EXPECT_EQ(editor.zoom_index(), 8);
  const double at_top = editor.slider(true, false)->value();
  editor.zoom_in_pressed();
  EXPECT_EQ(editor.slider(true, false)->value(), at_top) << "no change at the last level";
  for (int i = 0; i < 10; ++i) {
    editor.zoom_out_pressed();
  }
  EXPECT_EQ(editor.scale(), 5);
}

TEST_F(EditorTest, SlidersCoverABigChartAtTheScale) {
  OFD_editeur& editor = open();
  pick(editor.file_menu(), 5);
  plx_tpen_etat far;
  far.change_ma_posx(1000);
  far.change_ma_posy(700);
  far.change_mon_diametre(1);
  editor.chart()->add_fin_etat(far);
  editor.detect_change();
  // At least the state's x times the scale less 950, and its y times the scale less 500; after
  // zooming in, the range grows with the scale of 40.
  EXPECT_GE(editor.slider(true, true)->maximum(), 1000 * 30 - 950);
  EXPECT_GE(editor.slider(false, true)->maximum(), 700 * 30 - 500);
  editor.zoom_in_pressed();
  EXPECT_GE(editor.slider(true, true)->maximum(), 1000 * 40 - 950);
}

// A chart read from a file may lie partly left of or above the origin: the
// coarse sliders go below 0 far enough to show it.
TEST_F(EditorTest, SlidersReachNegativeCoordinates) {
  OFD_editeur& editor = open();
  pick(editor.file_menu(), 5);
  plx_tpen_etat lost;
  lost.change_ma_posx(-3);
  lost.change_ma_posy(-4);
  lost.change_mon_diametre(1);
  editor.chart()->add_fin_etat(lost);
  editor.detect_change();
  // -3.5 is the state's x less half its diameter; the sliders must reach at least -105 and -165,
  // while the other slider still starts at 0.
  EXPECT_LE(editor.slider(true, true)->minimum(), -3.5 * 30);
  EXPECT_LE(editor.slider(false, true)->minimum(), -5.5 * 30);
  EXPECT_EQ(editor.slider(true, false)->minimum(), 0);
}

TEST_F(EditorTest, ResizingTheWindowResizesTheSheetAndSliders) {
  OFD_editeur& editor = open((examples + "lift.plx").c_str());
  // At 1200 × 800 the sheet becomes 1150 × 700, the sliders follow its edges, and the menus keep
  // their width.
  editor.window()->resize(editor.window()->x(), editor.window()->y(), 1200, 800);
  Fl::check();
  ASSERT_NE(editor.chart()->sheet(), nullptr);
  const Fl_Widget* sheet = reinterpret_cast<const Fl_Widget*>(editor.chart()->sheet());
  EXPECT_EQ(sheet->w(), 1150);
  EXPECT_EQ(sheet->h(), 700);
  EXPECT_EQ(editor.slider(true, true)->w(), 1170);
  EXPECT_EQ(editor.slider(true, true)->y(), 780);
  EXPECT_EQ(editor.slider(false, false)->x(), 1160);
  EXPECT_EQ(editor.file_menu()->w(), 60) << "the menus keep their size";
  // A chart attached after the resize fills the new sheet area.
  user.files.push_back(examples + "basic.plx");
  // Loading a chart after the resize gives a sheet of the new size.
  pick(editor.file_menu(), 8);
  const Fl_Widget* new_sheet = reinterpret_cast<const Fl_Widget*>(editor.chart()->sheet());
  EXPECT_EQ(new_sheet->w(), 1150);
}

TEST_F(EditorTest, ModeButtonsSetTheViewsMode) {
  OFD_editeur& editor = open((examples + "lift.plx").c_str());
  const std::vector<std::pair<const char*, edit_mode>> buttons = {{"Ins", edit_mode::insert},
                                                                  {"Edit", edit_mode::edit},
                                                                  {"Mov", edit_mode::move},
                                                                  {"Del", edit_mode::remove}};
  // Each button's callback, run through the queue, must set the chart's mode to the same
  // edit_mode.
  for (const auto& [label, mode] : buttons) {
    EXPECT_STREQ(editor.mode_button(mode)->label(), label);
    editor.mode_button(mode)->do_callback();
    editor.handle_queued();
    EXPECT_EQ(editor.chart()->mode(), mode) << label;
  }
}

TEST_F(EditorTest, TitleMarksChangesAndUndoBackToTheSavedState) {
  OFD_editeur& editor = open((examples + "lift.plx").c_str());
  change(editor);
  EXPECT_EQ(editor.title(), "pellox \xE2\x80\x94 lift.plx *");
  EXPECT_STREQ(editor.window()->label(), "pellox \xE2\x80\x94 lift.plx *");
  change(editor);
  editor.undo_pressed();
  EXPECT_EQ(editor.title(), "pellox \xE2\x80\x94 lift.plx *");
  editor.undo_pressed();
  // lift.plx has 6 states as read. Undoing both changes gets back to it, so the star goes; redo
  // brings it back.
  EXPECT_EQ(editor.chart()->nbr_etats(), 6) << "the chart as read: the first change is undone too";
  // Back at the chart as read: nothing to save, and the title says so.
  EXPECT_FALSE(editor.unsaved());
  EXPECT_STREQ(editor.window()->label(), "pellox \xE2\x80\x94 lift.plx");
  editor.redo_pressed();
  EXPECT_EQ(editor.title(), "pellox \xE2\x80\x94 lift.plx *");
}

TEST_F(EditorTest, MouseChangesHandledInOneTurnAreOneUndoStepEach) {
  OFD_editeur& editor = open();
  pick(editor.file_menu(), 5);
  user.inputs.push_back("m");
  pick(editor.file_menu(), 7);
  OFL_feuille* sheet = editor.chart()->sheet();
  ASSERT_NE(sheet, nullptr);
  // Two clicks on empty space, with no turn of the loop in between.
  for (int x : {100, 200}) {
    Fl::e_x = x;
    Fl::e_y = 200;
    sheet->handle(FL_ENTER);
    sheet->handle(FL_PUSH);
    sheet->handle(FL_RELEASE);
  }
  ASSERT_EQ(editor.chart()->nbr_etats(), 2);
  editor.undo_pressed();
  EXPECT_EQ(editor.chart()->nbr_etats(), 1);
  editor.undo_pressed();
  EXPECT_EQ(editor.chart()->nbr_etats(), 0);
  EXPECT_EQ(editor.chart()->mon_nom_module(), "m");
}

TEST_F(EditorTest, AStateDraggedInMoveModeIsOneUndoStep) {
  OFD_editeur& editor = open();
  pick(editor.file_menu(), 5);
  user.inputs.push_back("m");
  pick(editor.file_menu(), 7);
  OFL_feuille* sheet = editor.chart()->sheet();
  ASSERT_NE(sheet, nullptr);
  auto event = [&](int type, int x, int y) {
    Fl::e_x = x;
    Fl::e_y = y;
    sheet->handle(type);
  };
  event(FL_ENTER, 200, 200);
  event(FL_PUSH, 200, 200);
  event(FL_RELEASE, 200, 200);
  ASSERT_EQ(editor.chart()->nbr_etats(), 1);
  const double x0 = editor.chart()->ma_table_etats()[0].ma_posx();
  editor.chart()->change_mode(visusynccharts::mode_move);
  event(FL_ENTER, 200, 200);
  event(FL_PUSH, 200, 200);
  // Each step of the drag moves the state by whole units.
  for (int x = 230; x <= 350; x += 30) {
    event(FL_DRAG, x, 200);
  }
  event(FL_RELEASE, 350, 200);
  ASSERT_GT(editor.chart()->ma_table_etats()[0].ma_posx(), x0 + 3);
  editor.undo_pressed();
  ASSERT_EQ(editor.chart()->nbr_etats(), 1);
  EXPECT_EQ(editor.chart()->ma_table_etats()[0].ma_posx(), x0);
}

} // namespace
