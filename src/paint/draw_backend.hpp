// Where a chart's pixels go. The clipped primitives (OFL_vision_sheet) call only
// this small interface: the editor paints through the toolkit, pictures through
// cairo, tests and benchmarks record the calls. Nothing here knows a toolkit:
// colours, line styles, fonts and alignments are the project's own, with the
// values of the toolkit's (so its backend passes them on unchanged).
#pragma once

namespace pellox::paint {

// A colour index of the toolkit's colour map (0 to 255), or an RGB colour as
// 0xRRGGBB00.
using colour = unsigned int;
inline constexpr colour black = 56;
inline constexpr colour red = 88;
inline constexpr colour green = 63;
inline constexpr colour yellow = 95;
inline constexpr colour white = 255;
inline constexpr colour background_grey = 49;

struct rgb {
  unsigned char r = 0;
  unsigned char g = 0;
  unsigned char b = 0;
  bool operator==(const rgb&) const = default;
};
// The colour a colour index stands for in the toolkit's default colour map.
rgb rgb_of(colour c);

// Line styles; width 0 is the thinnest line.
inline constexpr int solid = 0;
inline constexpr int dash = 1;

// Font faces.
inline constexpr int times = 8;

// Text alignments in their box: centred both ways, or at the box's left edge
// (centred vertically).
inline constexpr int align_center = 0;
inline constexpr int align_left = 4;

// A window of the toolkit, opaque below the GUI line: only the toolkit's backend
// turns it back into its own window.
struct window;

} // namespace pellox::paint

class OFL_draw_backend {
public:
  virtual ~OFL_draw_backend() = default;

  // Makes the window the target of the following calls when painting happens
  // outside the toolkit's own redraw. False when nothing can be painted now (no
  // window, or a window that is not on the screen): the caller then paints
  // nothing.
  virtual bool make_current(pellox::paint::window* window) = 0;

  virtual void push_clip(int x, int y, int w, int h) = 0;
  virtual void pop_clip() = 0;
  virtual void color(pellox::paint::colour colour) = 0;
  virtual void line_style(int style, int width) = 0;
  virtual void line(int x1, int y1, int x2, int y2) = 0;
  virtual void rect(int x, int y, int w, int h) = 0;
  virtual void rectf(int x, int y, int w, int h) = 0;
  // Angles in degrees, counter-clockwise from 3 o'clock.
  virtual void arc(int x, int y, int w, int h, double a1, double a2) = 0;
  virtual void pie(int x, int y, int w, int h, double a1, double a2) = 0;
  virtual void font(int face, int size) = 0;
  // The text placed inside the box by the alignment, not cut at the box edges.
  virtual void text(const char* text, int x, int y, int w, int h, int align) = 0;
};
