// The drawing sheet: the widget of the editor window on which the chart is
// drawn. It owns no chart data: it hands the pointer events the toolkit gives it
// to the chart view it is linked to, and asks that view to repaint when the
// toolkit redraws it.
#pragma once

#include <FL/Fl_Widget.H>

class visusynccharts;

class OFL_feuille : public Fl_Widget {
public:
  OFL_feuille(int x, int y, int w, int h, const char* label = nullptr);
  // Tells the linked view that its sheet is gone (the window may delete its
  // children before the view goes).
  ~OFL_feuille() override;
  OFL_feuille(const OFL_feuille&) = delete;
  OFL_feuille& operator=(const OFL_feuille&) = delete;

  // The view that receives the events and paints the sheet; null at construction.
  visusynccharts* chart() const { return chart_; }
  void link(visusynccharts* chart) { chart_ = chart; }

  // Pointer position of the previous event that reached the sheet.
  int last_x() const { return last_x_; }
  int last_y() const { return last_y_; }
  // True between a press on the sheet and its release.
  bool button_held() const { return button_held_; }
  // True while the toolkit's own redraw of the sheet runs: the drawing target is
  // already set up and must not be switched.
  bool in_toolkit_draw() const { return in_toolkit_draw_; }

  void draw() override;
  // FL_PUSH, FL_RELEASE, FL_ENTER and FL_DRAG go to the view's push, release,
  // motion and drag. FL_ENTER stands for pointer motion: the sheet never accepts
  // it, so the toolkit offers it again at every movement over the sheet. After
  // each of them the sheet's callback runs, when one was set.
  int handle(int event) override;

private:
  int last_x_;
  int last_y_;
  bool button_held_ = false;
  visusynccharts* chart_ = nullptr;
  bool in_toolkit_draw_ = false;
};
