// The simulation panel: a window of its own beside the editor, over a simulation
// session. One toggle per input (a value field for a valued input, a "keep"
// check box), Step (also the Space key), Back, Reset, Play/Pause with a period and
// Random, the trace of the instants run (a line clicked shows its instant on the
// sheet), Save trace and Load trace. After everything it does it calls `changed`,
// for the editor to repaint the sheet.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "messages/user_dialogs.hpp"
#include "sim/sim_session.hpp"

class Fl_Box;
class Fl_Button;
class Fl_Check_Button;
class Fl_Hold_Browser;
class Fl_Input;
class Fl_Spinner;
class Fl_Window;

namespace pellox {

class sim_panel_window;

class sim_panel {
public:
  // The window's width in pixels.
  static constexpr int width = 380;

  // The panel's window is shown at (x, y). `chart_file` ("" when never saved)
  // and `module` propose the trace's file name.
  sim_panel(std::unique_ptr<sim::sim_session> session, user_dialogs dialogs, String chart_file,
            String module, std::function<void()> changed, int x, int y);
  ~sim_panel();
  sim_panel(const sim_panel&) = delete;
  sim_panel& operator=(const sim_panel&) = delete;

  sim::sim_session& session() { return *session_; }
  Fl_Window* window() const;
  // Hidden by its close control (or Escape): the editor then leaves the mode.
  void close();
  bool closed() const;

  // The panel's commands, as its buttons and keys run them.
  void step();
  void back();
  void reset();
  void play(bool on);
  bool playing() const { return playing_; }
  void save_trace();
  void load_trace();
  // Runs the input or output trace `file` from the first instant, as Load trace does
  // once a file is chosen; the panel then shows its last instant.
  void replay_file(const String& file);
  void show_entry(int entry);

  // The widgets, for the tests.
  Fl_Check_Button* input_toggle(int input) const;
  Fl_Check_Button* keep_toggle(int input) const;
  Fl_Input* value_field(int input) const; // null for a pure input
  Fl_Hold_Browser* trace_list() const { return trace_list_; }
  Fl_Button* step_button() const { return step_; }
  Fl_Button* play_button() const { return play_; }
  Fl_Check_Button* random_toggle() const { return random_; }
  Fl_Spinner* period() const { return period_; }
  const String& status() const { return status_text_; }

private:
  struct input_row {
    Fl_Check_Button* pressed = nullptr;
    Fl_Input* value = nullptr;
    Fl_Check_Button* keep = nullptr;
  };
  void build();
  void add_input_row(int input, int y);
  // The toggles, the trace and the buttons as the session now is; then `changed`.
  void refresh();
  void say(const String& text, bool alarm);
  void after_step(const sim::instant_report& report);
  static void tick(void* panel);

  std::unique_ptr<sim::sim_session> session_;
  user_dialogs dialogs_;
  String chart_file_;
  String module_;
  std::function<void()> changed_;
  std::unique_ptr<sim_panel_window> window_;
  std::vector<input_row> rows_;
  Fl_Button* step_ = nullptr;
  Fl_Button* back_ = nullptr;
  Fl_Button* reset_ = nullptr;
  Fl_Button* play_ = nullptr;
  Fl_Spinner* period_ = nullptr;
  Fl_Check_Button* random_ = nullptr;
  Fl_Button* save_ = nullptr;
  Fl_Button* load_ = nullptr;
  Fl_Hold_Browser* trace_list_ = nullptr;
  Fl_Box* status_ = nullptr;
  String status_text_;
  // The entry whose line is marked as differing from a loaded trace, or -1.
  int differing_ = -1;
  // The trace was replaced: its list is made anew.
  bool relist_ = false;
  bool playing_ = false;
  bool closed_ = false;
  std::mt19937 random_inputs_{std::random_device{}()};
};

} // namespace pellox
