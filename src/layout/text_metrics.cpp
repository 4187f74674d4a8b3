/*
 * Measures, in chart units, where the chart's texts land, by laying each one out in pixels through
 * the picture backend and scaling the result back. picture_metrics::text_area does the measuring.
 * label_area and state_areas build the boxes the painter draws a transition's label, or a state's
 * circle, name, module name and actions, into, and ask the metrics about each one. Missing table
 * entries give no area.
 */
#include "layout/text_metrics.hpp"

#include <algorithm>
#include <cmath>

#include "model/geometry.hpp"
#include "model/table_entry.hpp"
#include "paint/chart_painter.hpp"
#include "picture/cairo_backend.hpp"

namespace pellox::layout {

std::optional<area> picture_metrics::text_area(const String& text, double x, double y, double w,
                                               double h, bool align_left) const {
  // A font size of zero or below, or an empty text, draws nothing, so no area is returned.
  const int size = paint::font_size(scale_);
  if (size <= 0 || text.empty()) {
    return std::nullopt;
  }
  // Placed at the pixel origin, then moved: the text's box does not depend on
  // where it starts.
  const int pw = static_cast<int>(std::lround(w * scale_));
  const int ph = static_cast<int>(std::lround(h * scale_));
  const std::vector<picture::placed_text> lines = picture::place_text(
      text, 0, 0, pw, ph, align_left ? paint::align_left : paint::align_center, size);
  if (lines.empty()) {
    return std::nullopt;
  }
  // Starts from inverted extremes so the first line sets every side; since lines is not empty, the
  // result satisfies left <= right.
  area a{1e300, 1e300, -1e300, -1e300};
  for (const picture::placed_text& line : lines) {
    // An ascent and a descent around the baseline, as the pictures' bounds count.
    a.left = std::min(a.left, line.x);
    a.right = std::max(a.right, line.x + line.width);
    a.top = std::min(a.top, line.baseline - line.size);
    a.bottom = std::max(a.bottom, line.baseline + line.size / 2.0);
  }
  const double s = scale_;
  // Pixels are turned back into chart units and shifted by the requested corner. For example, at
  // scale 25 a line spanning pixels 0 to 50 covers x to x + 2.
  return area{x + a.left / s, y + a.top / s, x + a.right / s, y + a.bottom / s};
}

std::optional<area> label_area(const plx_tpen_fichier& chart, int transition,
                               const text_metrics& metrics) {
  const plx_tpen_transition* t = table_entry(chart.ma_table_transitions(), transition);
  // A transition with neither an upstream nor a downstream state is not drawn, so it has no label.
  if (t == nullptr || (t->mon_ident_etat_amont() < 0 && t->mon_ident_etat_aval() < 0)) {
    return std::nullopt;
  }
  // The painter's box: ten units wide, one high, its corner at the label position.
  return metrics.text_area(transition_label(*t, chart.ma_table_actions()), t->posx_receptivite(),
                           t->posy_receptivite(), 10, 1, true);
}

std::vector<area> state_areas(const plx_tpen_fichier& chart, int state,
                              const text_metrics& metrics) {
  std::vector<area> areas;
  const plx_tpen_etat* s = table_entry(chart.ma_table_etats(), state);
  if (s == nullptr) {
    return areas;
  }
  const double x = s->ma_posx();
  const double y = s->ma_posy();
  const double d = s->mon_diametre();
  areas.push_back({x - d / 2, y - d / 2, x + d / 2, y + d / 2});
  // The name's box is one diameter square, and its top sits 5d/4 above the centre, so it ends d/4
  // above the circle.
  if (auto name = metrics.text_area(s->mon_nom(), x - d / 2, y - 5 * d / 4, d, d, false)) {
    areas.push_back(*name);
  }
  if (const plx_declaration_progs* run =
          table_entry(chart.ma_table_progs_externes(), s->mon_ident_run())) {
    if (auto module = metrics.text_area(run->nom_module(), x - d / 2, y - d / 2, d, d, false)) {
      areas.push_back(*module);
    }
  }
  int k = 0;
  for (int id : s->mes_actions()) {
    const String* text = table_entry(chart.ma_table_actions(), id);
    // Rows are half a unit apart, the first starting half a unit above the centre. k advances even
    // for a missing action, so later rows keep their places; the third action (k=2) sits at y +
    // 0.5.
    const double row = y + 0.5 * k - 0.5;
    ++k;
    if (text == nullptr) {
      continue;
    }
    // The action's box starts a quarter diameter right of the circle's edge, 0.75d from the
    // centre.
    if (auto action = metrics.text_area(*text, x + 0.75 * d, row, 2.5, 1, true)) {
      areas.push_back(*action);
    }
  }
  return areas;
}

} // namespace pellox::layout
