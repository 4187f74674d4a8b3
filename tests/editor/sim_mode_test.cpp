// The editor's Sim mode in its real window, the sheet painting into a recorder:
// entering it (or being refused with the engine's words), the panel's steps
// painted on the sheet, Back and Reset, a sheet that never changes the chart, the
// trace saved and a trace loaded whose outputs differ.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <filesystem>

#include "editor/editor.hpp"
#include "editor/editor_logic.hpp"
#include "editor/sim_panel.hpp"
#include "paint/chart_painter.hpp"
#include "sim/reactor.hpp"
#include "view/visusynccharts.hpp"

#include "../util/temp_dir.hpp"
#include "own_display.hpp"
#include "recording_backend.hpp"
#include "scripted_user.hpp"
#include "test_files.hpp"

namespace {

namespace fs = std::filesystem;
namespace paint = pellox::paint;

// Chart files are read from the source tree's examples directory; SetUp copies lift.plx out of it,
// so each test edits and saves a copy and the example itself is left as it was.
const std::string examples = PELLOX_SOURCE_DIR "/examples/";

// Each test gets its own temporary directory, scripted user and recorder; the editor is created
// only by open_lift or by the test itself, so one editor lives per test.
class SimModeTest : public ::testing::Test {
protected:
  void SetUp() override {
    fl_open_display();
    // Without a display every later toolkit call would fail, so the test stops here with the hint
    // rather than crashing further on.
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
    // The copy sits in the temporary directory, so files the editor derives from the chart's path,
    // such as lift.eso, land there too.
    fs::copy_file(examples + "lift.plx", dir.path() / "lift.plx");
  }

  // The editor is started on the copy first and only then is the chart's painting routed into rec,
  // so the recorder holds what is painted after loading; Fl::check lets pending toolkit events run
  // before the test acts.
  OFD_editeur& open_lift() {
    editor_ = std::make_unique<OFD_editeur>(1, argv_, "3.9.0", user.dialogs());
    editor_->use_diagnostics([](const String&) {});
    editor_->start((dir.path() / "lift.plx").c_str());
    editor_->chart()->vision().use_backend(rec);
    Fl::check();
    return *editor_;
  }

  // Presses a widget as the user does: its callback, then what the loop does.
  void press(Fl_Widget* w) {
    // Calling the callback, then the queued commands, then change detection, in that order, lets a
    // queued command run before the change check sees its result.
    w->do_callback();
    editor_->handle_queued();
    editor_->detect_change();
  }

  void toggle(pellox::sim_panel& panel, int input) {
    Fl_Check_Button* b = panel.input_toggle(input);
    // The value is flipped before the press, so the callback reads the new state, as after a real
    // click.
    b->value(b->value() != 0 ? 0 : 1);
    press(b);
  }

  // The discs painted in a colour, by their centres.
  std::vector<std::pair<int, int>> discs(paint::colour colour) const {
    std::vector<std::pair<int, int>> centres;
    for (const OFL_drawn& c : rec.of(OFL_draw_op::pie)) {
      if (c.colour == colour) {
        // x2 and y2 are taken as the pie's width and height: with Idle centred at (70, 180) at
        // scale 30 the pie starts at (55, 165), and 55 + 30 / 2 gives 70.
        centres.emplace_back(c.x1 + c.x2 / 2, c.y1 + c.y2 / 2);
      }
    }
    return centres;
  }

  int thick_lines(paint::colour colour) const {
    const auto lines = rec.of(OFL_draw_op::line);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const OFL_drawn& c) {
      // Only lines drawn at the highlight width count, so ordinary transition lines in the same
      // colour are not mistaken for fired ones.
      return c.colour == colour && c.width == paint::highlight_width;
    }));
  }

  bool drew_text(const String& text) const {
    const auto texts = rec.texts();
    // A text counts only when a drawn string equals it exactly; a longer string that merely
    // contains it does not match.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  temp_dir dir;
  scripted_user user;
  // rec is declared before editor_, so members are destroyed in reverse and the editor, whose
  // chart paints into rec, goes first.
  OFL_recording_backend rec;
  std::unique_ptr<OFD_editeur> editor_;
  // A writable array is needed because argv is char**; seven chars hold "pellox" and its
  // terminator.
  char name_[7] = "pellox";
  char* argv_[2] = {name_, nullptr};
};

// Lift's states at scale 30 on the sheet at (10, 60): Idle (2, 4), Closing (6, 4).
using centres = std::vector<std::pair<int, int>>;
// The centres follow from the sheet origin and scale: Idle at (2, 4) gives 10 + 2×30 = 70 and 60 +
// 4×30 = 180; Closing at column 6 gives 10 + 6×30 = 190.
const std::pair<int, int> idle_centre{70, 180};
const std::pair<int, int> closing_centre{190, 180};

TEST_F(SimModeTest, AChartThatCannotBeSimulatedIsRefusedWithTheEnginesWords) {
  OFD_editeur& editor = open_lift();
  // A state without initial transition.
  plx_tpen_etat lonely(plx_tpen_etat::kind_normal, nullptr, 12, 12, plx_run_instance(), nullptr);
  lonely.change_mon_diametre(1);
  editor.chart()->add_fin_etat(lonely);
  editor.chart()->update_simple_connexite();
  // The engine is asked directly, so the expected message is whatever it says; the assertion that
  // it is non-empty makes the later comparison a real check.
  const String why =
      pellox::sim::reactor::load(*editor.chart(), (dir.path() / "lift.plx").string()).message;
  ASSERT_FALSE(why.empty());

  // The button's value is set before the press as a radio click would set it; the refusal has to
  // turn it back to 0.
  editor.mode_button(edit_mode::simulate)->value(1);
  press(editor.mode_button(edit_mode::simulate));
  EXPECT_EQ(user.messages, std::vector<String>{why});
  EXPECT_EQ(editor.simulation(), nullptr);
  EXPECT_EQ(editor.chart()->mode(), edit_mode::move) << "the mode of a chart just loaded";
  EXPECT_EQ(editor.mode_button(edit_mode::simulate)->value(), 0);
  EXPECT_EQ(editor.mode_button(edit_mode::move)->value(), 1);
}

TEST_F(SimModeTest, AStepPaintsTheActiveStatesAndTheFiredTransitions) {
  OFD_editeur& editor = open_lift();
  editor.mode_pressed(edit_mode::simulate);
  pellox::sim_panel* panel = editor.simulation();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->window()->shown());
  EXPECT_EQ(editor.chart()->mode(), edit_mode::simulate);
  EXPECT_EQ(editor.mode_button(edit_mode::simulate)->value(), 1);
  EXPECT_TRUE(drew_text("before instant 1"));

  // The recorder is cleared before each step so the checks see only what that step painted.
  rec.clear();
  press(panel->step_button());
  EXPECT_EQ(discs(paint::active_fill), (centres{idle_centre}));
  EXPECT_GT(thick_lines(paint::fired_ink), 0) << "the initial transition fired";
  EXPECT_TRUE(drew_text("instant 1"));

  // Input 0 is the call input; it stays pressed only for the next instant.
  toggle(*panel, 0); // call
  rec.clear();
  press(panel->step_button());
  EXPECT_EQ(discs(paint::active_fill), (centres{closing_centre}));
  // Idle to Closing: a straight line of thick segments ending at Closing.
  const auto lines = rec.of(OFL_draw_op::line);
  const bool into_closing = std::any_of(lines.begin(), lines.end(), [](const OFL_drawn& c) {
    // The segment ends between x 160 and 190 on Closing's row at y 180, left of Closing's centre,
    // which is where a line coming from Idle on the left arrives.
    return c.colour == paint::fired_ink && c.width == paint::highlight_width && c.x2 > 160 &&
           c.x2 < 190 && std::abs(c.y2 - 180) < 3;
  });
  EXPECT_TRUE(into_closing);
  EXPECT_TRUE(drew_text("instant 2"));
  EXPECT_TRUE(drew_text("outputs: close_door"));
  EXPECT_EQ(panel->input_toggle(0)->value(), 0) << "let go after the instant";
  // One trace line per step taken: two steps, two lines.
  EXPECT_EQ(panel->trace_list()->size(), 2);
  // The sheet's own repaint, as an exposed window asks it, shows the same.
  rec.clear();
  // A repaint from the chart alone must show the last instant again, so the highlight is kept with
  // the chart and not only painted during the step.
  editor.chart()->xforms_draw();
  EXPECT_EQ(discs(paint::active_fill), (centres{closing_centre}));
}

TEST_F(SimModeTest, BackAndResetRestoreTheConfiguration) {
  OFD_editeur& editor = open_lift();
  editor.mode_pressed(edit_mode::simulate);
  pellox::sim_panel& panel = *editor.simulation();
  press(panel.step_button());
  toggle(panel, 0);
  press(panel.step_button());
  // Back undoes the second instant: Idle is active again and the trace keeps only instant 1.
  panel.back();
  rec.clear();
  editor.chart()->xforms_draw();
  EXPECT_EQ(discs(paint::active_fill), (centres{idle_centre}));
  EXPECT_EQ(panel.trace_list()->size(), 1);

  // A line of the trace clicked shows its instant.
  toggle(panel, 0);
  press(panel.step_button());
  panel.trace_list()->select(1);
  rec.clear();
  press(panel.trace_list());
  EXPECT_EQ(discs(paint::active_fill), (centres{idle_centre}));

  rec.clear();
  // Reset clears the configuration entirely: no active state, and the next step is numbered 1
  // again, as the last check shows.
  panel.reset();
  EXPECT_TRUE(discs(paint::active_fill).empty());
  EXPECT_TRUE(drew_text("before instant 1"));
  press(panel.step_button());
  EXPECT_EQ(discs(paint::active_fill), (centres{idle_centre}));
  EXPECT_EQ(panel.session().trace().back().number, 1);
}

TEST_F(SimModeTest, TheSheetChangesNothingInSimMode) {
  OFD_editeur& editor = open_lift();
  const std::string before = test_files::read_file((dir.path() / "lift.plx").string());
  // Insert mode is chosen first so that leaving Sim can be checked to return to it rather than to
  // move mode.
  editor.mode_button(edit_mode::insert)->value(1);
  press(editor.mode_button(edit_mode::insert));
  editor.mode_pressed(edit_mode::simulate);
  ASSERT_NE(editor.simulation(), nullptr);
  visusynccharts& chart = *editor.chart();
  // The change stamp and the counts are taken once Sim is on, so only what the sheet does
  // afterwards is compared.
  const int stamp = chart.modif_signature();
  const int states = chart.nbr_etats();
  const int transitions = chart.nbr_transitions();
  // A click on empty sheet, a drag from Idle to Closing, a drag of Closing away.
  for (const auto& [from, to] : std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>{
           {{400, 400}, {400, 400}}, {idle_centre, closing_centre}, {closing_centre, {300, 300}}}) {
    chart.motion(from.first, from.second);
    chart.push(from.first, from.second);
    // The first gesture has the same start and end point, so its drag delta is (0, 0): a plain
    // click on empty sheet.
    chart.drag(to.first, to.second, to.first - from.first, to.second - from.second);
    chart.release(to.first, to.second);
    editor.detect_change();
  }
  // Select all and Delete: the selection keys do nothing either.
  editor.select_all_pressed();
  editor.delete_pressed();
  editor.detect_change();
  EXPECT_FALSE(chart.has_selection());
  EXPECT_EQ(chart.modif_signature(), stamp);
  EXPECT_EQ(chart.nbr_etats(), states);
  EXPECT_EQ(chart.nbr_transitions(), transitions);
  EXPECT_EQ(chart.hover_kind(), visusynccharts::object_none) << "nothing highlighted";
  // Besides the chart itself, neither the unsaved flag nor the '*' in the title may change, and no
  // message may be shown.
  EXPECT_FALSE(editor.unsaved());
  EXPECT_EQ(editor.title().find('*'), String::npos);
  EXPECT_TRUE(user.messages.empty());

  // Ctrl+R again leaves, back to the mode before; the sheet shows the chart alone.
  editor.mode_pressed(edit_mode::simulate);
  EXPECT_EQ(editor.simulation(), nullptr);
  EXPECT_EQ(chart.mode(), edit_mode::insert);
  EXPECT_EQ(editor.mode_button(edit_mode::insert)->value(), 1);
  EXPECT_FALSE(chart.shown_highlight().has_value());
  // The file on disk is compared byte for byte with its content before Sim was entered.
  EXPECT_EQ(test_files::read_file((dir.path() / "lift.plx").string()), before);
}

TEST_F(SimModeTest, ClosingThePanelOrChoosingAnotherModeLeavesSim) {
  OFD_editeur& editor = open_lift();
  editor.mode_pressed(edit_mode::simulate);
  editor.mode_button(edit_mode::remove)->value(1);
  // Choosing another mode while in Sim leaves Sim and selects that mode, clearing the Sim button.
  press(editor.mode_button(edit_mode::remove));
  EXPECT_EQ(editor.simulation(), nullptr);
  EXPECT_EQ(editor.chart()->mode(), edit_mode::remove);
  EXPECT_EQ(editor.mode_button(edit_mode::simulate)->value(), 0);

  editor.mode_pressed(edit_mode::simulate);
  ASSERT_NE(editor.simulation(), nullptr);
  editor.simulation()->window()->do_callback(); // its close control
  // The panel object is still there after its window's callback runs, so closed() can be asked;
  // simulation() is not checked for null here.
  EXPECT_TRUE(editor.simulation()->closed());
}

TEST_F(SimModeTest, SavedTraceIsTheOutputTraceAndALoadedTracePointsAtTheFirstDifference) {
  OFD_editeur& editor = open_lift();
  editor.mode_pressed(edit_mode::simulate);
  pellox::sim_panel& panel = *editor.simulation();
  press(panel.step_button());
  toggle(panel, 0);
  press(panel.step_button());
  const std::string saved = (dir.path() / "run.eso").string();
  // This path is queued for the scripted user's file choice; the test then reads the saved trace
  // back from it.
  user.files.push_back(saved);
  panel.save_trace();
  // The proposed file name is the chart's name with the .eso extension, in the chart's directory.
  EXPECT_EQ(user.file_requests.back().preset, (dir.path() / "lift.eso").string());
  const std::string eso = test_files::read_file(saved);
  EXPECT_EQ(eso, panel.session().eso_text());
  // Instant 2's block: the input pressed, the output emitted, the active state, the fired
  // transition and the closing ';'.
  EXPECT_NE(eso.find("call\n% Output: close_door\n% State: Closing\n% Fired: 1\n;\n"),
            std::string::npos);

  // The same trace expecting another output in its second instant.
  std::string wrong = eso;
  // 20 is the length of "% Output: close_door": ten characters of "% Output: " and ten of
  // "close_door".
  wrong.replace(wrong.find("% Output: close_door"), 20, "% Output: open_door");
  test_files::write_file((dir.path() / "wrong.eso").string(), wrong);
  user.files.push_back((dir.path() / "wrong.eso").string());
  panel.load_trace();
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_NE(user.messages[0].find("instant 2 differs"), String::npos) << user.messages[0];
  EXPECT_EQ(panel.status(), user.messages[0]);
  EXPECT_EQ(panel.trace_list()->value(), 2) << "the line that differs is selected";
  // "@C1" at the start of the line is the toolkit browser's format code for colour index 1, which
  // marks the differing line.
  EXPECT_EQ(String(panel.trace_list()->text(2)).rfind("@C1", 0), 0U) << "and marked";
}

TEST_F(SimModeTest, PlayStepsByItselfUntilPause) {
  OFD_editeur& editor = open_lift();
  editor.mode_pressed(edit_mode::simulate);
  pellox::sim_panel& panel = *editor.simulation();
  // A short period lets the timer take several steps within the wait below.
  panel.period()->value(20);
  press(panel.play_button());
  EXPECT_TRUE(panel.playing());
  EXPECT_STREQ(panel.play_button()->label(), "Pause");
  // The toolkit's timer steps; the test only waits for it.
  for (int k = 0; k < 500 && panel.session().trace().size() < 3; ++k) {
    Fl::wait(0.02);
  }
  ASSERT_GE(panel.session().trace().size(), 3U);
  press(panel.play_button());
  EXPECT_FALSE(panel.playing());
  const std::size_t paused = panel.session().trace().size();
  // After Pause, 5 × 0.03 s of toolkit waiting must add no instant.
  for (int k = 0; k < 5; ++k) {
    Fl::wait(0.03);
  }
  EXPECT_EQ(panel.session().trace().size(), paused);
  EXPECT_STREQ(panel.play_button()->label(), "Play");
}

TEST_F(SimModeTest, ACommandThatChangesTheChartLeavesSimFirst) {
  OFD_editeur& editor = open_lift();
  editor.mode_pressed(edit_mode::simulate);
  ASSERT_NE(editor.simulation(), nullptr);
  // Dispatching the menu with nothing chosen shows only that Sim is left and that the mode goes
  // back to move.
  editor.dispatch(editor.io_menu()); // nothing chosen: only the leaving shows
  EXPECT_EQ(editor.simulation(), nullptr);
  EXPECT_EQ(editor.chart()->mode(), edit_mode::move);
}

// The engine holds the chart as it was when Sim was entered: Redo, like Undo,
// leaves Sim before it changes the chart.
TEST_F(SimModeTest, RedoLeavesSimBeforeItChangesTheChart) {
  OFD_editeur& editor = open_lift();
  const int states = editor.chart()->nbr_etats();
  // The last state is deleted and detect_change records it, so Undo restores it and Redo has that
  // deletion to apply again.
  editor.chart()->sup_etat(states - 1);
  editor.detect_change();
  editor.undo_pressed();
  ASSERT_EQ(editor.chart()->nbr_etats(), states);
  editor.mode_pressed(edit_mode::simulate);
  ASSERT_NE(editor.simulation(), nullptr);
  press(editor.redo_button());
  EXPECT_EQ(editor.simulation(), nullptr);
  // Redo ran after Sim was left: the state count is one lower and the mode is back to move.
  EXPECT_EQ(editor.chart()->nbr_etats(), states - 1);
  EXPECT_EQ(editor.chart()->mode(), edit_mode::move);
}

TEST_F(SimModeTest, ReachabilityReportsAndReplaysEachTraceInSim) {
  const fs::path chart = dir.path() / "conflict.plx";
  fs::copy_file(PELLOX_TEST_DATA "/prove/data/conflict.plx", chart);
  editor_ = std::make_unique<OFD_editeur>(1, argv_, "3.9.0", user.dialogs());
  editor_->use_diagnostics([](const String&) {});
  editor_->start(chart.c_str());
  Fl::check();
  editor_->check_command(pellox::check_reachability);
  ASSERT_EQ(user.reports.size(), 1u);
  // The two traces are written next to the chart, named after it with prove1 and prove2.
  const String first = (dir.path() / "conflict.prove1.esi").string();
  const String second = (dir.path() / "conflict.prove2.esi").string();
  EXPECT_NE(user.reports[0].first.find("can fail: several transitions can fire in state Testing: "
                                       "4, 5 (trace " +
                                       second + ", instant 4)"),
            String::npos)
      << user.reports[0].first;
  EXPECT_TRUE(fs::exists(first) && fs::exists(second));
  EXPECT_NE(editor_->check_menu()->find_item("Replay in Sim/conflict.prove2.esi, instant 4"),
            nullptr);
  EXPECT_EQ(editor_->simulation(), nullptr);
  // The second trace: Sim mode, stopped at the instant found, which fails.
  editor_->check_command(pellox::check_replay_first + 1);
  ASSERT_NE(editor_->simulation(), nullptr);
  const auto& session = editor_->simulation()->session();
  // Three instants are in the trace and the failure holds the same conflict words as the report.
  EXPECT_EQ(session.trace().size(), 3u);
  ASSERT_NE(session.failure(), nullptr);
  EXPECT_EQ(session.failure()->failure, "several transitions can fire in state Testing: 4, 5");
}

} // namespace
