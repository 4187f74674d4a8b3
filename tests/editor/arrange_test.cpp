// Edit > Arrange in the editor's window: one undo step that Undo takes back to
// the very bytes saved before; Arrange selection moves nothing outside the
// selection; a chart with nothing to arrange is told why and left alone; the
// direction is kept with the user's preferences, not in the chart.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "../util/temp_dir.hpp"
#include "editor/editor.hpp"
#include "layout/chart_layout.hpp"
#include "layout_rules.hpp"
#include "scripted_user.hpp"
#include "test_chart.hpp"
#include "view/visusynccharts.hpp"

namespace {

// Folder of the example charts, from a build-time macro; the trailing slash lets a file name be
// appended directly.
const std::string examples = PELLOX_SOURCE_DIR "/examples/";
// Places of the entries (the sub-menu titles counted).
constexpr int menu_save = 9;
// Places in the Edit menu, counted from 1 as pick expects: Arrange is the first entry and Arrange
// selection the second.
constexpr int menu_arrange = 1;
constexpr int menu_arrange_selection = 2;

// Reads the whole file in binary mode, so that saved charts are compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test gets a new editor that answers through a scripted user, a temporary folder for its
// saves, and a home of its own for the preferences.
class ArrangeTest : public ::testing::Test {
protected:
  void SetUp() override {
    fl_open_display();
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
    // The user's preferences go to a home of the test's own.
    const char* home = std::getenv("HOME");
    // An unset HOME is kept as an empty string, so TearDown sets HOME to "" rather than unsetting
    // it.
    old_home_ = home != nullptr ? home : "";
    ::setenv("HOME", home_.path().c_str(), 1);
  }
  // The editor is destroyed while HOME still names the test's home, so anything it does on
  // destruction happens there, and only then is the user's home put back.
  void TearDown() override {
    editor_.reset();
    ::setenv("HOME", old_home_.c_str(), 1);
  }

  // Each call replaces the previous editor, which destroys it. Diagnostics are dropped, an empty
  // file name starts the editor without a chart file, and Fl::check lets the window settle before
  // the test drives it.
  OFD_editeur& open(const std::string& file) {
    editor_ = std::make_unique<OFD_editeur>(1, argv_, "3.9.0", user.dialogs());
    editor_->use_diagnostics([](const String&) {});
    editor_->start(file.empty() ? nullptr : file.c_str());
    Fl::check();
    return *editor_;
  }
  // The toolkit's value is 0-based, so a place counted from 1 is decreased by one. The callback
  // queues the command, handle_queued runs it, and detect_change makes the editor see any change
  // to the chart, as a turn of the loop would.
  void pick(Fl_Menu_Button* menu, int place) {
    menu->value(place - 1);
    menu->do_callback();
    editor_->handle_queued();
    editor_->detect_change();
  }
  // setonly leaves this radio button alone set before its callback runs, as a click would.
  void mode(edit_mode m) {
    editor_->mode_button(m)->setonly();
    editor_->mode_button(m)->do_callback();
    editor_->handle_queued();
  }
  // Ctrl (and Shift) with the letter, as the toolkit offers it to the window.
  void key(int letter, bool shift) {
    // The event is given an empty text, so no widget takes it as typed text and it reaches the
    // window as a shortcut. The state is cleared afterwards so that later events do not see Ctrl
    // held.
    Fl::e_keysym = letter;
    Fl::e_state = FL_CTRL | (shift ? FL_SHIFT : 0);
    Fl::e_text = const_cast<char*>("");
    Fl::e_length = 0;
    Fl::handle(FL_SHORTCUT, editor_->window());
    Fl::e_state = 0;
    editor_->handle_queued();
    editor_->detect_change();
  }
  // Queues the file for the scripted chooser, picks Save, and returns the bytes written.
  std::string saved(const std::string& file) {
    user.files.push_back(file);
    pick(editor_->file_menu(), menu_save);
    return file_text(file);
  }

  scripted_user user;
  temp_dir dir;
  temp_dir home_;
  std::string old_home_;
  std::unique_ptr<OFD_editeur> editor_;
  // Seven chars hold "pellox" and its terminator; argv_ ends with a null pointer as a real argv
  // does, and the editor is given a count of 1.
  char name_[7] = "pellox";
  char* argv_[2] = {name_, nullptr};
};

TEST_F(ArrangeTest, CtrlLArrangesInOneStepThatUndoTakesBackToTheBytesSaved) {
  OFD_editeur& editor = open(examples + "two_automata.plx");
  const std::string before = saved(dir / "before.plx");
  // A copy of the chart as read, taken before Ctrl+L changes the editor's chart in place; the
  // layout rules compare the arranged chart against it.
  const plx_tpen_fichier as_read = *editor.chart();
  const int steps = editor.history().undo_steps();

  key('l', false);
  // gtest streams the message only when the expectation fails, so front() is called only on a
  // non-empty list.
  EXPECT_TRUE(user.messages.empty()) << user.messages.front();
  EXPECT_EQ(editor.history().undo_steps(), steps + 1);
  const std::string arranged = saved(dir / "arranged.plx");
  EXPECT_NE(arranged, before);
  // Metrics at 30, the scale the editor starts at.
  const pellox::layout::picture_metrics metrics(30);
  const std::vector<String> broken = layout_rules::broken(as_read, *editor.chart(), metrics);
  EXPECT_TRUE(broken.empty()) << broken.front();

  editor.undo_pressed();
  EXPECT_EQ(saved(dir / "undone.plx"), before);
  editor.redo_pressed();
  EXPECT_EQ(saved(dir / "redone.plx"), arranged);
}

TEST_F(ArrangeTest, ArrangeSelectionMovesNothingOutsideTheSelection) {
  OFD_editeur& editor = open(examples + "lift.plx");
  const plx_tpen_fichier before = *editor.chart();
  mode(edit_mode::move);
  editor.chart()->select_state(1);
  editor.chart()->select_state(4);
  pick(editor.edit_menu(), menu_arrange_selection);
  EXPECT_TRUE(user.messages.empty()) << user.messages.front();
  const plx_tpen_fichier& after = *editor.chart();
  bool moved = false;
  // States are compared by index, so Arrange selection is expected to keep the order and the
  // number of states.
  for (int s = 0; s < after.nbr_etats(); ++s) {
    const plx_tpen_etat& a = after.ma_table_etats()[s];
    const plx_tpen_etat& b = before.ma_table_etats()[s];
    const bool same = a.ma_posx() == b.ma_posx() && a.ma_posy() == b.ma_posy();
    if (s == 1 || s == 4) {
      moved = moved || !same;
      // Only the two selected states may move, and they must land on whole units.
      EXPECT_EQ(a.ma_posx(), std::round(a.ma_posx()));
      EXPECT_EQ(a.ma_posy(), std::round(a.ma_posy()));
    } else {
      EXPECT_TRUE(same) << "state " << s << " moved";
    }
  }
  EXPECT_TRUE(moved);
  for (int j = 0; j < after.nbr_transitions(); ++j) {
    const plx_tpen_transition& a = after.ma_table_transitions()[j];
    const plx_tpen_transition& b = before.ma_table_transitions()[j];
    // A transition with either end at one of the selected states may be redrawn, so it is skipped;
    // every other transition must keep its points and its label's position.
    const auto touches = [](const plx_tpen_transition& t, int s) {
      return t.mon_ident_etat_amont() == s || t.mon_ident_etat_aval() == s;
    };
    if (touches(a, 1) || touches(a, 4)) {
      continue;
    }
    EXPECT_EQ(a.liste_positions(), b.liste_positions()) << "transition " << j;
    EXPECT_EQ(a.posx_receptivite(), b.posx_receptivite()) << "transition " << j;
    EXPECT_EQ(a.posy_receptivite(), b.posy_receptivite()) << "transition " << j;
  }
  EXPECT_TRUE(editor.chart()->state_selected(1)) << "the selection stays";
  // Without a selection there is nothing to place.
  editor.chart()->clear_selection();
  // Ctrl+Shift+L is Arrange selection; with the selection cleared it only warns.
  key('l', true);
  EXPECT_EQ(user.messages.back(), "SELECT THE STATES TO ARRANGE FIRST (Mov mode)!");
}

TEST_F(ArrangeTest, AChartWithNothingToArrangeIsToldWhyAndKept) {
  temp_dir here;
  const std::string file = here / "one.plx";
  // The temporary stream is flushed and closed at the end of this statement, before open reads the
  // file. The chart has one state and no transition.
  std::ofstream(file) << "Name: one : basic_model:;\n"
                         "Type:\n;\nInput:\n;\nSensor:\n;\nOutput:\n;\n"
                         "Local:\n;\nVariable:\n;\nRun:\n;\nFunction:\n;\n"
                         "Constant:\n;\nPre:\n;\nAction:\n;\n"
                         "Star:\nNS: \"A\" 2 2 : -1 :\n;\n"
                         "Transition:\n;\n";
  OFD_editeur& editor = open(file);
  const std::string before = saved(dir / "before.plx");
  const int steps = editor.history().undo_steps();
  pick(editor.edit_menu(), menu_arrange);
  ASSERT_FALSE(user.messages.empty());
  EXPECT_EQ(user.messages.back(),
            "THE CHART WAS NOT ARRANGED: the chart has a single state: there is nothing to "
            "arrange");
  // A refused arrange adds no undo step and leaves the saved bytes as they were.
  EXPECT_EQ(editor.history().undo_steps(), steps);
  EXPECT_EQ(saved(dir / "after.plx"), before);
}

TEST_F(ArrangeTest, TheDirectionIsAPreferenceOfTheUserNotOfTheChart) {
  OFD_editeur& editor = open(examples + "basic.plx");
  EXPECT_EQ(editor.arrange_direction(), pellox::layout::direction::top_to_bottom);
  const std::string before = saved(dir / "before.plx");
  // Arrange direction > left to right (the sub-menu title is place 3).
  pick(editor.edit_menu(), 5);
  EXPECT_EQ(editor.arrange_direction(), pellox::layout::direction::left_to_right);
  EXPECT_EQ(saved(dir / "after.plx"), before) << "the chart does not change";
  // The next start of the editor keeps it.
  open(examples + "basic.plx");
  EXPECT_EQ(editor_->arrange_direction(), pellox::layout::direction::left_to_right);
  pick(editor_->edit_menu(), 4);
  EXPECT_EQ(editor_->arrange_direction(), pellox::layout::direction::top_to_bottom);
}

} // namespace

namespace {

// A chart of rows × columns states, each joined to its right and lower
// neighbours, all at the origin.
plx_tpen_fichier grid_chart(int rows, int columns) {
  // States are numbered row by row, s = r * columns + c. Each state gets an "a" transition to its
  // right neighbour and a "b" transition to the one below, except on the last column and the last
  // row. For example, 20 × 16 gives 320 states and 300 + 304 = 604 transitions.
  plx_tpen_fichier chart = test_chart::chart_of_model(plx_tpen_fichier::model_light_esterel);
  chart.def_nom_module("grid");
  for (int s = 0; s < rows * columns; ++s) {
    test_chart::add_state(chart, "s" + std::to_string(s), 0, 0);
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int s = r * columns + c;
      if (c + 1 < columns) {
        test_chart::add_transition(chart, {.source = s, .target = s + 1, .condition = "a"});
      }
      if (r + 1 < rows) {
        test_chart::add_transition(chart, {.source = s, .target = s + columns, .condition = "b"});
      }
    }
  }
  return chart;
}

// A large chart is arranged beside the window, which stays greyed until the
// result is in: the same result, in one undo step, the window active again.
TEST_F(ArrangeTest, ALargeChartIsArrangedBesideTheWindow) {
  // A chart large enough to take the path this test names, where the window is greyed while the
  // work goes on.
  const plx_tpen_fichier grid = grid_chart(20, 16);
  const std::string file = dir / "grid.plx";
  String why;
  ASSERT_TRUE(grid.put_plx(file, "grid", &why)) << why;
  OFD_editeur& editor = open(file);
  const std::string title_line = editor.title_line()->value();
  const int steps = editor.history().undo_steps();
  plx_tpen_fichier expected;
  // The expected result comes straight from the layout library with default options, and the
  // editor's result must match it as text.
  ASSERT_TRUE(pellox::layout::arrange(*editor.chart(), {}, expected, why)) << why;
  key('l', false);
  EXPECT_TRUE(user.messages.empty()) << user.messages.front();
  EXPECT_EQ(layout_rules::text_of(*editor.chart()), layout_rules::text_of(expected));
  EXPECT_EQ(editor.history().undo_steps(), steps + 1);
  // After the result is in, the window is active again and the title line shows what it showed
  // before.
  EXPECT_TRUE(editor.window()->active());
  EXPECT_EQ(editor.title_line()->value(), title_line) << "the progress line goes";
}

} // namespace
