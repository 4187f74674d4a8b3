// Where the chart view's pixels go. The clipped primitives (OFL_vision_sheet)
// call only this small interface: the program paints through the toolkit
// (OFL_fltk_backend), tests and benchmarks record the calls
// (OFL_recording_backend) and need no display.
#pragma once

#include <FL/Enumerations.H>

class Fl_Window;

class OFL_draw_backend {
public:
  virtual ~OFL_draw_backend() = default;

  // Makes the window the target of the following calls when painting happens
  // outside the toolkit's own redraw. False when nothing can be painted now (no
  // window, or a window that is not on the screen): the caller then paints
  // nothing.
  virtual bool make_current(Fl_Window* window) = 0;

  virtual void push_clip(int x, int y, int w, int h) = 0;
  virtual void pop_clip() = 0;
  virtual void color(Fl_Color colour) = 0;
  // Style as the toolkit's line styles (FL_SOLID, FL_DASH, ...); width 0 is the
  // thinnest line.
  virtual void line_style(int style, int width) = 0;
  virtual void line(int x1, int y1, int x2, int y2) = 0;
  virtual void rect(int x, int y, int w, int h) = 0;
  virtual void rectf(int x, int y, int w, int h) = 0;
  // Angles in degrees, counter-clockwise from 3 o'clock, as the toolkit's.
  virtual void arc(int x, int y, int w, int h, double a1, double a2) = 0;
  virtual void pie(int x, int y, int w, int h, double a1, double a2) = 0;
  virtual void font(int face, int size) = 0;
  // The text placed inside the box by the alignment, symbols drawn, not cut at
  // the box edges.
  virtual void text(const char* text, int x, int y, int w, int h, int align) = 0;
};

// The toolkit's drawing functions, on the current window.
class OFL_fltk_backend final : public OFL_draw_backend {
public:
  // The one the views use unless told otherwise.
  static OFL_fltk_backend& shared();

  bool make_current(Fl_Window* window) override;
  void push_clip(int x, int y, int w, int h) override;
  void pop_clip() override;
  void color(Fl_Color colour) override;
  void line_style(int style, int width) override;
  void line(int x1, int y1, int x2, int y2) override;
  void rect(int x, int y, int w, int h) override;
  void rectf(int x, int y, int w, int h) override;
  void arc(int x, int y, int w, int h, double a1, double a2) override;
  void pie(int x, int y, int w, int h, double a1, double a2) override;
  void font(int face, int size) override;
  void text(const char* text, int x, int y, int w, int h, int align) override;
};
