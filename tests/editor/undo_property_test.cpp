// Undo and redo against random editing: random charts read from files, random
// presses (some with Shift), drags and releases in random modes on the sheet,
// the state and transition dialogs answered at random, the selection's keys,
// undo and redo pressed now and then. A dialog opened by a press takes the
// press's release, as the toolkit's modal windows do, and is often followed at
// once by Undo: it takes back exactly what the dialog changed. At the end every step is undone: the
// chart is the one read (the writer writes the same bytes); then every step undone is redone: it is
// the chart before the undos.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "../chartfile/random_chart.hpp"
#include "../util/temp_dir.hpp"
#include "editor/editor.hpp"
#include "model/chart_history.hpp"
#include "own_display.hpp"
#include "scripted_user.hpp"
#include "view/OFL_feuille.hpp"
#include "view/visusynccharts.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/x.H>

namespace {

std::string written(const plx_tpen_fichier& chart, const std::string& file) {
  if (!chart.put_plx(file, chart.mon_nom_module())) {
    return "<not written>";
  }
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class random_session {
public:
  random_session(std::uint32_t seed, const std::string& folder) : random_(seed), folder_(folder) {}

  // One chart read from a file, `events` events on it, then everything undone
  // and redone.
  void run(int events) {
    plx_random_chart_options options;
    options.max_states = 8;
    options.max_transitions = 12;
    plx_random_chart_generator generate(random_(), options);
    plx_tpen_fichier chart = generate.chart();
    const std::string file = folder_ + "/chart.plx";
    ASSERT_TRUE(chart.put_plx(file, chart.mon_nom_module()));

    pellox::user_dialogs dialogs = user_.dialogs();
    dialogs.edit_state = [this](Fl_Window*, plx_tpen_fichier&, int, plx_tpen_etat& result) {
      ++dialogs_opened_;
      if (below(3) == 0) {
        return false;
      }
      result.replace_nom("edited" + std::to_string(below(5)));
      result.change_ma_posx(below(12));
      return true;
    };
    dialogs.edit_transition = [this](Fl_Window*, plx_tpen_fichier&, int,
                                     plx_tpen_transition& result) {
      ++dialogs_opened_;
      if (below(3) == 0) {
        return false;
      }
      result.modif_receptivite(below(2) == 0 ? "a" : "not b");
      result.modif_priorite(below(4));
      return true;
    };
    char name[] = "pellox";
    char* argv[] = {name, nullptr};
    OFD_editeur editor(1, argv, "3.9.0", dialogs);
    editor.use_diagnostics([](const String&) {});
    editor.start(file.c_str());
    ASSERT_NE(editor.chart(), nullptr);
    ASSERT_EQ(editor.chart()->mon_nom_module(), chart.mon_nom_module());
    const std::string loaded = written(*editor.chart(), folder_ + "/loaded.plx");

    for (int i = 0; i < events; ++i) {
      step(editor);
    }
    // The last gesture may still hold the button: it ends first.
    release(editor);
    const std::string before_undos = written(*editor.chart(), folder_ + "/before.plx");
    const pellox::chart_snapshot before = editor.history().present();
    // Steps the random presses of undo left to redo stay after the ones undone
    // here: redo takes back exactly as many steps as were undone.
    const int left_to_redo = editor.history().redo_steps();
    const int undos = editor.history().undo_steps();
    for (int i = 0; i < undos; ++i) {
      editor.undo_pressed();
    }
    ASSERT_EQ(editor.history().undo_steps(), 0);
    ASSERT_EQ(written(*editor.chart(), folder_ + "/undone.plx"), loaded);
    EXPECT_FALSE(editor.unsaved()) << "back at the chart read";
    ASSERT_EQ(editor.history().redo_steps(), undos + left_to_redo);
    for (int i = 0; i < undos; ++i) {
      editor.redo_pressed();
    }
    ASSERT_EQ(written(*editor.chart(), folder_ + "/redone.plx"), before_undos);
    EXPECT_TRUE(pellox::chart_history::same_content(*editor.chart(), before.chart));
    EXPECT_EQ(editor.chart()->state_counter(), before.state_counter);
    EXPECT_EQ(editor.history().redo_steps(), left_to_redo);
    steps_ += undos;
  }

  int steps() const { return steps_; }
  int dialog_undos() const { return dialog_undos_; }

private:
  int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

  // A place on the sheet: on a state, a label, a transition's point, or anywhere.
  std::pair<int, int> place(const visusynccharts& view) {
    const int what = below(4);
    if (what == 0 && view.nbr_etats() > 0) {
      const plx_tpen_etat& s = view.ma_table_etats()[below(view.nbr_etats())];
      return {static_cast<int>(view.pixel_x(s.ma_posx())) + below(9) - 4,
              static_cast<int>(view.pixel_y(s.ma_posy())) + below(9) - 4};
    }
    if (what == 1 && view.nbr_transitions() > 0) {
      const plx_tpen_transition& t = view.ma_table_transitions()[below(view.nbr_transitions())];
      if (t.nbr_points() > 0 && below(2) == 0) {
        return {static_cast<int>(view.pixel_x(t.liste_positions().front())),
                static_cast<int>(view.pixel_y(*std::next(t.liste_positions().begin())))};
      }
      return {static_cast<int>(view.pixel_x(t.posx_receptivite())) + 3,
              static_cast<int>(view.pixel_y(t.posy_receptivite())) + 3};
    }
    return {10 + below(950), 60 + below(500)};
  }

  void event(OFD_editeur& editor, int type, std::pair<int, int> at) {
    OFL_feuille* sheet = editor.chart()->sheet();
    Fl::e_x = at.first;
    Fl::e_y = at.second;
    sheet->handle(type);
  }

  void release(OFD_editeur& editor) {
    if (editor.chart()->sheet()->button_held()) {
      event(editor, FL_RELEASE, place(*editor.chart()));
    }
  }

  void step(OFD_editeur& editor) {
    const int what = below(20);
    if (what == 0) {
      editor.undo_pressed();
      return;
    }
    if (what == 1) {
      editor.redo_pressed();
      return;
    }
    if (what == 2) {
      // Even within a gesture, as the mode keys can.
      static constexpr edit_mode modes[] = {edit_mode::insert, edit_mode::edit, edit_mode::move,
                                            edit_mode::remove};
      editor.mode_button(modes[below(4)])->do_callback();
      editor.handle_queued();
      return;
    }
    if (what == 3) {
      // The selection's keys, Ctrl+A and Delete, even within a gesture.
      if (below(2) == 0) {
        editor.select_all_pressed();
      } else {
        editor.delete_pressed();
      }
      return;
    }
    visusynccharts& view = *editor.chart();
    if (view.sheet()->button_held()) {
      // Within a gesture: a drag, now and then the release.
      event(editor, below(3) == 0 ? FL_RELEASE : FL_DRAG, place(view));
      return;
    }
    const std::pair<int, int> at = place(view);
    event(editor, FL_ENTER, at);
    const int dialogs_before = dialogs_opened_;
    const bool editing = view.mode() == visusynccharts::mode_edit;
    const std::string before_press =
        editing ? written(view, folder_ + "/before_press.plx") : std::string();
    const int stamp = view.modif_signature();
    // Now and then with Shift, which adds to the selection in move mode.
    Fl::e_state = below(4) == 0 ? FL_SHIFT : 0;
    event(editor, FL_PUSH, at);
    Fl::e_state = 0;
    if (dialogs_opened_ != dialogs_before) {
      // The dialog had the release; the press holds nothing.
      ASSERT_FALSE(view.sheet()->button_held()) << "after a dialog opened from the sheet";
      if (below(2) == 0 && editor.chart()->modif_signature() != stamp) {
        editor.undo_pressed();
        ASSERT_EQ(written(*editor.chart(), folder_ + "/dialog_undone.plx"), before_press)
            << "Undo right after a dialog takes back what the dialog changed";
        ++dialog_undos_;
      }
      return;
    }
    if (below(2) == 0) {
      event(editor, FL_RELEASE, at);
    }
  }

  std::mt19937 random_;
  std::string folder_;
  scripted_user user_;
  int steps_ = 0;
  int dialogs_opened_ = 0;
  int dialog_undos_ = 0;
};

class UndoPropertyTest : public ::testing::Test {
protected:
  void SetUp() override {
    fl_open_display();
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
  }
};

TEST_F(UndoPropertyTest, UndoingEverythingGivesTheChartReadAndRedoingItTheChartBefore) {
  temp_dir dir;
  int steps = 0;
  int dialog_undos = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random_session session(seed, dir.path().string());
    session.run(150);
    if (HasFatalFailure()) {
      return;
    }
    steps += session.steps();
    dialog_undos += session.dialog_undos();
  }
  // The gestures changed the charts: the property was put to the test, and so
  // was Undo right after a dialog.
  EXPECT_GT(steps, 300);
  EXPECT_GT(dialog_undos, 20);
}

} // namespace
