// The chart being edited: a chart container that can be drawn on the editor
// window's sheet and edited with the mouse. It owns its sheet widget; painting
// goes through the clipped primitives of `vision`, which paint through a drawing
// backend (the toolkit in the program, a recorder in tests).
//
// Chart units become window pixels at (sheet x − h_slide + x·scale,
// sheet y − v_slide + y·scale).
#pragma once

#include <FL/Enumerations.H>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs/program_dialogs.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "paint/OFL_vision_sheet.hpp"
#include "paint/chart_painter.hpp"
#include "util/text_sink.hpp"
#include "view/edit_mode.hpp"
#include "view/fltk_backend.hpp"

class Fl_Window;
class OFL_feuille;

// The sheet it owns is linked to its push, release, motion, drag, xforms_draw and
// sheet_gone.
class visusynccharts : public plx_tpen_fichier {
public:
  // Editing modes, by their names in the view's own code.
  static constexpr edit_mode mode_insert = edit_mode::insert;
  static constexpr edit_mode mode_edit = edit_mode::edit;
  static constexpr edit_mode mode_move = edit_mode::move;
  static constexpr edit_mode mode_delete = edit_mode::remove;
  // Kinds of object under the pointer or pressed.
  static constexpr int object_none = 0;
  static constexpr int object_state = 1;
  static constexpr int object_transition = 2;
  static constexpr int object_label = 3;
  // Pixels per chart unit of a new view.
  static constexpr int default_scale = 30;
  // Colours (toolkit colour indices).
  static constexpr Fl_Color state_fill = pellox::paint::state_fill;
  static constexpr Fl_Color ink = pellox::paint::ink;
  static constexpr Fl_Color highlight = FL_RED;
  static constexpr Fl_Color strong_dot = pellox::paint::strong_dot;
  static constexpr Fl_Color termination_wedge = pellox::paint::termination_wedge;
  static constexpr Fl_Color suspend_dot = pellox::paint::suspend_dot;
  static constexpr Fl_Color selected_fill = pellox::paint::selected_fill;
  static constexpr Fl_Color selected_ink = pellox::paint::selected_ink;
  // All texts are drawn in this face.
  static constexpr int text_font = pellox::paint::text_font;

  // An empty chart; state_counter 0.
  visusynccharts();
  // A copy of a chart read from a file; state_counter = its number of states.
  explicit visusynccharts(const plx_tpen_fichier& chart);
  explicit visusynccharts(plx_tpen_fichier&& chart);
  // A snapshot for the undo history: the chart, scale, scroll offsets, window,
  // state_counter and drawing backend of the other view; no sheet, background
  // FL_BACKGROUND_COLOR, nothing hovered or pressed, insert mode.
  visusynccharts(const visusynccharts& other);
  // A view owns a widget: it is copied only by the constructor above.
  visusynccharts& operator=(const visusynccharts&) = delete;
  // Removes and deletes the sheet.
  ~visusynccharts() override;

  // Places a new sheet (x, y, width, height) in the window, linked to this view
  // and made the window's resizable widget, replacing the view's previous sheet.
  void fl_add_visusynccharts(Fl_Window* w, int x, int y, int width, int height, Fl_Color colour,
                             int scale);
  // Removes the sheet from its window and deletes it.
  void fl_sup_visusynccharts();

  // Settings: each stores its argument; none repaints.
  void change_scale(int scale) { scale_ = scale; }
  void xforms_hslide(int offset) { h_slide_ = offset; }
  void xforms_vslide(int offset) { v_slide_ = offset; }
  // A new mode starts with nothing selected.
  void change_mode(edit_mode mode) {
    mode_ = mode;
    clear_selection();
  }
  // What a simulation shows over the chart, painted after it by every full
  // repaint (none: the chart alone).
  void show_highlight(std::optional<pellox::paint::highlight> marks) {
    highlight_ = std::move(marks);
  }
  const std::optional<pellox::paint::highlight>& shown_highlight() const { return highlight_; }
  // Font size of every text at a scale; 0 (no text) at 10 pixels per unit or less.
  static int scale2font_size(int scale) { return pellox::paint::font_size(scale); }

  Fl_Color background() const { return background_; }
  int scale() const { return scale_; }
  int h_slide() const { return h_slide_; }
  int v_slide() const { return v_slide_; }
  OFL_feuille* sheet() const { return sheet_.get(); }
  Fl_Window* window() const { return window_; }
  OFL_vision_sheet& vision() { return vision_; }
  const OFL_vision_sheet& vision() const { return vision_; }
  int hover_kind() const { return hover_kind_; }
  int hover_index() const { return hover_index_; }
  int press_kind() const { return press_kind_; }
  int press_index() const { return press_index_; }
  int press_x() const { return press_x_; }
  int press_y() const { return press_y_; }
  edit_mode mode() const { return mode_; }
  int state_counter() const { return state_counter_; }
  // Undo and redo: the chart becomes `chart` and the number of the next state
  // drawn `counter`. Nothing stays hovered or pressed, since the numbers may now
  // name other objects; the sheet, scale, scroll offsets and mode stay.
  void restore(const plx_tpen_fichier& chart, int counter);

  // Chart units to window pixels, before truncation (needs the sheet: without
  // one the sheet position counts as 0).
  double pixel_x(double chart_x) const;
  double pixel_y(double chart_y) const;

  // Painting: everything is drawn through `vision` and clipped to the sheet;
  // objects wholly outside the sheet are skipped. Nothing is painted while the
  // view has no sheet.
  // The whole chart: background, states with their actions, transitions, and the
  // dashed boxes of the connected parts outside the Basic Automaton model.
  void xforms_draw();
  // Sets the scale, then repaints the whole chart.
  void xforms_redraw(int scale);
  void step_xforms_draw(int state, Fl_Color colour);
  void step_xforms_undraw(int state);
  // The colour is not used: actions are always black.
  void actions_xforms_draw(int state, Fl_Color colour);
  void trans_xforms_draw(int transition, int model, Fl_Color colour);
  void trans_xforms_undraw(int transition, int model);
  void cond_trans_xforms_draw(int transition, Fl_Color colour);
  void cond_trans_xforms_undraw(int transition);
  // The 5 × 5 pixel markers of the transition's points.
  void transp_xforms_draw(int transition, Fl_Color colour);
  // The text of a transition's label: priority, condition, "/" and the actions.
  String label_text(int transition) const;

  // ---- Mouse editing ----
  // What the view asks the user: the three-line message box, the state and
  // transition dialogs in edit mode, and the declaration dialogs with their
  // messages. Copied by the snapshot constructor, like the drawing backend.
  void use_dialogs(pellox::user_dialogs dialogs) { dialogs_ = std::move(dialogs); }
  const pellox::user_dialogs& dialogs() const { return dialogs_; }
  // Where the view's own lines for the terminal go (standard error by default).
  void use_diagnostics(plx_warning_sink sink) { diagnostics_ = std::move(sink); }

  // Pointer events from the sheet, in window pixels: hit tests and highlighting
  // on motion, and by mode (insert, edit, move, delete) the changes of the chart
  // on press, drag and release. Every change takes a new change stamp. The last
  // position of any event is kept in pointer_x, pointer_y. In simulate mode the
  // sheet only shows: no event changes or highlights anything.
  void push(int x, int y);
  void release(int x, int y);
  void motion(int x, int y);
  void drag(int x, int y, int dx, int dy);
  int pointer_x() const { return pointer_x_; }
  int pointer_y() const { return pointer_y_; }
  // 1 when the chart has a model and a module name; else 0 after telling the user.
  int correct_initialisation();

  // ---- Selection ----
  // In move mode a press on empty space draws a rubber band that selects the
  // states whose centre it holds, Shift+click adds a state, and dragging a
  // selected state moves the whole selection; Ctrl+A selects every state. A
  // transition is selected when every state it touches is. The selection is
  // painted, and goes with a mode change, undo, redo and a state deleted.
  bool state_selected(int state) const;
  bool transition_selected(int transition) const;
  std::vector<int> selected_states() const;
  bool has_selection() const;
  void select_state(int state);
  void select_all();
  void clear_selection();
  // Deletes the selected states with their transitions, as one change; false
  // (nothing changed) when nothing is selected.
  bool delete_selection();
  // Whether a rubber band is being drawn, from the press at band_x, band_y to the
  // pointer.
  bool banding() const { return band_; }
  int band_x() const { return band_x_; }
  int band_y() const { return band_y_; }
  // 1 and the object painted red when it lies under (x, y); else 0, nothing painted.
  int step_xforms_highlight(int state, int x, int y);
  int trans_xforms_highlight(int transition, int x, int y);
  int cond_trans_xforms_highlight(int transition, int x, int y);
  // Repaints the hovered object in its own colours; nothing is hovered after.
  void xforms_unhighlight();
  // The hit tests alone, without painting: the square around a state's disc, a
  // transition's line within 5 pixels, a 41 × 21 pixel box at a label's corner.
  bool state_under(int state, int x, int y) const;
  bool transition_under(int transition, int x, int y) const;
  bool label_under(int transition, int x, int y) const;
  // Model changes of move mode; they paint nothing. A state goes to whole chart
  // units with its loops and initial transitions; a transition's nearest point
  // goes to the pointer; a label's corner goes to the pointer. Nothing goes below
  // 0 on either axis; a move that changes nothing takes no change stamp.
  void step_xforms_move(int state, int x, int y);
  void trans_xforms_move(int transition, int x, int y);
  void cond_trans_xforms_move(int transition, int x, int y);
  // Window pixels to chart units: rounded to whole units (state positions) or
  // exact (points and labels).
  int snapped_x(int x) const;
  int snapped_y(int y) const;
  double free_x(int x) const;
  double free_y(int y) const;

private:
  pellox::user_dialogs dialogs_ = pellox::program_dialogs();
  plx_warning_sink diagnostics_ = plx_warning_sink_cerr();
  // The press that began the gesture was refused: its release does nothing.
  bool press_refused_ = false;
  // The object of that kind under the pointer (or found there by the press), or
  // -1 when the pointer found none or the chart no longer has it.
  int hovered_state() const;
  int hovered_transition() const;
  int pressed_state() const;
  int pressed_transition() const;
  int pressed_label() const;
  int object_of_kind(int kind, int wanted, int index) const;
  // Hit tests of every state, then every line, painting the hits red; the last
  // hit becomes the hovered object.
  void highlight_states_and_lines(int x, int y);
  // The same hit tests, painting nothing (labels only when asked).
  void find_object_at(int x, int y, bool labels);
  void insert_on_release(int x, int y);
  void insert_onto_state(int state);
  void insert_onto_transition(int transition, int x, int y);
  void insert_onto_nothing(int x, int y);
  void move_on_drag(int x, int y);
  void delete_on_press();
  void edit_on_press();
  void edit_state(int state);
  bool loops_need_arranging(int state) const;
  void edit_transition(int transition);
  void tell(const String& line1, const String& line2, const String& line3);
  void window_took_press();
  // The selection's part of a gesture in move mode.
  void select_on_press(int x, int y);
  void select_on_release(int x, int y);
  void move_selection(int x, int y);
  // The selection and the rubber band over the chart painted.
  void paint_selection();
  Fl_Color state_colour(int state) const;
  Fl_Color transition_colour(int transition) const;
  std::vector<char> selected_;
  bool band_ = false;
  int band_x_ = 0;
  int band_y_ = 0;
  // The press was on a selected state: the drag moves the whole selection.
  bool group_move_ = false;

public:
  // ---- end of mouse editing ----

  // Declaration commands of the I/O and Types menus: each opens its dialog on
  // one of the chart's tables and, when the user confirms, replaces the table
  // and takes a new change stamp (one undo step). None repaints.
  void inputs_handling();
  void outputs_handling();
  void locals_handling();
  void variables_handling();
  void sensors_handling();
  void types_handling();
  void functions_handling();
  void constants_handling();
  void pres_handling();
  // Replaces the run table, then moves every state's run index to the new place
  // of its run (or to no run when its run is gone).
  void progs_handling();

  // Save: writes the chart file `file_name`, ".plx" appended when it does not end
  // so, with `module_name` (a final ".plx" dropped) as the module name, which the
  // chart then takes. False, with the writer's one-line reason in `why`, when
  // nothing was written; the chart is then left as it was. Takes no change stamp
  // of its own.
  bool sauve(const String& file_name, const String& module_name, String* why = nullptr);

  // Called by a sheet that is being destroyed (the window deleting its children).
  void sheet_gone(OFL_feuille* sheet);

private:
  // Makes the window the drawing target unless the toolkit is redrawing the
  // sheet; false when nothing can be painted.
  bool begin_paint();
  // The chart painter over the sheet (which the view must have).
  pellox::paint::chart_painter painter();

  Fl_Color background_ = FL_BACKGROUND_COLOR;
  int scale_ = default_scale;
  int h_slide_ = 0;
  int v_slide_ = 0;
  std::unique_ptr<OFL_feuille> sheet_;
  Fl_Window* window_ = nullptr;
  OFL_vision_sheet vision_{OFL_fltk_backend::shared()};
  int hover_kind_ = object_none;
  int hover_index_ = -1;
  int press_kind_ = object_none;
  int press_index_ = -1;
  int press_x_ = 0;
  int press_y_ = 0;
  edit_mode mode_ = mode_insert;
  std::optional<pellox::paint::highlight> highlight_;
  int state_counter_ = 0;
  int pointer_x_ = 0;
  int pointer_y_ = 0;
};
