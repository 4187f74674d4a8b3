// Undo and redo in the editor's window: the history starts at the chart read,
// made or started with, never crosses into another chart, keeps the mode, waits
// for the end of a gesture, and redo takes back what undo took until the next
// change.
#include <gtest/gtest.h>

#include "dialog_driver.hpp"

#include "editor/editor.hpp"
#include "model/geometry.hpp"
#include "view/OFL_feuille.hpp"
#include "view/visusynccharts.hpp"

#include "../util/temp_dir.hpp"
#include "own_display.hpp"
#include "scripted_user.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <fstream>
#include <iterator>

namespace {

const std::string examples = PELLOX_SOURCE_DIR "/examples/";

// Places of the File menu's entries (the sub-menu titles and ends counted).
constexpr int menu_load = 8;
constexpr int menu_save = 9;
constexpr int menu_change_to_basic = 17;

// Reads the whole file in binary mode, so the comparisons below are byte for byte; a missing file
// yields an empty string rather than an error.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UndoTest : public ::testing::Test {
protected:
  void SetUp() override {
    fl_open_display();
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
  }

  // Each call replaces the editor held in editor_, so a test works on one window at a time. The
  // scripted user's dialogs are handed over here, so answers queued in user before a click are the
  // ones the sheet's dialogs get.
  OFD_editeur& open(const std::string& file) {
    editor_ = std::make_unique<OFD_editeur>(1, argv_, "3.9.0", user.dialogs());
    editor_->use_diagnostics([](const String&) {});
    editor_->start(file.c_str());
    // Lets the toolkit process its pending events once, so the window is shown and laid out before
    // the tests send events to its sheet.
    Fl::check();
    return *editor_;
  }

  void pick(Fl_Menu_Button* menu, int place) {
    // Places are counted from one while Fl_Menu_Button::value takes a zero-based index: menu_save
    // = 9 selects item index 8 before the callback runs as if that item were picked.
    menu->value(place - 1);
    menu->do_callback();
    editor_->handle_queued();
    editor_->detect_change();
  }

  void mode(edit_mode m) {
    // setonly makes the button the only one set in its radio group, so the mode buttons show the
    // same state a real click would leave.
    editor_->mode_button(m)->setonly();
    editor_->mode_button(m)->do_callback();
    editor_->handle_queued();
  }

  // A pointer event on the sheet at window pixels.
  void event(int type, int x, int y) {
    // The sheet's handle reads the pointer from Fl::e_x and Fl::e_y, so they are set before each
    // call rather than passed in.
    Fl::e_x = x;
    Fl::e_y = y;
    editor_->chart()->sheet()->handle(type);
  }

  // Moves to (x, y) and clicks there.
  void click(int x, int y) {
    event(FL_ENTER, x, y);
    event(FL_PUSH, x, y);
    event(FL_RELEASE, x, y);
  }

  // The centre of a state, in window pixels.
  std::pair<int, int> centre(int state) const {
    const visusynccharts& view = *editor_->chart();
    const plx_tpen_etat& s = view.ma_table_etats()[state];
    return {static_cast<int>(view.pixel_x(s.ma_posx())),
            static_cast<int>(view.pixel_y(s.ma_posy()))};
  }

  // A key with the Ctrl key (and Shift when said) held, as the toolkit offers it.
  void key(int letter, bool shift) {
    Fl::e_keysym = letter;
    Fl::e_state = FL_CTRL | (shift ? FL_SHIFT : 0);
    // The shortcut carries no text, only a keysym and modifiers, so only the key bindings can
    // match it.
    Fl::e_text = const_cast<char*>("");
    Fl::e_length = 0;
    Fl::handle(FL_SHORTCUT, editor_->window());
    // Reset at once so that later pointer events are not read as if Ctrl or Shift were still held.
    Fl::e_state = 0;
    editor_->handle_queued();
  }

  // Saves through File > Save and gives the bytes written.
  std::string saved(const std::string& file) {
    // The path is queued before File > Save runs, so the save is answered with it and file_text
    // reads what was just written.
    user.files.push_back(file);
    pick(editor_->file_menu(), menu_save);
    return file_text(file);
  }

  scripted_user user;
  temp_dir dir;
  std::unique_ptr<OFD_editeur> editor_;
  // Seven chars hold "pellox" and its terminator; argv_ ends with a null pointer and the editor is
  // given a count of 1.
  char name_[7] = "pellox";
  char* argv_[2] = {name_, nullptr};
};

TEST_F(UndoTest, TheFirstChangeAfterOpeningAFileIsUndoneAndAllChangesGiveTheBytesRead) {
  OFD_editeur& editor = open(examples + "lift.plx");
  // The chart as read, written through Save, is the reference that every later saved result is
  // compared with.
  const std::string as_read = saved(dir / "read.plx");
  const int states = editor.chart()->nbr_etats();
  const int transitions = editor.chart()->nbr_transitions();

  mode(edit_mode::remove);
  const auto [x, y] = centre(2);
  click(x, y);
  ASSERT_EQ(editor.chart()->nbr_etats(), states - 1);
  // Removing the state also took at least one transition with it, and one undo must bring both
  // back.
  ASSERT_LT(editor.chart()->nbr_transitions(), transitions);
  editor.undo_pressed();
  EXPECT_EQ(editor.chart()->nbr_etats(), states);
  EXPECT_EQ(editor.chart()->nbr_transitions(), transitions);
  EXPECT_EQ(editor.chart()->mode(), visusynccharts::mode_delete) << "undo keeps the mode";
  EXPECT_EQ(editor.mode_button(edit_mode::remove)->value(), 1);

  // Twelve clicks in insert mode on empty places, then twelve undos.
  mode(edit_mode::insert);
  for (int i = 0; i < 12; ++i) {
    // Clicks at x = 30, 70, … 470 on row 540, giving twelve separate inserts and so twelve undo
    // steps.
    click(30 + 40 * i, 540);
  }
  ASSERT_EQ(editor.chart()->nbr_etats(), states + 12);
  for (int i = 0; i < 12; ++i) {
    editor.undo_pressed();
  }
  EXPECT_EQ(editor.history().undo_steps(), 0);
  // After the last undo the chart matches the one last saved, so it counts as unchanged.
  EXPECT_FALSE(editor.unsaved());
  EXPECT_EQ(saved(dir / "undone.plx"), as_read);
  EXPECT_EQ(editor.title(), "pellox \xE2\x80\x94 undone.plx");
  // With no steps left, undo leaves the chart as it is.
  editor.undo_pressed(); // nothing more: the chart read stays
  EXPECT_EQ(editor.chart()->nbr_etats(), states);
}

TEST_F(UndoTest, UndoAfterLoadStaysInTheChartLoaded) {
  OFD_editeur& editor = open(examples + "basic.plx");
  user.files.push_back(examples + "lift.plx");
  // A load replaces the chart; the three undos below must stop at the inserted state's removal and
  // never bring the chart from before the load back.
  pick(editor.file_menu(), menu_load);
  ASSERT_EQ(editor.chart()->mon_nom_module(), "lift");
  const int states = editor.chart()->nbr_etats();
  mode(edit_mode::insert);
  click(900, 540);
  ASSERT_EQ(editor.chart()->nbr_etats(), states + 1);
  for (int i = 0; i < 3; ++i) {
    editor.undo_pressed();
    EXPECT_EQ(editor.chart()->mon_nom_module(), "lift") << i;
    EXPECT_EQ(editor.chart()->nbr_etats(), states) << i;
  }
  EXPECT_EQ(editor.title(), "pellox \xE2\x80\x94 lift.plx");
  EXPECT_STREQ(editor.model_box()->label(), "SyncCharts");
}

TEST_F(UndoTest, RedoByItsKeysAndButtonUntilTheNextChange) {
  OFD_editeur& editor = open(examples + "lift.plx");
  EXPECT_STREQ(editor.redo_button()->label(), "Redo");
  EXPECT_EQ(editor.redo_button()->y(), editor.undo_button()->y());
  // The expected x puts the redo button two pixels right of the undo button, on the same row.
  EXPECT_EQ(editor.redo_button()->x(), editor.undo_button()->x() + editor.undo_button()->w() + 2)
      << "beside Und";
  mode(edit_mode::insert);
  for (int i = 0; i < 3; ++i) {
    click(100 + 60 * i, 540);
  }
  const int states = editor.chart()->nbr_etats();
  key('z', false);
  key('z', false);
  key('z', false);
  // The three Ctrl+Z presses took back all three inserts; each redo path below brings back exactly
  // one.
  ASSERT_EQ(editor.chart()->nbr_etats(), states - 3);
  key('z', true); // Ctrl+Shift+Z
  EXPECT_EQ(editor.chart()->nbr_etats(), states - 2);
  key('y', false); // Ctrl+Y
  EXPECT_EQ(editor.chart()->nbr_etats(), states - 1);
  editor.redo_button()->do_callback();
  editor.handle_queued();
  EXPECT_EQ(editor.chart()->nbr_etats(), states);
  // The clicks were 60 pixels apart, and the redone neighbouring states are expected two chart
  // units apart, the same spacing the first insert gave them.
  EXPECT_EQ(editor.chart()->ma_table_etats().back().ma_posx(),
            editor.chart()->ma_table_etats()[states - 2].ma_posx() + 2)
      << "the states come back where they were drawn";
  key('y', false); // nothing left to redo
  EXPECT_EQ(editor.chart()->nbr_etats(), states);

  // A change after an undo forgets what was undone.
  key('z', false);
  click(700, 540);
  // The click after an undo clears the redo list, so the Ctrl+Y below finds nothing and the last
  // state is the new one at snapped_x(700).
  EXPECT_EQ(editor.history().redo_steps(), 0);
  key('y', false);
  EXPECT_EQ(editor.chart()->nbr_etats(), states);
  EXPECT_EQ(editor.chart()->ma_table_etats().back().ma_posx(), editor.chart()->snapped_x(700));
}

TEST_F(UndoTest, UndoDuringADragWaitsForTheReleaseAndKeepsTheMode) {
  OFD_editeur& editor = open(examples + "lift.plx");
  mode(edit_mode::move);
  const int states = editor.chart()->nbr_etats();
  const double x0 = editor.chart()->ma_table_etats()[0].ma_posx();
  const auto [x, y] = centre(0);
  event(FL_ENTER, x, y);
  event(FL_PUSH, x, y);
  event(FL_DRAG, x + 30, y);
  event(FL_DRAG, x + 60, y);
  // Both the key and the button are pressed while the button is held; neither may change the
  // chart, and after the 60-pixel drag the state is two units right.
  key('z', false);
  editor.undo_pressed();
  EXPECT_EQ(editor.chart()->ma_table_etats()[0].ma_posx(), x0 + 2) << "the drag goes on";
  event(FL_DRAG, x + 90, y);
  event(FL_RELEASE, x + 90, y);
  EXPECT_EQ(editor.chart()->mode(), visusynccharts::mode_move);
  EXPECT_EQ(editor.mode_button(edit_mode::move)->value(), 1);
  EXPECT_EQ(editor.chart()->nbr_etats(), states) << "the release added nothing";
  // The release at 90 pixels leaves the state three units right of where it started, and the whole
  // gesture counts as a single step.
  EXPECT_EQ(editor.chart()->ma_table_etats()[0].ma_posx(), x0 + 3);
  EXPECT_EQ(editor.history().undo_steps(), 1) << "the whole drag is one step";
  editor.undo_pressed();
  EXPECT_EQ(editor.chart()->ma_table_etats()[0].ma_posx(), x0);
  EXPECT_FALSE(editor.unsaved());
}

TEST_F(UndoTest, ADialogsConfirmedChangeIsOneStepAndOneWithoutChangeNone) {
  OFD_editeur& editor = open(examples + "lift.plx");
  const std::string as_read = saved(dir / "read.plx");
  mode(edit_mode::edit);
  const auto [x, y] = centre(1);
  // Ok without a change: nothing to undo, nothing to save.
  user.state_answer = editor.chart()->ma_table_etats()[1];
  click(x, y);
  ASSERT_EQ(user.state_dialogs, 1);
  EXPECT_EQ(editor.history().undo_steps(), 0);
  EXPECT_FALSE(editor.unsaved());
  // A new name and no actions: one step.
  plx_tpen_etat renamed = editor.chart()->ma_table_etats()[1];
  renamed.replace_nom("Renamed");
  renamed.efface_actions();
  user.state_answer = renamed;
  click(x, y);
  ASSERT_EQ(editor.chart()->ma_table_etats()[1].mon_nom(), "Renamed");
  EXPECT_EQ(editor.history().undo_steps(), 1);
  editor.undo_pressed();
  EXPECT_EQ(saved(dir / "undone.plx"), as_read);
}

// A dialog opened by a press on the sheet takes the press's release: the sheet
// never hears it. Undo, Redo, Ctrl+A and Delete work at once after it, and every
// change after it is a step of its own.
TEST_F(UndoTest, AfterADialogOpenedFromTheSheetEveryKeyWorksAtOnce) {
  OFD_editeur& editor = open(examples + "lift.plx");
  const std::string as_read = saved(dir / "read.plx");
  mode(edit_mode::edit);
  const auto [x, y] = centre(1);
  const String name = editor.chart()->ma_table_etats()[1].mon_nom();
  plx_tpen_etat renamed = editor.chart()->ma_table_etats()[1];
  renamed.replace_nom("Renamed");
  user.state_answer = renamed;
  event(FL_ENTER, x, y);
  // No release is sent, because the dialog consumed it; the button must not be left held, or the
  // keys below would wait for a gesture that never ends.
  event(FL_PUSH, x, y); // the release went to the dialog
  ASSERT_EQ(editor.chart()->ma_table_etats()[1].mon_nom(), "Renamed");
  EXPECT_FALSE(editor.chart()->sheet()->button_held());
  // A trailing '*' in the title marks unsaved changes.
  EXPECT_EQ(editor.title().back(), '*');
  key('z', false);
  EXPECT_EQ(editor.chart()->ma_table_etats()[1].mon_nom(), name);
  EXPECT_FALSE(editor.unsaved());
  key('z', true);
  EXPECT_EQ(editor.chart()->ma_table_etats()[1].mon_nom(), "Renamed");
  editor.undo_pressed();
  EXPECT_EQ(saved(dir / "undone.plx"), as_read);

  // Cancelled, then a model change and a drag in Mov: two steps, the title marked
  // after the first.
  user.state_answer.reset();
  // With no answer queued, the dialog opened by this press is cancelled and changes nothing.
  event(FL_PUSH, x, y);
  mode(edit_mode::move);
  pick(editor.file_menu(), menu_change_to_basic);
  EXPECT_EQ(editor.title().back(), '*');
  const double x0 = editor.chart()->ma_table_etats()[1].ma_posx();
  // The drag now runs in move mode after the model change, so undo has two separate steps to take
  // back.
  event(FL_PUSH, x, y);
  event(FL_DRAG, x + 60, y);
  event(FL_RELEASE, x + 60, y);
  ASSERT_EQ(editor.chart()->ma_table_etats()[1].ma_posx(), x0 + 2);
  // Only the drag is undone; the model stays basic, which shows the two changes were recorded as
  // separate steps.
  key('z', false);
  EXPECT_EQ(editor.chart()->ma_table_etats()[1].ma_posx(), x0);
  EXPECT_EQ(editor.chart()->mon_modele(), plx_tpen_fichier::model_basic)
      << "one undo took back the drag alone";
  // The selection's keys, too, right after a dialog.
  mode(edit_mode::edit);
  // The answer is still reset, so this press opens a dialog that is cancelled; Ctrl+A and Delete
  // must still act at once.
  event(FL_PUSH, x, y);
  editor.select_all_pressed();
  const int states = editor.chart()->nbr_etats();
  editor.delete_pressed();
  // Select all followed by delete empties the chart, and the single undo after it brings every
  // state back.
  EXPECT_EQ(editor.chart()->nbr_etats(), 0);
  editor.undo_pressed();
  EXPECT_EQ(editor.chart()->nbr_etats(), states);
}

TEST_F(UndoTest, ChangeModelIsOneStepAndUndoBringsTheMenusBack) {
  OFD_editeur& editor = open(examples + "lift.plx");
  pick(editor.file_menu(), menu_change_to_basic);
  ASSERT_EQ(editor.chart()->mon_modele(), plx_tpen_fichier::model_basic);
  EXPECT_EQ(editor.history().undo_steps(), 1);
  editor.undo_pressed();
  EXPECT_EQ(editor.chart()->mon_modele(), plx_tpen_fichier::model_synccharts);
  EXPECT_STREQ(editor.model_box()->label(), "SyncCharts");
  // In the SyncCharts model this menu has eight entries plus its end; in basic it has two plus its
  // end.
  EXPECT_EQ(editor.io_menu()->size(), 9) << "eight entries and the end";
  // Undo also restores the model's list of types, not just its name.
  EXPECT_EQ(editor.chart()->ma_table_types(),
            (std::vector<String>{"boolean", "integer", "float", "double", "string"}));
  EXPECT_FALSE(editor.unsaved());
  editor.redo_pressed();
  EXPECT_STREQ(editor.model_box()->label(), "Basic Automaton");
  EXPECT_EQ(editor.io_menu()->size(), 3);
}

TEST_F(UndoTest, ATransitionDialogsConfirmedChangeIsOneStepAndOneWithoutChangeNone) {
  OFD_editeur& editor = open(examples + "lift.plx");
  const std::string as_read = saved(dir / "read.plx");
  mode(edit_mode::edit);
  // The middle of the first segment of a transition's line that lies under no
  // state and no other line.
  const visusynccharts& view = *editor.chart();
  int chosen = -1;
  std::pair<int, int> at;
  // Scans the transitions and stops at the first one whose first segment's midpoint, in window
  // pixels, hits only that transition and no state, so the click below reaches that transition's
  // dialog and nothing else.
  for (int j = 0; j < view.nbr_transitions() && chosen < 0; ++j) {
    const std::vector<pellox::chart_point> line =
        pellox::transition_polyline(view.ma_table_transitions()[j], view.ma_table_etats());
    const int x = static_cast<int>((view.pixel_x(line[0].x) + view.pixel_x(line[1].x)) / 2);
    const int y = static_cast<int>((view.pixel_y(line[0].y) + view.pixel_y(line[1].y)) / 2);
    int lines = 0;
    int states = 0;
    for (int k = 0; k < view.nbr_transitions(); ++k) {
      // Counts every transition whose hit test includes the point; a count of one together with
      // j's own hit means the point is not shared with another line.
      lines += view.transition_under(k, x, y) ? 1 : 0;
    }
    for (int i = 0; i < view.nbr_etats(); ++i) {
      states += view.state_under(i, x, y) ? 1 : 0;
    }
    if (lines == 1 && states == 0 && view.transition_under(j, x, y)) {
      chosen = j;
      at = {x, y};
    }
  }
  ASSERT_GE(chosen, 0);
  user.transition_answer = view.ma_table_transitions()[chosen];
  click(at.first, at.second);
  ASSERT_EQ(user.transition_dialogs, 1);
  // The dialog is confirmed with the transition unchanged, so no step is recorded.
  EXPECT_EQ(editor.history().undo_steps(), 0) << "Ok without a change";
  EXPECT_FALSE(editor.unsaved());
  plx_tpen_transition changed = view.ma_table_transitions()[chosen];
  changed.modif_receptivite("not Up");
  changed.modif_priorite(2);
  user.transition_answer = changed;
  click(at.first, at.second);
  ASSERT_EQ(editor.chart()->ma_table_transitions()[chosen].ma_receptivite(), "not Up");
  EXPECT_EQ(editor.history().undo_steps(), 1);
  editor.undo_pressed();
  EXPECT_EQ(saved(dir / "undone.plx"), as_read);
}

TEST_F(UndoTest, ADeclarationDialogsConfirmedChangeIsOneStepAndOneWithoutChangeNone) {
  using namespace dialog_driver;
  OFD_editeur& editor = open(examples + "lift.plx");
  const std::string as_read = saved(dir / "read.plx");
  {
    // Each session lives only inside its block and scripts the one declaration dialog opened by
    // io_command in it: first OK alone, then typing "Extra" and adding a signal before OK.
    session play({dialog_driver::click("OK")});
    editor.io_command(pellox::io_command_kind::inputs);
  }
  // Called after the dialog has closed, so the checks that follow see the history with any change
  // from the dialog already recorded.
  editor.detect_change();
  EXPECT_EQ(editor.history().undo_steps(), 0) << "OK without a change";
  EXPECT_FALSE(editor.unsaved());
  const std::size_t inputs = editor.chart()->ma_table_inputs().size();
  {
    session play({together({type("Extra"), dialog_driver::click("add signal")}),
                  dialog_driver::click("OK")});
    editor.io_command(pellox::io_command_kind::inputs);
  }
  editor.detect_change();
  ASSERT_EQ(editor.chart()->ma_table_inputs().size(), inputs + 1);
  EXPECT_EQ(editor.history().undo_steps(), 1);
  EXPECT_TRUE(editor.unsaved());
  editor.undo_pressed();
  EXPECT_EQ(editor.chart()->ma_table_inputs().size(), inputs);
  EXPECT_FALSE(editor.unsaved());
  EXPECT_EQ(saved(dir / "undone.plx"), as_read);
}

// A key the toolkit offers the main window as a shortcut, with these modifiers.
void shortcut(OFD_editeur& editor, int keysym, int state) {
  // Like the fixture's key, but takes any keysym and modifier state, for Delete without Ctrl and
  // for Ctrl+A.
  Fl::e_keysym = keysym;
  Fl::e_state = state;
  Fl::e_text = const_cast<char*>("");
  Fl::e_length = 0;
  Fl::handle(FL_SHORTCUT, editor.window());
  Fl::e_state = 0;
  editor.handle_queued();
}

TEST_F(UndoTest, TheSelectionMovesAndIsDeletedAsOneStepAndGoesWithUndoModeAndLoad) {
  OFD_editeur& editor = open(examples + "lift.plx");
  const std::string as_read = saved(dir / "read.plx");
  const int states = editor.chart()->nbr_etats();
  // The editor opens in move mode, where the drag and Shift+click below act on the selection.
  ASSERT_EQ(editor.chart()->mode(), visusynccharts::mode_move);
  // Ctrl+A, then a drag of one state: every state moves, in one step.
  shortcut(editor, 'a', FL_CTRL);
  EXPECT_EQ(static_cast<int>(editor.chart()->selected_states().size()), states);
  const double x0 = editor.chart()->ma_table_etats()[0].ma_posx();
  const double x1 = editor.chart()->ma_table_etats()[1].ma_posx();
  const auto [x, y] = centre(1);
  event(FL_ENTER, x, y);
  event(FL_PUSH, x, y);
  event(FL_DRAG, x + 30, y);
  event(FL_DRAG, x + 60, y);
  event(FL_RELEASE, x + 60, y);
  // The drag started on state 1, yet state 0 moved by the same two units, because Ctrl+A had
  // selected every state.
  EXPECT_EQ(editor.chart()->ma_table_etats()[0].ma_posx(), x0 + 2);
  EXPECT_EQ(editor.chart()->ma_table_etats()[1].ma_posx(), x1 + 2);
  EXPECT_EQ(editor.history().undo_steps(), 1) << "the whole drag is one step";
  EXPECT_TRUE(editor.chart()->has_selection());
  editor.undo_pressed();
  EXPECT_FALSE(editor.chart()->has_selection()) << "undo clears the selection";
  EXPECT_EQ(saved(dir / "undone.plx"), as_read);

  // Two states added with Shift+click, then Delete: one step.
  Fl::e_state = FL_SHIFT;
  for (int state : {0, 2}) {
    const auto [sx, sy] = centre(state);
    click(sx, sy);
  }
  Fl::e_state = 0;
  ASSERT_EQ(editor.chart()->selected_states(), (std::vector<int>{0, 2}));
  shortcut(editor, FL_Delete, 0);
  EXPECT_EQ(editor.chart()->nbr_etats(), states - 2);
  EXPECT_EQ(editor.history().undo_steps(), 1);
  // The first Delete emptied the selection, so this one removes nothing and records no step.
  shortcut(editor, FL_Delete, 0); // nothing selected any more
  EXPECT_EQ(editor.chart()->nbr_etats(), states - 2);
  EXPECT_EQ(editor.history().undo_steps(), 1);
  editor.undo_pressed();
  EXPECT_EQ(saved(dir / "undone_delete.plx"), as_read);

  // A mode change and a load clear it too.
  shortcut(editor, 'a', FL_CTRL);
  // Switching to insert mode drops the Ctrl+A selection; the load below drops it as well.
  mode(edit_mode::insert);
  EXPECT_FALSE(editor.chart()->has_selection());
  mode(edit_mode::move);
  shortcut(editor, 'a', FL_CTRL);
  user.files.push_back(examples + "basic.plx");
  pick(editor.file_menu(), menu_load);
  EXPECT_FALSE(editor.chart()->has_selection());
}

} // namespace
