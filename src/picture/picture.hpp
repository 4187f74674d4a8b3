// Pictures of a chart as the editor draws it: SVG, PDF or PNG, holding the whole
// chart (not a visible part of a sheet) on a white background, with no
// highlight, grid or scroll offset. Texts stay text in SVG and PDF. Used by batch
// mode and the editor alike; needs no display.
#pragma once

#include <optional>
#include <ostream>

#include "model/plx_tpen_fichier.hpp"
#include "paint/chart_painter.hpp"
#include "util/strings.hpp"

namespace pellox::picture {

enum class picture_format { svg, pdf, png };

// Pixels per chart unit unless asked otherwise, as in the editor; SVG and PDF
// take as many points (SVG pixels) per unit.
inline constexpr int default_scale = 30;
// Room left around everything drawn, in pixels.
inline constexpr int margin = 10;

// The format a file name asks for by its extension (".svg", ".pdf", ".png", in
// any case); none for any other name.
std::optional<picture_format> format_of(const String& file_name);

// The picture's size in pixels and where the chart's origin lands in it: the
// bounds of everything drawn (circles, arrow heads, kind markers, labels, texts
// measured in the texts' font, component boxes) plus the margin. A chart with no
// state gives a small empty picture.
struct layout {
  int width = 0;
  int height = 0;
  paint::frame where;
};
layout picture_layout(const plx_tpen_fichier& chart, int scale);

// The whole chart painted at the layout: the background, then the chart.
void paint_picture(const plx_tpen_fichier& chart, const layout& at, OFL_draw_backend& backend);

// Writes the picture to the stream; false with a one-line reason when the
// picture could not be made.
bool write_picture(const plx_tpen_fichier& chart, picture_format format, int scale,
                   std::ostream& out, String* why = nullptr);

// What the editor and batch mode call: the picture of the chart written to the
// file (atomically: a failure leaves any old file untouched) in the format its
// extension names. False with a message naming the file when nothing was
// written, an unknown extension included.
bool export_picture(const plx_tpen_fichier& chart, const String& file_name,
                    int scale = default_scale, String* why = nullptr);

} // namespace pellox::picture
