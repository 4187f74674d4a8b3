// The drawing sheet: the widget of the editor window on which the chart is
// drawn. It owns no chart data: it hands the pointer events the toolkit gives it
// to the handlers it is linked with (the chart view's), and asks them to repaint
// when the toolkit redraws it. It calls nothing of the view but these.
#pragma once

#include <FL/Fl_Widget.H>

#include <functional>
#include <utility>

#include "util/text_sink.hpp"

class OFL_feuille;

// What the sheet does with its events, in window pixels; the view links all six.
struct OFL_sheet_handlers {
  std::function<void(int x, int y)> on_press;
  std::function<void(int x, int y)> on_release;
  std::function<void(int x, int y)> on_motion;
  std::function<void(int x, int y, int dx, int dy)> on_drag;
  // Paints the whole sheet.
  std::function<void()> on_paint;
  // The sheet is being destroyed (the window deleting its children).
  std::function<void(OFL_feuille* sheet)> on_gone;
};

class OFL_feuille : public Fl_Widget {
public:
  OFL_feuille(int x, int y, int w, int h, const char* label = nullptr);
  // Tells the linked client that its sheet is gone (the window may delete its
  // children before the view goes).
  ~OFL_feuille() override;
  OFL_feuille(const OFL_feuille&) = delete;
  OFL_feuille& operator=(const OFL_feuille&) = delete;

  // The handlers that receive the events and paint the sheet; none at
  // construction.
  void link(OFL_sheet_handlers handlers) {
    handlers_ = std::move(handlers);
    linked_ = true;
  }
  void unlink() {
    handlers_ = {};
    linked_ = false;
  }
  bool linked() const { return linked_; }
  // Where the sheet reports an event that reached it with no client linked (a
  // programming error); the terminal's error stream by default.
  void use_diagnostics(plx_warning_sink sink) { diagnostics_ = std::move(sink); }

  // Pointer position of the previous event that reached the sheet.
  int last_x() const { return last_x_; }
  int last_y() const { return last_y_; }
  // True between a press on the sheet and its release.
  bool button_held() const { return button_held_; }
  // Said by the handlers while they handle a press that opened a window of its own
  // (a dialog, a message): that window takes the release, which never comes here.
  // The button no longer counts as held, and whatever of this press still reaches
  // the sheet (a drag, the release) is dropped. Nothing at any other time.
  void press_taken();
  // True while the toolkit's own redraw of the sheet runs: the drawing target is
  // already set up and must not be switched.
  bool in_toolkit_draw() const { return in_toolkit_draw_; }

  void draw() override;
  // FL_PUSH, FL_RELEASE, FL_ENTER and FL_DRAG go to the press, release, motion
  // and drag handlers. FL_ENTER stands for pointer motion: the sheet never accepts
  // it, so the toolkit offers it again at every movement over the sheet. After
  // each of them the sheet's callback runs, when one was set.
  int handle(int event) override;

private:
  int last_x_;
  int last_y_;
  bool button_held_ = false;
  // The press being dropped ended a dialog's double click, or opened a dialog.
  bool dialog_click_ = false;
  OFL_sheet_handlers handlers_;
  bool linked_ = false;
  plx_warning_sink diagnostics_ = plx_warning_sink_cerr();
  bool in_toolkit_draw_ = false;
};
