/*
 * Implements the sheet's drawing primitives on an OFL_draw_backend. Each primitive brackets its
 * backend calls between begin and end: begin pushes the sheet rectangle as a clip, unless the
 * rectangle is empty or begin_batch already pushed it, and sets the colour; end pops what begin
 * pushed. A batch therefore costs one push and one pop for any number of primitives, and
 * batch_clip_ is the state both paths share. A sheet built without a backend draws into a shared
 * do-nothing backend until use_backend is called. point_dans_segment is a free hit test,
 * independent of any sheet.
 */
#include "paint/OFL_vision_sheet.hpp"

#include <cmath>
#include <numbers>

namespace {

// Where a sheet paints before it is given a backend: nowhere.
class no_backend final : public OFL_draw_backend {
public:
  // Every call is ignored, so a sheet without a backend runs its primitives with no checks;
  // make_current reports failure.
  bool make_current(pellox::paint::window*) override { return false; }
  void push_clip(int, int, int, int) override {}
  void pop_clip() override {}
  void color(pellox::paint::colour) override {}
  void line_style(int, int) override {}
  void line(int, int, int, int) override {}
  void rect(int, int, int, int) override {}
  void rectf(int, int, int, int) override {}
  void arc(int, int, int, int, double, double) override {}
  void pie(int, int, int, int, double, double) override {}
  void font(int, int) override {}
  void text(const char*, int, int, int, int, int) override {}
};

// One instance with static storage serves every default-constructed sheet, so backend_ never
// dangles while no backend is given.
no_backend nowhere;

} // namespace

OFL_vision_sheet::OFL_vision_sheet() : backend_(&nowhere) {}

void OFL_vision_sheet::define(int x, int y, int w, int h, pellox::paint::colour colour) {
  resize(x, y, w, h);
  colour_ = colour;
}

// Stores exclusive right and bottom edges: (10, 20, 100, 50) spans x 10 to 110 and y 20 to 70. A
// zero or negative width or height makes an empty rectangle, which clips() treats as no clip at
// all.
void OFL_vision_sheet::resize(int x, int y, int w, int h) {
  x_min_ = x;
  y_min_ = y;
  x_max_ = x + w;
  y_max_ = y + h;
}

// Does nothing when a batch is already open, so pushes never nest. With an empty rectangle nothing
// is pushed and batch_clip_ stays false, so each primitive also skips its own clip.
void OFL_vision_sheet::begin_batch() {
  if (!batch_clip_ && clips()) {
    backend_->push_clip(x_min_, y_min_, x_max_ - x_min_, y_max_ - y_min_);
    batch_clip_ = true;
  }
}

// Pops only what begin_batch pushed; without such a push it does nothing.
void OFL_vision_sheet::end_batch() {
  if (batch_clip_) {
    backend_->pop_clip();
    batch_clip_ = false;
  }
}

// begin and end test the same condition, so their push and pop balance as long as the rectangle
// and the batch flag do not change between them.
void OFL_vision_sheet::begin(pellox::paint::colour colour) {
  if (clips() && !batch_clip_) {
    backend_->push_clip(x_min_, y_min_, x_max_ - x_min_, y_max_ - y_min_);
  }
  backend_->color(colour);
}

void OFL_vision_sheet::end() {
  if (clips() && !batch_clip_) {
    backend_->pop_clip();
  }
}

void OFL_vision_sheet::ofl_line(int x1, int y1, int x2, int y2, pellox::paint::colour colour) {
  begin(colour);
  backend_->line(x1, y1, x2, y2);
  end();
}

void OFL_vision_sheet::ofl_dash_line(int x1, int y1, int x2, int y2, pellox::paint::colour colour) {
  begin(colour);
  // The style goes back to solid with width 0 afterwards, so later primitives on this backend draw
  // solid; a width set by the caller is reset to 0 as well.
  backend_->line_style(pellox::paint::dash, 0);
  backend_->line(x1, y1, x2, y2);
  backend_->line_style(pellox::paint::solid, 0);
  end();
}

void OFL_vision_sheet::ofl_break_line(int x1, int y1, int x2, int y2,
                                      pellox::paint::colour colour) {
  // Integer division truncates toward zero, as the corners are defined.
  const int rx = (3 * x1 + x2 + 2 * (y1 - y2)) / 4;
  // R lies a quarter of the way along and P three quarters, each pushed sideways by half the
  // segment's length, to opposite sides: (0, 0)-(8, 0) gives R (2, 4) and P (6, -4), drawn as
  // three lines.
  const int ry = (3 * y1 + y2 + 2 * (x2 - x1)) / 4;
  const int px = (x1 + 3 * x2 + 2 * (y2 - y1)) / 4;
  const int py = (y1 + 3 * y2 + 2 * (x1 - x2)) / 4;
  begin(colour);
  backend_->line(x1, y1, rx, ry);
  backend_->line(rx, ry, px, py);
  backend_->line(px, py, x2, y2);
  end();
}

void OFL_vision_sheet::ofl_rect(int x, int y, int w, int h, pellox::paint::colour colour) {
  begin(colour);
  backend_->rect(x, y, w, h);
  end();
}

void OFL_vision_sheet::ofl_circ(int x, int y, int d, pellox::paint::colour colour) {
  begin(colour);
  backend_->arc(x, y, d, d, 0, 360);
  end();
}

void OFL_vision_sheet::ofl_circf(int x, int y, int d, pellox::paint::colour colour) {
  begin(colour);
  backend_->pie(x, y, d, d, 0, 360);
  end();
}

void OFL_vision_sheet::ofl_circbound(int x, int y, int d, pellox::paint::colour colour) {
  begin(colour);
  backend_->pie(x, y, d, d, 0, 360);
  // The outline goes over the disc's edge after the fill, so the given colour shows only inside
  // it.
  backend_->color(pellox::paint::black);
  backend_->arc(x, y, d, d, 0, 360);
  end();
}

void OFL_vision_sheet::ofl_arrowbound(int x1, int y1, int x2, int y2,
                                      pellox::paint::colour colour) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  // (0, 0)-(3, 4): distance 5, so d is 10; t is about 53.13 degrees, so the wedge spans about
  // 106.87 to 146.87 degrees, centred on 180 - t.
  const int d = static_cast<int>(2 * std::sqrt(dx * dx + dy * dy));
  const float t = static_cast<float>(std::atan2(dy, dx) * 180 / std::numbers::pi);
  begin(colour);
  backend_->pie(x2, y2, d, d, 160 - t, 200 - t);
  backend_->color(pellox::paint::black);
  end();
}

void OFL_vision_sheet::ofl_drw_text(int align, int x, int y, int w, int h,
                                    pellox::paint::colour colour, int size, int font,
                                    const char* text) {
  begin(colour);
  backend_->font(font, size);
  backend_->text(text, x, y, w, h, align);
  end();
}

void OFL_vision_sheet::ofl_drw_String(int align, int x, int y, int w, int h,
                                      pellox::paint::colour colour, int font, int size,
                                      const String& text) {
  // The copy lives until the end of this call, past the backend's use of it; size and font are
  // passed in ofl_drw_text's order.
  const std::unique_ptr<char[]> copy = Stoa(text);
  ofl_drw_text(align, x, y, w, h, colour, size, font, copy.get());
}

void OFL_vision_sheet::ofl_drw_arrow_line(int x1, int y1, int x2, int y2, int length, double angle,
                                          pellox::paint::colour colour) {
  // The barb offsets are truncated before they are taken from the tip.
  int b1x, b1y, b2x, b2y;
  // Horizontal shaft: barbs sit length·cos(angle) behind the tip and length·sin(angle) to each
  // side, both truncated. With length 10, angle 0.3 and (0, 0)-(20, 0): along 9, across 2, barbs
  // (11, -2) and (11, 2).
  if (y1 == y2 && x1 != x2) {
    const int along = static_cast<int>(length * std::cos(angle));
    const int across = static_cast<int>(length * std::sin(angle));
    const int sign = x2 > x1 ? 1 : -1;
    b1x = x2 - sign * along;
    b1y = y2 - sign * across;
    b2x = x2 - sign * along;
    b2y = y2 + sign * across;
  } else if (x1 == x2) {
    // Pointing down when y2 > y1; up otherwise, a zero-length line included.
    const int along = static_cast<int>(length * std::cos(angle));
    const int across = static_cast<int>(length * std::sin(angle));
    const int sign = y2 > y1 ? 1 : -1;
    b1x = x2 + sign * across;
    b1y = y2 - sign * along;
    b2x = x2 - sign * across;
    b2y = y2 - sign * along;
  } else {
    // atan gives psi only within a half turn, so the x2 > x1 test decides whether the offsets are
    // taken from or added to the tip to keep the barbs behind it. (0, 0)-(10, 10), length 10,
    // angle 0.3: offsets (4, 8) and (8, 4), barbs (6, 2) and (2, 6).
    const double psi = std::atan(static_cast<double>(y2 - y1) / (x2 - x1));
    const int o1x = static_cast<int>(length * std::cos(psi + angle));
    const int o1y = static_cast<int>(length * std::sin(psi + angle));
    const int o2x = static_cast<int>(length * std::cos(psi - angle));
    const int o2y = static_cast<int>(length * std::sin(psi - angle));
    if (x2 > x1) {
      b1x = x2 - o1x;
      b1y = y2 - o1y;
      b2x = x2 - o2x;
      b2y = y2 - o2y;
    } else {
      b1x = x2 + o1x;
      b1y = y2 + o1y;
      b2x = x2 + o2x;
      b2y = y2 + o2y;
    }
  }
  begin(colour);
  backend_->line(b1x, b1y, x2, y2);
  backend_->line(b2x, b2y, x2, y2);
  backend_->line(x1, y1, x2, y2);
  end();
}

// The slanted case requires the point inside the segment's bounding box, then measures its
// distance from the line as a cross product over the length: (2, 2) against (0, 0)-(4, 3) gives 2
// / 5 = 0.4. The test is strict, so a distance equal to the tolerance misses.
int point_dans_segment(double px, double py, double x1, double y1, double x2, double y2,
                       double tolerance) {
  constexpr double epsilon = 1e-10;
  const auto between = [](double v, double a, double b) {
    return (a <= v && v <= b) || (b <= v && v <= a);
  };
  const bool spans_x = std::abs(x1 - x2) > epsilon;
  const bool spans_y = std::abs(y1 - y2) > epsilon;
  if (spans_x && spans_y) {
    if (!between(px, x1, x2) || !between(py, y1, y2)) {
      return 0;
    }
    const double len = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
    return len > epsilon &&
                   std::abs((px - x1) * (y1 - y2) - (py - y1) * (x1 - x2)) / len < tolerance
               ? 1
               : 0;
  }
  if (spans_x) {
    return between(px, x1, x2) && std::abs(py - y1) < tolerance ? 1 : 0;
  }
  // Vertical segments, and segments whose ends coincide: then py must lie between y1 and y2,
  // exactly y1 when they are equal.
  return between(py, y1, y2) && std::abs(px - x1) < tolerance ? 1 : 0;
}
