#include "view/fltk_backend.hpp"

#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

OFL_fltk_backend& OFL_fltk_backend::shared() {
  static OFL_fltk_backend backend;
  return backend;
}

// The same values as the toolkit's, so that colours and styles pass unchanged.
static_assert(pellox::paint::black == FL_BLACK && pellox::paint::white == FL_WHITE &&
              pellox::paint::red == FL_RED && pellox::paint::green == FL_GREEN &&
              pellox::paint::yellow == FL_YELLOW &&
              pellox::paint::background_grey == FL_BACKGROUND_COLOR);
static_assert(pellox::paint::solid == FL_SOLID && pellox::paint::dash == FL_DASH);
static_assert(pellox::paint::times == FL_TIMES);
static_assert(pellox::paint::align_center == FL_ALIGN_CENTER &&
              pellox::paint::align_left == FL_ALIGN_LEFT);

// The window is handed down the floors under an opaque name and comes back as it went.
pellox::paint::window* OFL_fltk_backend::window_of(Fl_Window* window) {
  return reinterpret_cast<pellox::paint::window*>(window);
}

Fl_Window* OFL_fltk_backend::toolkit_window(pellox::paint::window* window) {
  return reinterpret_cast<Fl_Window*>(window);
}

bool OFL_fltk_backend::make_current(pellox::paint::window* target) {
  Fl_Window* window = toolkit_window(target);
  // Drawing into a window that has no X window yet would dereference the
  // toolkit's missing graphics context.
  if (window == nullptr || !window->shown()) {
    return false;
  }
  window->make_current();
  return true;
}

void OFL_fltk_backend::push_clip(int x, int y, int w, int h) {
  fl_push_clip(x, y, w, h);
}
void OFL_fltk_backend::pop_clip() {
  fl_pop_clip();
}
void OFL_fltk_backend::color(pellox::paint::colour colour) {
  fl_color(colour);
}
void OFL_fltk_backend::line_style(int style, int width) {
  fl_line_style(style, width, nullptr);
}
void OFL_fltk_backend::line(int x1, int y1, int x2, int y2) {
  fl_line(x1, y1, x2, y2);
}
void OFL_fltk_backend::rect(int x, int y, int w, int h) {
  fl_rect(x, y, w, h);
}
void OFL_fltk_backend::rectf(int x, int y, int w, int h) {
  fl_rectf(x, y, w, h);
}
void OFL_fltk_backend::arc(int x, int y, int w, int h, double a1, double a2) {
  fl_arc(x, y, w, h, a1, a2);
}
void OFL_fltk_backend::pie(int x, int y, int w, int h, double a1, double a2) {
  fl_pie(x, y, w, h, a1, a2);
}
void OFL_fltk_backend::font(int face, int size) {
  fl_font(face, size);
}
void OFL_fltk_backend::text(const char* text, int x, int y, int w, int h, int align) {
  // Texts are drawn as typed: a name such as "@circle" is not a symbol.
  fl_draw(text, x, y, w, h, static_cast<Fl_Align>(align), nullptr, 0);
}
