// A drawing backend over a cairo context: the chart painted on a picture's
// surface (SVG, PDF or an image), with pango for the texts so that they measure
// as the screen's fonts do. Line ends at whole pixels are drawn through pixel
// centres, as the toolkit draws them.
#pragma once

#include <cairo.h>

#include <vector>

#include "paint/draw_backend.hpp"
#include "util/strings.hpp"

namespace pellox::picture {

// A text as drawn: one line of it, its left end on the baseline, and the font
// size in pixels.
struct placed_text {
  String text;
  double x = 0;
  double baseline = 0;
  double width = 0;
  int size = 0;
};

// Every line of a text drawn in the box (x, y, w, h) with the alignment at the
// font size, placed as the backend places it.
std::vector<placed_text> place_text(const String& text, int x, int y, int w, int h, int align,
                                    int size);

// The text as UTF-8: a text that is not valid UTF-8 is read as Latin-1, and
// control bytes other than the line break are left out.
String displayable(const String& text);

class cairo_backend final : public OFL_draw_backend {
public:
  // Paints on the context, which must outlive the backend; keeps the text
  // lines drawn when asked.
  explicit cairo_backend(cairo_t* context, bool keep_texts = false)
      : cr_(context), keep_texts_(keep_texts) {}

  // Every text line drawn so far, when kept.
  const std::vector<placed_text>& texts() const { return texts_; }

  // There is no window: painting always may go on.
  bool make_current(paint::window*) override { return true; }
  void push_clip(int x, int y, int w, int h) override;
  void pop_clip() override;
  void color(paint::colour colour) override { colour_ = colour; }
  void line_style(int style, int width) override;
  void line(int x1, int y1, int x2, int y2) override;
  void rect(int x, int y, int w, int h) override;
  void rectf(int x, int y, int w, int h) override;
  void arc(int x, int y, int w, int h, double a1, double a2) override;
  void pie(int x, int y, int w, int h, double a1, double a2) override;
  void font(int face, int size) override;
  void text(const char* text, int x, int y, int w, int h, int align) override;

private:
  void use_colour();
  void stroke();
  // The elliptic arc of the box from a1 to a2 (degrees, counter-clockwise).
  void arc_path(int x, int y, int w, int h, double a1, double a2);

  cairo_t* cr_;
  bool keep_texts_;
  paint::colour colour_ = paint::black;
  int style_ = paint::solid;
  int width_ = 0;
  int size_ = 12;
  std::vector<placed_text> texts_;
};

} // namespace pellox::picture
