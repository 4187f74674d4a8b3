// The drawing backend of the program: the toolkit's drawing functions, on the
// current window. The project's colours, line styles, fonts and alignments have
// the toolkit's values, so they pass through unchanged.
#pragma once

#include "paint/draw_backend.hpp"

class Fl_Window;

class OFL_fltk_backend final : public OFL_draw_backend {
public:
  // The one the views use unless told otherwise.
  static OFL_fltk_backend& shared();
  // A window as the backends see it, and back.
  static pellox::paint::window* window_of(Fl_Window* window);
  static Fl_Window* toolkit_window(pellox::paint::window* window);

  bool make_current(pellox::paint::window* window) override;
  void push_clip(int x, int y, int w, int h) override;
  void pop_clip() override;
  void color(pellox::paint::colour colour) override;
  void line_style(int style, int width) override;
  void line(int x1, int y1, int x2, int y2) override;
  void rect(int x, int y, int w, int h) override;
  void rectf(int x, int y, int w, int h) override;
  void arc(int x, int y, int w, int h, double a1, double a2) override;
  void pie(int x, int y, int w, int h, double a1, double a2) override;
  void font(int face, int size) override;
  void text(const char* text, int x, int y, int w, int h, int align) override;
};
