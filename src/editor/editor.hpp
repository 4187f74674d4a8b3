// The main window of the editor and its command loop: menus, zoom, undo and
// redo, mode buttons, scroll sliders, the model box and the title line around the one chart
// being edited.
#pragma once

#include <memory>

#include "dialogs/program_dialogs.hpp"
#include "editor/editor_logic.hpp"
#include "layout/graph_engine.hpp"
#include "messages/user_dialogs.hpp"
#include "model/chart_history.hpp"
#include "util/strings.hpp"
#include "util/text_sink.hpp"
#include "view/edit_mode.hpp"

class Fl_Box;
class Fl_Button;
class Fl_Menu_Button;
class Fl_Output;
class Fl_Slider;
class Fl_Valuator;
class Fl_Widget;
class Fl_Window;
class visusynccharts;

namespace pellox {
class editor_window;
class sim_panel;
} // namespace pellox

class OFD_editeur {
public:
  OFD_editeur(int argc, char** argv, const String& version,
              pellox::user_dialogs dialogs = pellox::program_dialogs());
  ~OFD_editeur();
  OFD_editeur(const OFD_editeur&) = delete;
  OFD_editeur& operator=(const OFD_editeur&) = delete;

  // Where the editor's own lines for the terminal go (standard error by default).
  void use_diagnostics(plx_warning_sink sink) { diagnostics_ = std::move(sink); }

  // Runs the command loop until the user quits; `file` (or null) is loaded first.
  void activation(const char* file);

  // Reads `file` (asks for one when null) and, only once it was read, makes it the
  // current chart shown at `scale`. False when nothing was loaded.
  bool load(const char* file, int scale);
  // Attaches the current chart to the window at `scale`, in insert mode.
  void add_visusynccharts(visusynccharts* view, int scale);
  void change_menu_IO(int model);
  void change_menu_check(int model);
  static void fl_scale_set_slider_value(Fl_Valuator* slider, double factor);

  // The command loop in parts, as the loop and the tests call them.
  void start(const char* file); // shows the window, attaches the chart, loads
  void handle_queued();         // dispatches every widget the toolkit queued
  void dispatch(Fl_Widget* used);
  void detect_change(); // an undo step when the change stamp moved
  void file_command(int code);
  void io_command(pellox::io_command_kind command); // the I/O and Types menus
  void check_command(int place);                    // a place in checks_for_model, or a code beyond
  // Check > Reachability: the proof's report in the report window, its traces
  // written beside the chart and offered under "Replay in Sim".
  void prove_command();
  // Sim mode with the proof's trace `k` loaded, shown at the instant found.
  void replay_command(int k);
  void edit_command(int code); // an edit_code
  // Edit > Arrange (Ctrl+L): the whole chart arranged by Graphviz, one undo
  // step; with `selection_only` (Ctrl+Shift+L) only the states selected in Mov
  // mode and their transitions move. A chart that cannot be arranged is told
  // why and left as it was.
  void arrange_pressed(bool selection_only);
  // The direction of Arrange, kept with the user's preferences (not in the
  // chart) from one run of the editor to the next.
  pellox::layout::direction arrange_direction() const { return arrange_direction_; }
  void set_arrange_direction(pellox::layout::direction flow);
  void zoom_in_pressed();
  void zoom_out_pressed();
  // Undo and redo, from the buttons and their keys; nothing while the button is
  // held on the sheet (a gesture goes on until its release) and nothing at the
  // ends of the history.
  void undo_pressed();
  void redo_pressed();
  void sliders_moved();
  void mode_pressed(edit_mode mode);
  // The Delete key deletes the selected states with their transitions (one undo
  // step); Ctrl+A selects every state. Neither acts during a gesture.
  void delete_pressed();
  void select_all_pressed();
  void quit_requested();
  // Sim mode: the chart loaded into the engine (refused with the engine's
  // message), the panel shown beside the window, the sheet read-only. Leaving
  // lets the panel go and returns to `next`.
  void enter_simulation();
  void leave_simulation(edit_mode next);
  // The panel's marks painted on the sheet anew.
  void show_simulation();
  // The panel, while in Sim mode (null otherwise).
  pellox::sim_panel* simulation() const { return sim_.get(); }

  // What the window shows, for the loop and the tests.
  visusynccharts* chart() const { return current_.get(); }
  int zoom_index() const { return zoom_index_; }
  int scale() const { return pellox::zoom_scales[zoom_index_]; }
  bool running() const { return running_; }
  bool unsaved() const;
  const String& file() const { return file_; }
  String title() const;
  const pellox::chart_history& history() const { return history_; }
  Fl_Window* window() const;
  Fl_Menu_Button* file_menu() const { return file_menu_; }
  Fl_Menu_Button* io_menu() const { return io_menu_; }
  Fl_Menu_Button* types_menu() const { return types_menu_; }
  Fl_Menu_Button* check_menu() const { return check_menu_; }
  Fl_Menu_Button* edit_menu() const { return edit_menu_; }
  Fl_Box* model_box() const { return model_box_; }
  Fl_Output* title_line() const { return title_line_; }
  Fl_Slider* slider(bool horizontal, bool coarse) const;
  Fl_Button* mode_button(edit_mode mode) const;
  Fl_Button* undo_button() const { return undo_; }
  Fl_Button* redo_button() const { return redo_; }

private:
  void build_window();
  void show_arrange_direction();
  void show_model(int model);
  // The chart in that mode, its button alone pressed.
  void show_mode(edit_mode mode);
  void set_menus_for(int model);
  bool may_discard();
  bool chart_ready();
  void new_chart(int model);
  void name_module();
  void save(bool as);
  // False when `file` is another existing file than the chart's own and the user
  // does not want it replaced.
  bool may_replace(const String& file);
  // The title line: a word about the last command, or the program's name and
  // version for "".
  void show_status(const String& text);
  void export_xfig();
  void export_picture();
  void export_c();
  void change_model(int model);
  // The declaration commands of the I/O and Types menus: each opens its dialog on
  // the current chart.
  void declaration_command(pellox::io_command_kind command);
  void replace_chart(std::unique_ptr<visusynccharts> view, int scale);
  // The history starts again on the chart as it is now.
  void start_history();
  // The chart becomes a state of the history, with the model's menus.
  void show_history(const pellox::chart_snapshot& present);
  bool gesture_in_progress() const;
  void mark_saved(const String& file);
  void reset_sliders();
  void update_slider_ranges();
  void update_title();
  void redraw_chart();

  pellox::user_dialogs dialogs_;
  plx_warning_sink diagnostics_;
  String version_;
  int argc_;
  char** argv_;

  std::unique_ptr<pellox::editor_window> window_;
  Fl_Box* model_box_ = nullptr;
  Fl_Slider* v_fine_ = nullptr;
  Fl_Slider* v_coarse_ = nullptr;
  Fl_Slider* h_fine_ = nullptr;
  Fl_Slider* h_coarse_ = nullptr;
  Fl_Button* zoom_out_ = nullptr;
  Fl_Button* zoom_in_ = nullptr;
  Fl_Button* undo_ = nullptr;
  Fl_Button* redo_ = nullptr;
  Fl_Output* title_line_ = nullptr;
  Fl_Menu_Button* file_menu_ = nullptr;
  Fl_Menu_Button* io_menu_ = nullptr;
  Fl_Menu_Button* types_menu_ = nullptr;
  Fl_Menu_Button* check_menu_ = nullptr;
  Fl_Menu_Button* edit_menu_ = nullptr;
  pellox::layout::direction arrange_direction_ = pellox::layout::direction::top_to_bottom;
  Fl_Button* modes_[5] = {};
  std::unique_ptr<pellox::sim_panel> sim_;
  // The traces the last proof wrote, with the instant each shows.
  std::vector<std::pair<String, int>> proof_traces_;
  edit_mode mode_before_sim_ = edit_mode::insert;

  std::unique_ptr<visusynccharts> current_;
  pellox::chart_history history_;
  int zoom_index_ = pellox::zoom_start_index;
  bool running_ = true;
  int last_stamp_ = 0;
  int saved_stamp_ = 0;
  String file_;
  String shown_title_;
};

namespace pellox {

// The editor as the program starts it: the window on an empty chart, or on `file`
// when it is not null; returns when the user quits.
int run_editor(int argc, char** argv, const String& version, const char* file);

} // namespace pellox
