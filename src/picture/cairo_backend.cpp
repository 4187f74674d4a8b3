/*
 * Implements the cairo drawing backend and the text placement it shares with measuring. Every text
 * goes through one pango context with unhinted metrics; layout_of builds the layout and
 * layout_corner places it in its box, both for drawing in text() and for place_text(), so that
 * lines measured and lines drawn agree. Colour, line style and font size are only stored by their
 * setters and read when a shape is stroked or filled. Clips nest through cairo's save and restore,
 * so each push_clip needs one pop_clip.
 */
#include "picture/cairo_backend.hpp"

#include <pango/pangocairo.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace pellox::picture {

namespace {

// One pango context for measuring and drawing alike, with metrics that are not
// hinted, so that a text takes the same room on every surface.
PangoContext* shared_context() {
  // Made once on first use and never freed, so every layout of the program shares it.
  static PangoContext* const context = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, glyph advances do not snap to the pixel grid, so a text's width does not
    // change with the surface.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(c, options);
    cairo_font_options_destroy(options);
    return c;
  }();
  return context;
}

struct layout_free {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using layout_ptr = std::unique_ptr<PangoLayout, layout_free>;

// The face the toolkit asks fontconfig for its Times ("serif"), at the size in
// pixels: the screen's glyphs.
layout_ptr layout_of(const String& text, int size, int align) {
  // The layout's reference is released by layout_free when the pointer goes out of scope.
  layout_ptr layout(pango_layout_new(shared_context()));
  PangoFontDescription* font = pango_font_description_from_string("serif");
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);
  pango_layout_set_alignment(layout.get(),
                             align == paint::align_left ? PANGO_ALIGN_LEFT : PANGO_ALIGN_CENTER);
  // Pango is only given the displayable form, so invalid UTF-8 and control bytes never reach it.
  const String shown = displayable(text);
  pango_layout_set_text(layout.get(), shown.c_str(), static_cast<int>(shown.size()));
  return layout;
}

// Where the layout's top-left corner goes for the box and alignment: centred
// vertically, and horizontally unless aligned left.
void layout_corner(PangoLayout* layout, int x, int y, int w, int h, int align, double* left,
                   double* top) {
  int width = 0;
  int height = 0;
  pango_layout_get_size(layout, &width, &height);
  // Pango sizes are in pango units, PANGO_SCALE of them per pixel.
  const double lw = static_cast<double>(width) / PANGO_SCALE;
  const double lh = static_cast<double>(height) / PANGO_SCALE;
  *left = align == paint::align_left ? x : x + (w - lw) / 2;
  *top = y + (h - lh) / 2;
}

bool valid_utf8(const String& text) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) != 0;
}

} // namespace

String displayable(const String& text) {
  // Validity is judged once for the whole text: valid UTF-8 keeps its multibyte sequences,
  // otherwise each byte from 128 is read as Latin-1 and written as two bytes, e.g. 0xE9 becomes
  // 0xC3 0xA9.
  const bool utf8 = valid_utf8(text);
  String result;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // In both cases, bytes below 32 other than the line break, and 127, are dropped.
    if ((b < 32 && c != '\n') || b == 127) {
      continue;
    }
    if (utf8 || b < 128) {
      result += c;
    } else {
      result += static_cast<char>(0xc0 | (b >> 6));
      result += static_cast<char>(0x80 | (b & 0x3f));
    }
  }
  return result;
}

std::vector<placed_text> place_text(const String& text, int x, int y, int w, int h, int align,
                                    int size) {
  std::vector<placed_text> result;
  // A size of 0 or less places nothing, as text() then draws nothing.
  if (size <= 0) {
    return result;
  }
  const layout_ptr layout = layout_of(text, size, align);
  double left = 0;
  double top = 0;
  layout_corner(layout.get(), x, y, w, h, align, &left, &top);
  // Line offsets index the layout's own, displayable text, not the caller's text.
  const char* all = pango_layout_get_text(layout.get());
  PangoLayoutIter* it = pango_layout_get_iter(layout.get());
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    placed_text placed;
    // Each line's byte range is cut from that text; empty lines, such as between two line breaks,
    // are not returned.
    placed.text.assign(all + line->start_index, static_cast<std::size_t>(line->length));
    placed.x = left + static_cast<double>(logical.x) / PANGO_SCALE;
    // The iterator's baseline counts from the layout's top, so the layout's corner is added to
    // place it in pixels.
    placed.baseline = top + static_cast<double>(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
    placed.width = static_cast<double>(logical.width) / PANGO_SCALE;
    placed.size = size;
    if (!placed.text.empty()) {
      result.push_back(placed);
    }
  } while (pango_layout_iter_next_line(it) != 0);
  pango_layout_iter_free(it);
  return result;
}

void cairo_backend::push_clip(int x, int y, int w, int h) {
  cairo_save(cr_);
  // Negative sizes are clamped to 0, giving an empty clip rather than a flipped one; the save here
  // is undone by pop_clip's restore.
  cairo_rectangle(cr_, x, y, std::max(w, 0), std::max(h, 0));
  cairo_clip(cr_);
}

void cairo_backend::pop_clip() {
  cairo_restore(cr_);
}

void cairo_backend::line_style(int style, int width) {
  style_ = style;
  width_ = width;
}

void cairo_backend::use_colour() {
  const paint::rgb c = paint::rgb_of(colour_);
  cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void cairo_backend::stroke() {
  use_colour();
  // Width 0, the thinnest line, strokes 1 pixel wide; dashes are 3 widths on and 3 off, e.g. width
  // 2 gives 6 and 6.
  const double width = width_ > 0 ? width_ : 1;
  cairo_set_line_width(cr_, width);
  if (style_ == paint::dash) {
    const double dashes[] = {3 * width, 3 * width};
    cairo_set_dash(cr_, dashes, 2, 0);
  } else {
    cairo_set_dash(cr_, nullptr, 0, 0);
  }
  cairo_stroke(cr_);
}

void cairo_backend::line(int x1, int y1, int x2, int y2) {
  // The half-pixel offset puts the line through pixel centres, and square caps reach half a width
  // past each end: (0,0)-(4,0) at width 1 then covers exactly the five pixels 0 to 4.
  cairo_move_to(cr_, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr_, x2 + 0.5, y2 + 0.5);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
  stroke();
}

void cairo_backend::rect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) {
    return;
  }
  // Stroked through the centres of the border pixels, so rect(0, 0, 4, 3) at width 1 covers
  // columns 0 to 3 and rows 0 to 2, the box's own pixels.
  cairo_rectangle(cr_, x + 0.5, y + 0.5, w - 1, h - 1);
  stroke();
}

void cairo_backend::rectf(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) {
    return;
  }
  // A fill needs no offset: it covers exactly the w × h pixels of the box.
  cairo_rectangle(cr_, x, y, w, h);
  use_colour();
  cairo_fill(cr_);
}

void cairo_backend::arc_path(int x, int y, int w, int h, double a1, double a2) {
  // Counter-clockwise on the screen is toward negative angles for cairo, whose
  // y axis points down.
  constexpr double radians = std::numbers::pi / 180;
  cairo_save(cr_);
  // The unit circle is scaled to the box's ellipse inside a saved state; after the restore, the
  // path keeps its shape, but the line width set in stroke is not scaled with it.
  cairo_translate(cr_, x + w / 2.0, y + h / 2.0);
  cairo_scale(cr_, w / 2.0, h / 2.0);
  // E.g. a1 = 0 and a2 = 90 run from 0 to -π/2 with cairo_arc_negative, from 3 o'clock up to 12.
  cairo_arc_negative(cr_, 0, 0, 1, -a1 * radians, -a2 * radians);
  cairo_restore(cr_);
}

void cairo_backend::arc(int x, int y, int w, int h, double a1, double a2) {
  if (w <= 0 || h <= 0) {
    return;
  }
  // A new sub-path keeps any current point from being joined to the arc's start by a line.
  cairo_new_sub_path(cr_);
  arc_path(x, y, w, h, a1, a2);
  stroke();
}

void cairo_backend::pie(int x, int y, int w, int h, double a1, double a2) {
  if (w <= 0 || h <= 0) {
    return;
  }
  // A partial pie starts at the centre so that closing the path makes a wedge; a full turn or more
  // fills the bare ellipse.
  if (a2 - a1 < 360) {
    cairo_move_to(cr_, x + w / 2.0, y + h / 2.0);
  } else {
    cairo_new_sub_path(cr_);
  }
  arc_path(x, y, w, h, a1, a2);
  cairo_close_path(cr_);
  use_colour();
  cairo_fill(cr_);
}

void cairo_backend::font(int /*face*/, int size) {
  // Every chart text is in the one face.
  size_ = size;
}

void cairo_backend::text(const char* text, int x, int y, int w, int h, int align) {
  // Matches place_text: at size 0 or less no text is drawn, and none is kept.
  if (size_ <= 0) {
    return;
  }
  const layout_ptr layout = layout_of(text, size_, align);
  double left = 0;
  double top = 0;
  layout_corner(layout.get(), x, y, w, h, align, &left, &top);
  use_colour();
  cairo_move_to(cr_, left, top);
  pango_cairo_show_layout(cr_, layout.get());
  // Showing the layout leaves a current point; clearing the path keeps the next shape from
  // starting there.
  cairo_new_path(cr_);
  // Kept lines are placed again with the same font size, box and alignment, so they match the
  // glyphs just drawn; write_picture lays them over the SVG.
  if (keep_texts_) {
    for (placed_text& placed : place_text(text, x, y, w, h, align, size_)) {
      texts_.push_back(std::move(placed));
    }
  }
}

} // namespace pellox::picture
