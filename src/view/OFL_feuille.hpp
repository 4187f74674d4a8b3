// The drawing sheet: the widget of the editor window on which the chart is
// drawn. It owns no chart data: it hands the pointer events the toolkit gives it
// to the client it is linked to (the chart view), and asks that client to repaint
// when the toolkit redraws it.
#pragma once

#include <FL/Fl_Widget.H>

#include <utility>

#include "util/text_sink.hpp"
#include "view/sheet_client.hpp"

class OFL_feuille : public Fl_Widget {
public:
  OFL_feuille(int x, int y, int w, int h, const char* label = nullptr);
  // Tells the linked client that its sheet is gone (the window may delete its
  // children before the view goes).
  ~OFL_feuille() override;
  OFL_feuille(const OFL_feuille&) = delete;
  OFL_feuille& operator=(const OFL_feuille&) = delete;

  // The client that receives the events and paints the sheet; null at
  // construction.
  OFL_sheet_client* chart() const { return chart_; }
  void link(OFL_sheet_client* chart) { chart_ = chart; }
  // Where the sheet reports an event that reached it with no client linked (a
  // programming error); the terminal's error stream by default.
  void use_diagnostics(plx_warning_sink sink) { diagnostics_ = std::move(sink); }

  // Pointer position of the previous event that reached the sheet.
  int last_x() const { return last_x_; }
  int last_y() const { return last_y_; }
  // True between a press on the sheet and its release.
  bool button_held() const { return button_held_; }
  // True while the toolkit's own redraw of the sheet runs: the drawing target is
  // already set up and must not be switched.
  bool in_toolkit_draw() const { return in_toolkit_draw_; }

  void draw() override;
  // FL_PUSH, FL_RELEASE, FL_ENTER and FL_DRAG go to the client's push, release,
  // motion and drag. FL_ENTER stands for pointer motion: the sheet never accepts
  // it, so the toolkit offers it again at every movement over the sheet. After
  // each of them the sheet's callback runs, when one was set.
  int handle(int event) override;

private:
  int last_x_;
  int last_y_;
  bool button_held_ = false;
  bool dialog_click_ = false; // the press being dropped ended a dialog's double click
  OFL_sheet_client* chart_ = nullptr;
  plx_warning_sink diagnostics_ = plx_warning_sink_cerr();
  bool in_toolkit_draw_ = false;
};
