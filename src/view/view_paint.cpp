// Painting of the chart view: the whole chart and each of its parts, through
// the clipped primitives. Objects whose extent lies wholly outside the sheet are
// skipped before any geometry is computed for them, so a large chart costs only
// what is on screen.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/geometry.hpp"
#include "model/table_entry.hpp"
#include "view/OFL_feuille.hpp"
#include "view/visusynccharts.hpp"

namespace {

using point = std::pair<double, double>;
using pellox::table_entry;

int trunc_px(double v) {
  // Far-away objects are culled before they get here; the clamp only keeps a
  // wild coordinate of a partly visible one from overflowing.
  constexpr double limit = 1e9;
  if (std::isnan(v)) {
    return 0;
  }
  return static_cast<int>(std::clamp(v, -limit, limit));
}

// A box (left, top, right, bottom) in pixels.
struct extent {
  double left;
  double top;
  double right;
  double bottom;
  void add(const extent& other) {
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
  }
};

// Where a text drawn in the box (x, y, w, h) with the alignment can reach: the
// toolkit does not cut a text at its box. A glyph of Times is narrower than its
// size and a control byte shows as two glyphs, so this bound is never short.
extent text_extent(int align, double x, double y, double w, double h, int size,
                   const String& text) {
  double width = 0;
  int lines = 1;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\n') {
      ++lines;
    } else {
      width += (b < 32 || b == 127) ? 2 * size : size;
    }
  }
  const double height = 2.0 * size * lines;
  extent e{x, y, x + w, y + h};
  if (align == FL_ALIGN_LEFT) {
    e.right = std::max(e.right, x + width);
  } else {
    e.left = std::min(e.left, x + w / 2 - width / 2);
    e.right = std::max(e.right, x + w / 2 + width / 2);
  }
  e.top = std::min(e.top, y + h / 2 - height / 2);
  e.bottom = std::max(e.bottom, y + h / 2 + height / 2);
  e.left -= size;
  e.right += size;
  return e;
}

std::vector<point> points_of(const plx_tpen_transition& t) {
  std::vector<point> result;
  const std::list<double>& flat = t.liste_positions();
  for (auto it = flat.begin(); it != flat.end();) {
    const double x = *it++;
    if (it == flat.end()) {
      break;
    }
    result.emplace_back(x, *it++);
  }
  return result;
}

// Moves p, a circle's centre, onto the circle of radius r toward q.
point moved_toward(point p, const point& q, double r) {
  frontieres_corrections(q.first, q.second, r, &p.first, &p.second);
  return p;
}

} // namespace

double visusynccharts::pixel_x(double chart_x) const {
  const int sx = sheet_ ? sheet_->x() : 0;
  return sx - h_slide_ + chart_x * scale_;
}

double visusynccharts::pixel_y(double chart_y) const {
  const int sy = sheet_ ? sheet_->y() : 0;
  return sy - v_slide_ + chart_y * scale_;
}

bool visusynccharts::visible(double left, double top, double right, double bottom) const {
  if (!sheet_) {
    return false;
  }
  // A pixel of slack for the outlines the toolkit draws on the box edges.
  constexpr double slack = 2;
  return right + slack >= sheet_->x() && left - slack < sheet_->x() + sheet_->w() &&
         bottom + slack >= sheet_->y() && top - slack < sheet_->y() + sheet_->h();
}

bool visusynccharts::begin_paint() {
  if (!sheet_) {
    return false;
  }
  if (sheet_->in_toolkit_draw()) {
    return true;
  }
  return vision_.backend().make_current(window_);
}

void visusynccharts::xforms_redraw(int scale) {
  scale_ = scale;
  xforms_draw();
}

void visusynccharts::xforms_draw() {
  if (!begin_paint()) {
    return;
  }
  const int sx = sheet_->x();
  const int sy = sheet_->y();
  const int sw = sheet_->w();
  const int sh = sheet_->h();
  OFL_draw_backend& backend = vision_.backend();
  backend.color(background_);
  backend.rectf(sx, sy, sw, sh);
  vision_.resize(sx, sy, sw, sh);
  vision_.begin_batch();
  for (int i = 0; i < nbr_etats(); ++i) {
    step_xforms_draw(i, state_fill);
    actions_xforms_draw(i, state_fill);
  }
  const int model = mon_modele();
  for (int j = 0; j < nbr_transitions(); ++j) {
    trans_xforms_draw(j, model, ink);
  }
  if (model == model_parallel || model == model_light_esterel || model == model_synccharts) {
    draw_component_boxes();
  }
  vision_.end_batch();
}

void visusynccharts::draw_component_boxes() {
  for (const pellox::component_box& part : pellox::component_boxes(*this)) {
    const double left = pixel_x(part.xmin);
    const double top = pixel_y(part.ymin);
    const double right = pixel_x(part.xmax);
    const double bottom = pixel_y(part.ymax);
    // Each side alone: a box around the whole sheet has none of them on it.
    const point corners[5] = {
        {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    for (int k = 0; k < 4; ++k) {
      const point& a = corners[k];
      const point& b = corners[k + 1];
      if (visible(std::min(a.first, b.first), std::min(a.second, b.second),
                  std::max(a.first, b.first), std::max(a.second, b.second))) {
        vision_.ofl_dash_line(trunc_px(a.first), trunc_px(a.second), trunc_px(b.first),
                              trunc_px(b.second), ink);
      }
    }
  }
}

void visusynccharts::step_xforms_draw(int state, Fl_Color colour) {
  const plx_tpen_etat* s = table_entry(ma_table_etats(), state);
  if (s == nullptr || !sheet_) {
    return;
  }
  const double d = s->mon_diametre() * scale_;
  const double cx = pixel_x(s->ma_posx());
  const double cy = pixel_y(s->ma_posy());
  const int f = scale2font_size(scale_);
  const plx_declaration_progs* run =
      f > 0 ? table_entry(ma_table_progs_externes(), s->mon_ident_run()) : nullptr;

  extent e{cx - d / 2, cy - d / 2, cx + d / 2 + 1, cy + d / 2 + 1};
  if (f > 0) {
    e.add(text_extent(FL_ALIGN_CENTER, cx - d / 2, cy - 5 * d / 4, d, d, f, s->mon_nom()));
    if (run != nullptr) {
      e.add(text_extent(FL_ALIGN_CENTER, cx - d / 2, cy - d / 2, d, d, f, run->nom_module()));
    }
  }
  if (!visible(e.left, e.top, e.right, e.bottom)) {
    return;
  }

  vision_.ofl_circbound(trunc_px(cx - d / 2), trunc_px(cy - d / 2), trunc_px(d), colour);
  if (s->mon_type() == plx_tpen_etat::kind_final) {
    vision_.ofl_circ(trunc_px(cx - d / 2 + d / 8), trunc_px(cy - d / 2 + d / 8),
                     trunc_px(d - d / 4), ink);
  }
  if (f > 0) {
    vision_.ofl_drw_String(FL_ALIGN_CENTER, trunc_px(cx - d / 2), trunc_px(cy - 5 * d / 4),
                           trunc_px(d), trunc_px(d), ink, text_font, f, s->mon_nom());
    if (run != nullptr) {
      vision_.ofl_drw_String(FL_ALIGN_CENTER, trunc_px(cx - d / 2), trunc_px(cy - d / 2),
                             trunc_px(d), trunc_px(d), ink, text_font, f, run->nom_module());
    }
  }
}

void visusynccharts::step_xforms_undraw(int state) {
  const plx_tpen_etat* s = table_entry(ma_table_etats(), state);
  if (s == nullptr || !sheet_) {
    return;
  }
  const double d = s->mon_diametre() * scale_;
  const double cx = pixel_x(s->ma_posx());
  const double cy = pixel_y(s->ma_posy());
  const int f = scale2font_size(scale_);
  extent e{cx - d / 2, cy - d / 2, cx + d / 2 + d / 16 + 1, cy + d / 2 + d / 16 + 1};
  if (f > 0) {
    e.add(text_extent(FL_ALIGN_CENTER, cx - d / 2, cy - 5 * d / 4, d, d, f, s->mon_nom()));
  }
  if (!visible(e.left, e.top, e.right, e.bottom)) {
    return;
  }
  // One sixteenth wider, from the same corner, so that the outline goes too.
  vision_.ofl_circf(trunc_px(cx - d / 2), trunc_px(cy - d / 2), trunc_px(d + d / 16), background_);
  if (f > 0) {
    vision_.ofl_drw_String(FL_ALIGN_CENTER, trunc_px(cx - d / 2), trunc_px(cy - 5 * d / 4),
                           trunc_px(d), trunc_px(d), background_, text_font, f, s->mon_nom());
  }
}

void visusynccharts::actions_xforms_draw(int state, Fl_Color) {
  const plx_tpen_etat* s = table_entry(ma_table_etats(), state);
  const int f = scale2font_size(scale_);
  if (s == nullptr || !sheet_ || f <= 0) {
    return;
  }
  const double x = pixel_x(s->ma_posx() + 0.75 * s->mon_diametre());
  const int w = 2 * scale_ + scale_ / 2;
  int k = 0;
  for (int id : s->mes_actions()) {
    const String* name = table_entry(ma_table_actions(), id);
    const double y = pixel_y(s->ma_posy() + 0.5 * k) - scale_ / 2;
    ++k;
    if (name == nullptr) {
      continue;
    }
    const extent e = text_extent(FL_ALIGN_LEFT, x, y, w, scale_, f, *name);
    if (visible(e.left, e.top, e.right, e.bottom)) {
      vision_.ofl_drw_String(FL_ALIGN_LEFT, trunc_px(x), trunc_px(y), w, scale_, ink, text_font, f,
                             *name);
    }
  }
}

void visusynccharts::trans_xforms_draw(int transition, int model, Fl_Color colour) {
  const plx_tpen_transition* t = table_entry(ma_table_transitions(), transition);
  if (t == nullptr || !sheet_) {
    return;
  }
  const pellox::transition_course course = pellox::transition_centre_line(*t, ma_table_etats());
  if (course.points.empty()) {
    // Neither end nor point: not even the label.
    return;
  }
  const plx_tpen_etat* source = course.source;
  const plx_tpen_etat* target = course.target;
  const double s = scale_;
  // The line in scaled units (chart units × scale, no sheet offset). The two
  // lines that would have no length get the short ones the FIG drawing has: an
  // initial transition without points comes from one unit left of its target's
  // circle, a final one without points leaves its source's circle one unit to
  // the right.
  std::vector<point> line;
  for (const pellox::chart_point& p : course.points) {
    line.emplace_back(p.x * s, p.y * s);
  }
  if (t->nbr_points() == 0) {
    if (source == nullptr && target != nullptr) {
      line.front().first -= (target->mon_diametre() / 2 + 1) * s;
    } else if (source != nullptr && target == nullptr) {
      line.emplace_back(line.front().first + (source->mon_diametre() / 2 + 1) * s,
                        line.front().second);
    }
  }

  // Cheap extent first: the centres, the points and the largest marker.
  {
    const double ox = pixel_x(0);
    const double oy = pixel_y(0);
    extent e{line.front().first + ox, line.front().second + oy, line.front().first + ox,
             line.front().second + oy};
    for (const point& p : line) {
      e.add({p.first + ox, p.second + oy, p.first + ox, p.second + oy});
    }
    double reach = 0;
    for (const plx_tpen_etat* state : {source, target}) {
      if (state != nullptr) {
        reach = std::max(reach, state->mon_diametre() * s / 2);
      }
    }
    reach += 0.8 * s + s / 3 + 2;
    if (!visible(e.left - reach, e.top - reach, e.right + reach, e.bottom + reach)) {
      cond_trans_xforms_draw(transition, colour);
      return;
    }
  }

  const auto px = [this](double scaled_x) { return trunc_px(scaled_x + pixel_x(0)); };
  const auto py = [this](double scaled_y) { return trunc_px(scaled_y + pixel_y(0)); };
  const int kind = t->mon_type_trans();
  point current = line.front();

  // The first segment of a transition with a source leaves the source circle,
  // with the kind's marker in its own colour.
  const auto leave_source = [&](const point& next) {
    const point centre = current;
    const double ds = source->mon_diametre();
    const point on_circle = moved_toward(centre, next, ds * s / 2);
    const point beyond = moved_toward(centre, next, (ds + 0.8) * s / 2);
    if (kind == plx_tpen_transition::kind_strong && model == model_synccharts) {
      const point dot = moved_toward(centre, next, (ds + 0.4) * s / 2);
      vision_.ofl_circbound(px(dot.first - 0.2 * s), py(dot.second - 0.2 * s), trunc_px(0.4 * s),
                            strong_dot);
      current = beyond;
    } else if (kind == plx_tpen_transition::kind_normal_termination) {
      vision_.ofl_arrowbound(px(on_circle.first - 0.4 * s), py(on_circle.second - 0.4 * s),
                             px(beyond.first - 0.4 * s), py(beyond.second - 0.4 * s),
                             termination_wedge);
      current = beyond;
    } else if (kind == plx_tpen_transition::kind_weak && model == model_light_esterel) {
      vision_.ofl_break_line(px(on_circle.first), py(on_circle.second), px(beyond.first),
                             py(beyond.second), ink);
      current = beyond;
    } else {
      current = on_circle;
    }
  };

  for (std::size_t k = 1; k < line.size(); ++k) {
    const point& next = line[k];
    if (k == 1 && source != nullptr) {
      leave_source(next);
    }
    if (k + 1 < line.size() || target == nullptr) {
      vision_.ofl_line(px(current.first), py(current.second), px(next.first), py(next.second),
                       colour);
      current = next;
      continue;
    }
    // The last segment ends on the target's circle.
    const double dt = target->mon_diametre();
    if (kind == plx_tpen_transition::kind_suspend) {
      const point end = moved_toward(next, current, dt * s / 2 + 0.8);
      vision_.ofl_line(px(current.first), py(current.second), px(end.first), py(end.second),
                       colour);
      const point dot = moved_toward(next, current, dt * s / 2 + 0.4);
      vision_.ofl_circbound(px(dot.first - 0.2 * s), py(dot.second - 0.2 * s), trunc_px(0.4 * s),
                            suspend_dot);
    } else {
      const point end = moved_toward(next, current, dt * s / 2);
      vision_.ofl_drw_arrow_line(px(current.first), py(current.second), px(end.first),
                                 py(end.second), scale_ / 3, 0.3, colour);
    }
  }
  cond_trans_xforms_draw(transition, colour);
}

void visusynccharts::trans_xforms_undraw(int transition, int model) {
  transp_xforms_draw(transition, background_);
  trans_xforms_draw(transition, model, background_);
}

String visusynccharts::label_text(int transition) const {
  const plx_tpen_transition* t = table_entry(ma_table_transitions(), transition);
  return t != nullptr ? pellox::transition_label(*t, ma_table_actions()) : String();
}

void visusynccharts::cond_trans_xforms_draw(int transition, Fl_Color colour) {
  const plx_tpen_transition* t = table_entry(ma_table_transitions(), transition);
  const int f = scale2font_size(scale_);
  if (t == nullptr || !sheet_ || f <= 0 ||
      (t->mon_ident_etat_amont() < 0 && t->mon_ident_etat_aval() < 0)) {
    return;
  }
  const double x = pixel_x(t->posx_receptivite());
  const double y = pixel_y(t->posy_receptivite());
  const String text = label_text(transition);
  const extent e = text_extent(FL_ALIGN_LEFT, x, y, 10.0 * scale_, scale_, f, text);
  if (!visible(e.left, e.top, e.right, e.bottom)) {
    return;
  }
  vision_.ofl_drw_String(FL_ALIGN_LEFT, trunc_px(x), trunc_px(y), 10 * scale_, scale_, colour,
                         text_font, f, text);
}

void visusynccharts::cond_trans_xforms_undraw(int transition) {
  cond_trans_xforms_draw(transition, background_);
}

void visusynccharts::transp_xforms_draw(int transition, Fl_Color colour) {
  const plx_tpen_transition* t = table_entry(ma_table_transitions(), transition);
  if (t == nullptr || !sheet_) {
    return;
  }
  for (const point& p : points_of(*t)) {
    const double x = pixel_x(p.first) - 2;
    const double y = pixel_y(p.second) - 2;
    if (visible(x, y, x + 5, y + 5)) {
      vision_.ofl_rect(trunc_px(x), trunc_px(y), 5, 5, colour);
    }
  }
}
