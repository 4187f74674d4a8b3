// The drawing primitives of the chart view. Every primitive clips to the sheet
// rectangle, so that states and transitions scrolled or zoomed partly out of
// view never paint over the rest of the window. Coordinates are window pixels:
// the view scales and translates, the primitives do not.
#pragma once

#include "paint/draw_backend.hpp"
#include "util/strings.hpp"

class OFL_vision_sheet {
public:
  // Empty rectangle, colour black, painting nowhere until a backend is given.
  OFL_vision_sheet();
  // Empty rectangle, colour black, painting through the backend (which must
  // outlive its use here).
  explicit OFL_vision_sheet(OFL_draw_backend& backend) : backend_(&backend) {}

  // Where the primitives paint (the backend must outlive its use here).
  void use_backend(OFL_draw_backend& backend) { backend_ = &backend; }
  OFL_draw_backend& backend() const { return *backend_; }

  // Sets the clipping rectangle to (x, y, w, h) and records the colour.
  void define(int x, int y, int w, int h, pellox::paint::colour colour);
  // Sets the clipping rectangle; keeps the colour.
  void resize(int x, int y, int w, int h);

  int x_min() const { return x_min_; }
  int y_min() const { return y_min_; }
  // Right and bottom edges, exclusive.
  int x_max() const { return x_max_; }
  int y_max() const { return y_max_; }
  pellox::paint::colour colour() const { return colour_; }
  // An empty rectangle does not clip: the primitives then draw unclipped.
  bool clips() const { return x_max_ > x_min_ && y_max_ > y_min_; }

  // Between these two the sheet's clip is pushed once for all the primitives
  // drawn, instead of once per primitive: the same pixels at a fraction of the
  // toolkit's clipping work, for a full repaint. Do not resize in between.
  void begin_batch();
  void end_batch();

  void ofl_line(int x1, int y1, int x2, int y2, pellox::paint::colour colour);
  void ofl_dash_line(int x1, int y1, int x2, int y2, pellox::paint::colour colour);
  // Zig-zag: a quarter of the way out to one side, three quarters to the other.
  void ofl_break_line(int x1, int y1, int x2, int y2, pellox::paint::colour colour);
  void ofl_rect(int x, int y, int w, int h, pellox::paint::colour colour);
  // (x, y) is the top-left corner of the bounding square, d its side.
  void ofl_circ(int x, int y, int d, pellox::paint::colour colour);
  void ofl_circf(int x, int y, int d, pellox::paint::colour colour);
  // A disc in the colour with a black outline; leaves the colour black.
  void ofl_circbound(int x, int y, int d, pellox::paint::colour colour);
  // A filled 40-degree wedge of a circle whose bounding square starts at
  // (x2, y2) with a diameter of twice the distance between the points, around
  // the direction from the second point back to the first; leaves the colour
  // black.
  void ofl_arrowbound(int x1, int y1, int x2, int y2, pellox::paint::colour colour);
  // Mind the order: the size before the font here, the font before the size in
  // ofl_drw_String.
  void ofl_drw_text(int align, int x, int y, int w, int h, pellox::paint::colour colour, int size,
                    int font, const char* text);
  void ofl_drw_String(int align, int x, int y, int w, int h, pellox::paint::colour colour, int font,
                      int size, const String& text);
  // A line with an open arrow head at (x2, y2): two barbs of `length` pixels at
  // `angle` radians from the shaft.
  void ofl_drw_arrow_line(int x1, int y1, int x2, int y2, int length, double angle,
                          pellox::paint::colour colour);

private:
  // Pushes the clip (when the rectangle is not empty) and sets the colour.
  void begin(pellox::paint::colour colour);
  void end();

  OFL_draw_backend* backend_;
  int x_min_ = 0;
  int y_min_ = 0;
  int x_max_ = 0;
  int y_max_ = 0;
  pellox::paint::colour colour_ = pellox::paint::black;
  // The clip is pushed by begin_batch.
  bool batch_clip_ = false;
};

// 1 when (px, py) lies on the segment (x1, y1)-(x2, y2), at a distance below the
// tolerance from its line and inside its bounding box (not widened by the
// tolerance); else 0.
int point_dans_segment(double px, double py, double x1, double y1, double x2, double y2,
                       double tolerance);
