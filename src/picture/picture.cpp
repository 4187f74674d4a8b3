/*
 * Turns a chart into a picture file. picture_layout paints the chart once on a measuring backend
 * at the origin, to find the box of everything drawn, then shifts the origin so that box sits
 * inside the margin. paint_picture paints it again through a cairo backend on a surface of that
 * size. write_picture makes the surface for the format, paints and streams SVG, PDF or PNG bytes
 * to the output. export_picture takes the format from the file's extension and writes through
 * write_file_atomically.
 */
#include "picture/picture.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "picture/cairo_backend.hpp"
#include "util/atomic_file.hpp"

namespace pellox::picture {

namespace {

// Collects the box of everything drawn; paints nothing.
class measuring_backend final : public OFL_draw_backend {
public:
  // Empty until the first add, while left_ is still the largest double and right_ the lowest.
  bool empty() const { return left_ > right_; }
  double left() const { return left_; }
  double top() const { return top_; }
  double right() const { return right_; }
  double bottom() const { return bottom_; }

  bool make_current(paint::window*) override { return true; }
  void push_clip(int, int, int, int) override {}
  void pop_clip() override {}
  void color(paint::colour) override {}
  void line_style(int, int) override {}
  // Lines, arcs and pies count the pixel at their far end, e.g. (0,0)-(4,0) gives 0 to 5 by 0 to
  // 1; rect and rectf use the box as given.
  void line(int x1, int y1, int x2, int y2) override {
    add(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
  }
  void rect(int x, int y, int w, int h) override { add(x, y, x + w, y + h); }
  void rectf(int x, int y, int w, int h) override { add(x, y, x + w, y + h); }
  void arc(int x, int y, int w, int h, double, double) override { add(x, y, x + w + 1, y + h + 1); }
  void pie(int x, int y, int w, int h, double, double) override { add(x, y, x + w + 1, y + h + 1); }
  void font(int, int size) override { size_ = size; }
  // Texts are placed exactly as cairo_backend places them, at the last font size set; at size 0, a
  // text adds nothing.
  void text(const char* text, int x, int y, int w, int h, int align) override {
    for (const placed_text& line : place_text(text, x, y, w, h, align, size_)) {
      // A line's logical box: an ascent and a descent around the baseline.
      add(line.x, line.baseline - line.size, line.x + line.width, line.baseline + line.size / 2.0);
    }
  }

private:
  void add(double l, double t, double r, double b) {
    left_ = std::min(left_, l);
    top_ = std::min(top_, t);
    right_ = std::max(right_, r);
    bottom_ = std::max(bottom_, b);
  }
  double left_ = std::numeric_limits<double>::max();
  double top_ = std::numeric_limits<double>::max();
  double right_ = std::numeric_limits<double>::lowest();
  double bottom_ = std::numeric_limits<double>::lowest();
  int size_ = 0;
};

struct surface_free {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct context_free {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using surface_ptr = std::unique_ptr<cairo_surface_t, surface_free>;
using context_ptr = std::unique_ptr<cairo_t, context_free>;

// Cairo's write callback, with the output stream as closure; a failed stream returns a write
// error, which then shows in the surface's status.
cairo_status_t to_stream(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::ostream*>(closure);
  out->write(reinterpret_cast<const char*>(data), length);
  return *out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Escapes &, <, > and the double quote; every other byte passes unchanged.
String xml_escaped(const String& text) {
  String result;
  for (char c : text) {
    switch (c) {
    case '&':
      result += "&amp;";
      break;
    case '<':
      result += "&lt;";
      break;
    case '>':
      result += "&gt;";
      break;
    case '"':
      result += "&quot;";
      break;
    default:
      result += c;
    }
  }
  return result;
}

// Cairo draws an SVG's glyphs as shapes; the same texts go on top as invisible
// text, so that the picture's texts can be selected and searched.
String with_text_layer(const String& svg, const std::vector<placed_text>& texts) {
  // The layer goes just before the last closing tag; without that tag, or without texts, the SVG
  // is returned unchanged.
  const std::size_t end = svg.rfind("</svg>");
  if (end == String::npos || texts.empty()) {
    return svg;
  }
  std::ostringstream layer;
  // A fill opacity of 0 hides the texts, and each textLength stretches a line to the width of the
  // glyphs drawn below it.
  layer << "<g fill-opacity=\"0\" font-family=\"serif\">\n";
  for (const placed_text& t : texts) {
    layer << "<text x=\"" << t.x << "\" y=\"" << t.baseline << "\" font-size=\"" << t.size
          << "\" textLength=\"" << t.width << "\" xml:space=\"preserve\">" << xml_escaped(t.text)
          << "</text>\n";
  }
  layer << "</g>\n";
  return svg.substr(0, end) + layer.str() + svg.substr(end);
}

String status_text(cairo_status_t status) {
  return cairo_status_to_string(status);
}

} // namespace

// The extension after the last dot counts only if that dot follows the last slash, compared
// case-insensitively: "Chart.PNG" gives png, while "a.b/chart" and "chart." give none.
std::optional<picture_format> format_of(const String& file_name) {
  const std::size_t dot = file_name.rfind('.');
  const std::size_t slash = file_name.rfind('/');
  if (dot == String::npos || (slash != String::npos && dot < slash)) {
    return std::nullopt;
  }
  String ext = file_name.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == "svg") {
    return picture_format::svg;
  }
  if (ext == "pdf") {
    return picture_format::pdf;
  }
  if (ext == "png") {
    return picture_format::png;
  }
  return std::nullopt;
}

layout picture_layout(const plx_tpen_fichier& chart, int scale) {
  OFL_vision_sheet vision;
  measuring_backend measure;
  vision.use_backend(measure);
  paint::frame at_origin;
  at_origin.scale = scale;
  // Painted at origin (0, 0) with culling off, so everything drawn is measured.
  paint::chart_painter(chart, vision, at_origin).chart_only();
  layout result;
  result.where.scale = scale;
  result.where.culls = false;
  // An empty chart gives a picture that is only its margins.
  if (measure.empty()) {
    result.width = 2 * margin;
    result.height = 2 * margin;
  } else {
    // Floor and ceil keep the box on whole pixels: left -3.4 and right 120.2 give a width of 125
    // plus two margins, and origin_x of margin + 4, so the leftmost pixel lands at the margin.
    const double left = std::floor(measure.left());
    const double top = std::floor(measure.top());
    result.width = static_cast<int>(std::ceil(measure.right()) - left) + 2 * margin;
    result.height = static_cast<int>(std::ceil(measure.bottom()) - top) + 2 * margin;
    result.where.origin_x = margin - left;
    result.where.origin_y = margin - top;
  }
  // The frame covers the whole picture, which whole_chart fills with its background before
  // painting.
  result.where.width = result.width;
  result.where.height = result.height;
  return result;
}

void paint_picture(const plx_tpen_fichier& chart, const layout& at, OFL_draw_backend& backend) {
  OFL_vision_sheet vision(backend);
  paint::chart_painter(chart, vision, at.where).whole_chart(paint::white);
}

bool write_picture(const plx_tpen_fichier& chart, picture_format format, int scale,
                   std::ostream& out, String* why) {
  const layout at = picture_layout(chart, scale);
  // Cairo's images stop there, and a bitmap that large would take gigabytes.
  constexpr int largest_side = 32767;
  // Only the PNG bitmap has this limit; SVG and PDF surfaces are not checked.
  if (format == picture_format::png && (at.width > largest_side || at.height > largest_side)) {
    if (why != nullptr) {
      *why = "the picture would be " + std::to_string(at.width) + " x " +
             std::to_string(at.height) + " pixels, more than " + std::to_string(largest_side) +
             " on a side: choose a smaller scale";
    }
    return false;
  }
  // The SVG is collected in a string, since its text layer is inserted only after cairo finishes
  // it; PDF and PNG go straight to out.
  std::ostringstream svg;
  surface_ptr surface;
  switch (format) {
  case picture_format::svg:
    surface.reset(cairo_svg_surface_create_for_stream(to_stream, &svg, at.width, at.height));
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    break;
  case picture_format::pdf:
    surface.reset(cairo_pdf_surface_create_for_stream(to_stream, &out, at.width, at.height));
    break;
  case picture_format::png:
    surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, at.width, at.height));
    break;
  }
  std::vector<placed_text> texts;
  {
    context_ptr cr(cairo_create(surface.get()));
    cairo_backend backend(cr.get(), format == picture_format::svg);
    paint_picture(chart, at, backend);
    texts = backend.texts();
    // Drawing errors are read from the context before it is destroyed.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
      if (why != nullptr) {
        *why = "the picture could not be drawn: " + status_text(cairo_status(cr.get()));
      }
      return false;
    }
  }
  cairo_surface_flush(surface.get());
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  if (format == picture_format::png) {
    status = cairo_surface_write_to_png_stream(surface.get(), to_stream, &out);
  } else {
    // Finishing makes the vector surfaces write their remaining output through to_stream, so the
    // status also carries its write errors.
    cairo_surface_finish(surface.get());
    status = cairo_surface_status(surface.get());
  }
  if (status == CAIRO_STATUS_SUCCESS && format == picture_format::svg) {
    // The SVG reaches out only after cairo finished it without error.
    out << with_text_layer(svg.str(), texts);
  }
  // Checking out also catches a failure of the SVG's own write just above.
  if (status != CAIRO_STATUS_SUCCESS || !out) {
    if (why != nullptr) {
      *why = "the picture could not be written: " +
             (status != CAIRO_STATUS_SUCCESS ? status_text(status) : String("write error"));
    }
    return false;
  }
  return true;
}

// The format is checked before anything is written; a reason from write_picture or
// write_file_atomically gets the file name put before it, unless it already names the file.
bool export_picture(const plx_tpen_fichier& chart, const String& file_name, int scale,
                    String* why) {
  const std::optional<picture_format> format = format_of(file_name);
  if (!format) {
    if (why != nullptr) {
      *why = "\"" + file_name + "\" was not written: a picture is a .svg, .pdf or .png file";
    }
    return false;
  }
  String reason;
  const bool written = write_file_atomically(
      file_name,
      [&](std::ostream& out) { return write_picture(chart, *format, scale, out, &reason); },
      &reason);
  if (!written && why != nullptr) {
    *why = reason.find(file_name) != String::npos
               ? reason
               : "\"" + file_name + "\" was not written: " + reason;
  }
  return written;
}

} // namespace pellox::picture
