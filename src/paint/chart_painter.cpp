/*
 * Paints a chart's states, their actions, its transitions with markers and labels, and dashed
 * component boxes into a frame through an OFL_vision_sheet. whole_chart fills the frame, then
 * draws everything inside one clip batch; highlights repaints chosen states and transitions in
 * other colours over an existing picture. Erasing works by repainting: label_area and state_area
 * compute a pixel box, and repaint_box runs a second painter framed on that box with culling on.
 * Every lookup goes through table_entry, so a bad identifier draws nothing, and objects whose
 * generous extent misses the frame are skipped.
 */
#include "paint/chart_painter.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/geometry.hpp"
#include "model/table_entry.hpp"

namespace pellox::paint {

namespace {

using point = std::pair<double, double>;

// Truncates toward zero after clamping: 12.7 gives 12 and -3.5 gives -3. NaN gives 0, since
// converting NaN to int is undefined.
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
      // Widths of all lines are summed rather than the widest taken, so a text of several lines is
      // overestimated, which only widens the bound.
      width += (b < 32 || b == 127) ? 2 * size : size;
    }
  }
  const double height = 2.0 * size * lines;
  extent e{x, y, x + w, y + h};
  if (align == align_left) {
    e.right = std::max(e.right, x + width);
  } else {
    e.left = std::min(e.left, x + w / 2 - width / 2);
    e.right = std::max(e.right, x + w / 2 + width / 2);
  }
  e.top = std::min(e.top, y + h / 2 - height / 2);
  e.bottom = std::max(e.bottom, y + h / 2 + height / 2);
  // Centred text of two letters and a newline at size 10 in (0, 0, 40, 10): width 20, two lines,
  // height 40, bound (-10, -15, 50, 25) once the size is added left and right.
  e.left -= size;
  e.right += size;
  return e;
}

// Moves p, a circle's centre, onto the circle of radius r toward q.
point moved_toward(point p, const point& q, double r) {
  frontieres_corrections(q.first, q.second, r, &p.first, &p.second);
  return p;
}

} // namespace

// Font size for the zoom, 0 meaning no text: callers skip every name, label and action then. Scale
// 25 gives 12; scale 10 or below gives 0.
int font_size(int scale) {
  if (scale > 40) {
    return 18;
  }
  if (scale > 30) {
    return 14;
  }
  if (scale > 20) {
    return 12;
  }
  if (scale > 15) {
    return 9;
  }
  if (scale > 10) {
    return 7;
  }
  return 0;
}

// A transition's centre line in scaled units (chart units × scale, no origin),
// with what its ends touch.
struct chart_painter::course {
  // Never empty: transition() returns before building a course from an empty centre line.
  std::vector<point> line;
  const plx_tpen_etat* source = nullptr;
  const plx_tpen_etat* target = nullptr;
  int kind = 0;
  int model = 0;
  colour line_colour = ink;
  // Where the next segment starts.
  point current;
};

chart_painter::chart_painter(const plx_tpen_fichier& chart, OFL_vision_sheet& vision,
                             const frame& where)
    : chart_(chart), vision_(vision), where_(where) {}

// With culling off every box passes. Otherwise the box must overlap the frame widened by 2 pixels:
// in a frame starting at left 0, a box ending at right -2 passes and one ending at -3 does not.
bool chart_painter::visible(double left, double top, double right, double bottom) const {
  if (!where_.culls) {
    return true;
  }
  // A pixel of slack for the outlines drawn on the box edges.
  constexpr double slack = 2;
  return right + slack >= where_.left && left - slack < where_.left + where_.width &&
         bottom + slack >= where_.top && top - slack < where_.top + where_.height;
}

// The background fill goes straight to the backend, covering exactly the frame, which for
// repaint_box is the small box being repainted.
void chart_painter::whole_chart(colour background) {
  OFL_draw_backend& backend = vision_.backend();
  backend.color(background);
  backend.rectf(where_.left, where_.top, where_.width, where_.height);
  vision_.resize(where_.left, where_.top, where_.width, where_.height);
  vision_.begin_batch();
  chart_only();
  vision_.end_batch();
}

// Transitions come after all states so their lines and markers lie over the discs; component boxes
// come last, and only for the three models tested.
void chart_painter::chart_only() {
  for (int i = 0; i < chart_.nbr_etats(); ++i) {
    state(i, state_fill);
    actions(i);
  }
  const int model = chart_.mon_modele();
  for (int j = 0; j < chart_.nbr_transitions(); ++j) {
    transition(j, model, ink);
  }
  if (model == plx_tpen_fichier::model_parallel || model == plx_tpen_fichier::model_light_esterel ||
      model == plx_tpen_fichier::model_synccharts) {
    component_boxes();
  }
}

void chart_painter::component_boxes() {
  for (const component_box& part : pellox::component_boxes(chart_)) {
    const double left = px(part.xmin);
    const double top = py(part.ymin);
    const double right = px(part.xmax);
    const double bottom = py(part.ymax);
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

// Disc of a state in pixels: d is the diameter times the scale, (cx, cy) the centre, f the font
// size; nullopt for a bad identifier.
std::optional<chart_painter::disc> chart_painter::state_disc(int state) const {
  const plx_tpen_etat* s = table_entry(chart_.ma_table_etats(), state);
  if (s == nullptr) {
    return std::nullopt;
  }
  return disc{s, s->mon_diametre() * where_.scale, px(s->ma_posx()), py(s->ma_posy()),
              font_size(where_.scale)};
}

void chart_painter::state(int state, colour fill) {
  const std::optional<disc> c = state_disc(state);
  if (!c) {
    return;
  }
  const auto& [s, d, cx, cy, f] = *c;
  const plx_declaration_progs* run =
      f > 0 ? table_entry(chart_.ma_table_progs_externes(), s->mon_ident_run()) : nullptr;

  // The disc's box, one pixel more right and down, joined with the name above the disc and the
  // module name centred on it. For d 40 at (100, 100) the disc's box starts at (80, 80) and the
  // name's at (80, 50), both 40 wide.
  extent e{cx - d / 2, cy - d / 2, cx + d / 2 + 1, cy + d / 2 + 1};
  if (f > 0) {
    e.add(text_extent(align_center, cx - d / 2, cy - 5 * d / 4, d, d, f, s->mon_nom()));
    if (run != nullptr) {
      e.add(text_extent(align_center, cx - d / 2, cy - d / 2, d, d, f, run->nom_module()));
    }
  }
  if (!visible(e.left, e.top, e.right, e.bottom)) {
    return;
  }

  vision_.ofl_circbound(trunc_px(cx - d / 2), trunc_px(cy - d / 2), trunc_px(d), fill);
  // Final states get an inner ring inset by d/8 with diameter 3d/4: 30 pixels at (85, 85) in the
  // example above.
  if (s->mon_type() == plx_tpen_etat::kind_final) {
    vision_.ofl_circ(trunc_px(cx - d / 2 + d / 8), trunc_px(cy - d / 2 + d / 8),
                     trunc_px(d - d / 4), ink);
  }
  if (f > 0) {
    vision_.ofl_drw_String(align_center, trunc_px(cx - d / 2), trunc_px(cy - 5 * d / 4),
                           trunc_px(d), trunc_px(d), ink, text_font, f, s->mon_nom());
    if (run != nullptr) {
      vision_.ofl_drw_String(align_center, trunc_px(cx - d / 2), trunc_px(cy - d / 2), trunc_px(d),
                             trunc_px(d), ink, text_font, f, run->nom_module());
    }
  }
}

void chart_painter::state_erased(int state, colour background) {
  const std::optional<disc> c = state_disc(state);
  if (!c) {
    return;
  }
  const auto& [s, d, cx, cy, f] = *c;
  // The erasing disc keeps the drawn disc's top-left corner and is d/16 larger, so it grows right
  // and down only, as this extent does; the module name is not erased here.
  extent e{cx - d / 2, cy - d / 2, cx + d / 2 + d / 16 + 1, cy + d / 2 + d / 16 + 1};
  if (f > 0) {
    e.add(text_extent(align_center, cx - d / 2, cy - 5 * d / 4, d, d, f, s->mon_nom()));
  }
  if (!visible(e.left, e.top, e.right, e.bottom)) {
    return;
  }
  vision_.ofl_circf(trunc_px(cx - d / 2), trunc_px(cy - d / 2), trunc_px(d + d / 16), background);
  if (f > 0) {
    vision_.ofl_drw_String(align_center, trunc_px(cx - d / 2), trunc_px(cy - 5 * d / 4),
                           trunc_px(d), trunc_px(d), background, text_font, f, s->mon_nom());
  }
}

void chart_painter::actions(int state) {
  const plx_tpen_etat* s = table_entry(chart_.ma_table_etats(), state);
  const int f = font_size(where_.scale);
  if (s == nullptr || f <= 0) {
    return;
  }
  const int scale = where_.scale;
  // Actions start 0.75 diameter right of the centre, rows half a chart unit apart (10 pixels at
  // scale 20), each box 2.5 scales wide in integer pixels: 62 at scale 25.
  const double x = px(s->ma_posx() + 0.75 * s->mon_diametre());
  const int w = 2 * scale + scale / 2;
  int k = 0;
  for (int id : s->mes_actions()) {
    const String* name = table_entry(chart_.ma_table_actions(), id);
    // k counts every identifier, bad ones included, so a bad action leaves an empty row rather
    // than moving the rest up.
    const double y = py(s->ma_posy() + 0.5 * k) - scale / 2;
    ++k;
    if (name == nullptr) {
      continue;
    }
    const extent e = text_extent(align_left, x, y, w, scale, f, *name);
    if (visible(e.left, e.top, e.right, e.bottom)) {
      vision_.ofl_drw_String(align_left, trunc_px(x), trunc_px(y), w, scale, ink, text_font, f,
                             *name);
    }
  }
}

// The margin is the larger end radius plus 0.8·s for the markers beyond a circle, s/3 for the
// arrow barbs and 2 pixels: 81 pixels at scale 30 with diameters 2 and 3.
bool chart_painter::course_visible(const course& c) const {
  // Cheap extent: the centres, the points and the largest marker.
  const double s = where_.scale;
  const double ox = px(0);
  const double oy = py(0);
  const point& first = c.line.front();
  extent e{first.first + ox, first.second + oy, first.first + ox, first.second + oy};
  for (const point& p : c.line) {
    e.add({p.first + ox, p.second + oy, p.first + ox, p.second + oy});
  }
  double reach = 0;
  for (const plx_tpen_etat* state : {c.source, c.target}) {
    if (state != nullptr) {
      reach = std::max(reach, state->mon_diametre() * s / 2);
    }
  }
  reach += 0.8 * s + s / 3 + 2;
  return visible(e.left - reach, e.top - reach, e.right + reach, e.bottom + reach);
}

// The first segment of a transition with a source leaves the source circle,
// with the kind's marker in its own colour.
void chart_painter::leave_source(course& c, const point& next) {
  const double s = where_.scale;
  const auto x = [this](double scaled) { return trunc_px(scaled + px(0)); };
  const auto y = [this](double scaled) { return trunc_px(scaled + py(0)); };
  const point centre = c.current;
  const double ds = c.source->mon_diametre();
  const point on_circle = moved_toward(centre, next, ds * s / 2);
  const point beyond = moved_toward(centre, next, (ds + 0.8) * s / 2);
  if (c.kind == plx_tpen_transition::kind_strong && c.model == plx_tpen_fichier::model_synccharts) {
    // (ds + 0.4)·s/2 puts the dot's centre 0.2·s past the circle; its 0.4·s diameter spans from
    // the circle to beyond, where the line then starts.
    const point dot = moved_toward(centre, next, (ds + 0.4) * s / 2);
    vision_.ofl_circbound(x(dot.first - 0.2 * s), y(dot.second - 0.2 * s), trunc_px(0.4 * s),
                          strong_dot);
    c.current = beyond;
  } else if (c.kind == plx_tpen_transition::kind_normal_termination) {
    vision_.ofl_arrowbound(x(on_circle.first - 0.4 * s), y(on_circle.second - 0.4 * s),
                           x(beyond.first - 0.4 * s), y(beyond.second - 0.4 * s),
                           termination_wedge);
    c.current = beyond;
  } else if (c.kind == plx_tpen_transition::kind_weak &&
             c.model == plx_tpen_fichier::model_light_esterel) {
    vision_.ofl_break_line(x(on_circle.first), y(on_circle.second), x(beyond.first),
                           y(beyond.second), ink);
    c.current = beyond;
  } else {
    c.current = on_circle;
  }
}

// The last segment ends on the target's circle: an arrow, or a suspension's dot.
void chart_painter::enter_target(const course& c, const point& current, const point& next) {
  const double s = where_.scale;
  const auto x = [this](double scaled) { return trunc_px(scaled + px(0)); };
  const auto y = [this](double scaled) { return trunc_px(scaled + py(0)); };
  const double dt = c.target->mon_diametre();
  if (c.kind == plx_tpen_transition::kind_suspend) {
    // The suspension's line stops 0.8 pixel outside the target circle, unscaled, and its dot of
    // radius 0.2·s is centred 0.4 pixel outside it.
    const point end = moved_toward(next, current, dt * s / 2 + 0.8);
    vision_.ofl_line(x(current.first), y(current.second), x(end.first), y(end.second),
                     c.line_colour);
    const point dot = moved_toward(next, current, dt * s / 2 + 0.4);
    vision_.ofl_circbound(x(dot.first - 0.2 * s), y(dot.second - 0.2 * s), trunc_px(0.4 * s),
                          suspend_dot);
  } else {
    const point end = moved_toward(next, current, dt * s / 2);
    // The tip lands on the circle; barbs are scale/3 pixels in integer division (10 at scale 30)
    // at 0.3 radians from the shaft.
    vision_.ofl_drw_arrow_line(x(current.first), y(current.second), x(end.first), y(end.second),
                               where_.scale / 3, 0.3, c.line_colour);
  }
}

void chart_painter::transition(int transition, int model, colour line_colour) {
  const plx_tpen_transition* t = table_entry(chart_.ma_table_transitions(), transition);
  if (t == nullptr) {
    return;
  }
  const transition_course centre = transition_centre_line(*t, chart_.ma_table_etats());
  if (centre.points.empty()) {
    // Neither end nor point: not even the label.
    return;
  }
  const double s = where_.scale;
  course c;
  c.source = centre.source;
  c.target = centre.target;
  c.kind = t->mon_type_trans();
  c.model = model;
  c.line_colour = line_colour;
  for (const chart_point& p : centre.points) {
    c.line.emplace_back(p.x * s, p.y * s);
  }
  // The two lines that would have no length get the short ones the FIG drawing
  // has: an initial transition without points comes from one unit left of its
  // target's circle, a final one without points leaves its source's circle one
  // unit to the right.
  if (t->nbr_points() == 0) {
    // The stub is (half diameter + 1) times the scale: 40 pixels for a diameter of 2 at scale 20.
    if (c.source == nullptr && c.target != nullptr) {
      c.line.front().first -= (c.target->mon_diametre() / 2 + 1) * s;
    } else if (c.source != nullptr && c.target == nullptr) {
      c.line.emplace_back(c.line.front().first + (c.source->mon_diametre() / 2 + 1) * s,
                          c.line.front().second);
    }
  }
  if (course_visible(c)) {
    c.current = c.line.front();
    // Segment k runs from current to line[k]. On the first, leave_source must run before drawing,
    // since it moves current off the source's centre; the last one, when there is a target, is
    // drawn by enter_target instead.
    for (std::size_t k = 1; k < c.line.size(); ++k) {
      const point& next = c.line[k];
      if (k == 1 && c.source != nullptr) {
        leave_source(c, next);
      }
      if (k + 1 < c.line.size() || c.target == nullptr) {
        vision_.ofl_line(trunc_px(c.current.first + px(0)), trunc_px(c.current.second + py(0)),
                         trunc_px(next.first + px(0)), trunc_px(next.second + py(0)), line_colour);
        c.current = next;
      } else {
        enter_target(c, c.current, next);
      }
    }
  }
  // The label is tried even when the line was culled, since label culls its own box, which lies
  // elsewhere.
  label(transition, line_colour);
}

void chart_painter::label(int transition, colour text_colour) {
  const plx_tpen_transition* t = table_entry(chart_.ma_table_transitions(), transition);
  const int f = font_size(where_.scale);
  // Only the raw end identifiers are tested here: a transition with both negative gets no label,
  // though label_area still repaints its box.
  if (t == nullptr || f <= 0 || (t->mon_ident_etat_amont() < 0 && t->mon_ident_etat_aval() < 0)) {
    return;
  }
  const int scale = where_.scale;
  const double x = px(t->posx_receptivite());
  const double y = py(t->posy_receptivite());
  const String text = transition_label(*t, chart_.ma_table_actions());
  // The label's box is 10 scales wide and one scale high, left-aligned at posx_receptivite,
  // posy_receptivite.
  const extent e = text_extent(align_left, x, y, 10.0 * scale, scale, f, text);
  if (!visible(e.left, e.top, e.right, e.bottom)) {
    return;
  }
  vision_.ofl_drw_String(align_left, trunc_px(x), trunc_px(y), 10 * scale, scale, text_colour,
                         text_font, f, text);
}

// Repaints the box label would draw into, so the old text disappears and what lay beneath is
// painted again; no end state is required.
void chart_painter::label_area(int transition, colour background) {
  const plx_tpen_transition* t = table_entry(chart_.ma_table_transitions(), transition);
  const int f = font_size(where_.scale);
  if (t == nullptr || f <= 0) {
    return;
  }
  const int scale = where_.scale;
  const double x = px(t->posx_receptivite());
  const double y = py(t->posy_receptivite());
  const extent e = text_extent(align_left, x, y, 10.0 * scale, scale, f,
                               transition_label(*t, chart_.ma_table_actions()));
  repaint_box(e.left, e.top, e.right, e.bottom, background);
}

void chart_painter::state_area(int state, colour background) {
  const std::optional<disc> c = state_disc(state);
  if (!c) {
    return;
  }
  const auto& [s, d, cx, cy, f] = *c;
  // Same box as state_erased's disc, with the module name's box added as in state.
  extent e{cx - d / 2, cy - d / 2, cx + d / 2 + d / 16 + 1, cy + d / 2 + d / 16 + 1};
  if (f > 0) {
    e.add(text_extent(align_center, cx - d / 2, cy - 5 * d / 4, d, d, f, s->mon_nom()));
    if (const plx_declaration_progs* run =
            table_entry(chart_.ma_table_progs_externes(), s->mon_ident_run())) {
      e.add(text_extent(align_center, cx - d / 2, cy - d / 2, d, d, f, run->nom_module()));
    }
  }
  repaint_box(e.left, e.top, e.right, e.bottom, background);
}

// Must not run between begin_batch and end_batch: the nested whole_chart would find the batch
// open, reuse its clip and then pop it.
void chart_painter::repaint_box(double box_left, double box_top, double box_right,
                                double box_bottom, colour background) {
  // The box, a pixel wider for rounding, within the frame.
  const int left = std::max(where_.left, trunc_px(box_left) - 1);
  const int top = std::max(where_.top, trunc_px(box_top) - 1);
  const int right = std::min(where_.left + where_.width, trunc_px(box_right) + 2);
  const int bottom = std::min(where_.top + where_.height, trunc_px(box_bottom) + 2);
  // (10.6, 20.2)-(50.9, 40.1) in a frame at (0, 0) of 100 by 100 becomes 9, 19, 43 by 23; a box
  // wholly outside the frame repaints nothing.
  if (right <= left || bottom <= top) {
    return;
  }
  frame box = where_;
  box.culls = true;
  box.left = left;
  box.top = top;
  box.width = right - left;
  box.height = bottom - top;
  // A painter framed on the box with culling on fills it with the background and repaints only the
  // objects that reach into it.
  chart_painter(chart_, vision_, box).whole_chart(background);
  // The primitives clip to the whole frame again.
  vision_.resize(where_.left, where_.top, where_.width, where_.height);
}

void chart_painter::points(int transition, colour marker) {
  const plx_tpen_transition* t = table_entry(chart_.ma_table_transitions(), transition);
  if (t == nullptr) {
    return;
  }
  for (const chart_point& p : bend_points(*t)) {
    // A 5 by 5 square whose centre pixel is the bend point.
    const double x = px(p.x) - 2;
    const double y = py(p.y) - 2;
    if (visible(x, y, x + 5, y + 5)) {
      vision_.ofl_rect(trunc_px(x), trunc_px(y), 5, 5, marker);
    }
  }
}

void chart_painter::highlights(const highlight& marks) {
  OFL_draw_backend& backend = vision_.backend();
  // States repaint in the order terminated, active, failing, so a state in several lists ends in
  // the last list's colour.
  vision_.resize(where_.left, where_.top, where_.width, where_.height);
  vision_.begin_batch();
  for (const int s : marks.terminated_states) {
    state(s, terminated_fill);
  }
  for (const int s : marks.active_states) {
    state(s, active_fill);
  }
  for (const int s : marks.failing_states) {
    state(s, failing_fill);
  }
  const int model = chart_.mon_modele();
  backend.line_style(solid, highlight_width);
  for (const int t : marks.fired_transitions) {
    transition(t, model, fired_ink);
  }
  for (const int t : marks.failing_transitions) {
    transition(t, model, failing_ink);
  }
  backend.line_style(solid, 0);
  const int f = font_size(where_.scale);
  if (f > 0) {
    for (const auto& [id, text] : marks.child_configurations) {
      const plx_tpen_etat* s = table_entry(chart_.ma_table_etats(), id);
      if (s == nullptr) {
        continue;
      }
      // Under the state's disc, where its own texts never are.
      const double d = s->mon_diametre() * where_.scale;
      // The text box is 2d wide centred on the state, one scale high, starting half a diameter
      // below the centre.
      const double x = px(s->ma_posx()) - d;
      const double y = py(s->ma_posy()) + d / 2;
      const extent e = text_extent(align_center, x, y, 2 * d, where_.scale, f, text);
      if (visible(e.left, e.top, e.right, e.bottom)) {
        vision_.ofl_drw_String(align_center, trunc_px(x), trunc_px(y), trunc_px(2 * d),
                               where_.scale, fired_ink, text_font, f, text);
      }
    }
  }
  if (!marks.corner.empty()) {
    // The corner's legend keeps one size at every zoom: it is read, not drawn.
    constexpr int size = 12;
    constexpr int line_height = 16;
    int width = 0;
    for (const String& line : marks.corner) {
      // Width is estimated at 7 pixels per character: two lines, the longer of 10 characters, give
      // width 70 and a box of 82 by 38 placed 4 pixels inside the frame's corner.
      width = std::max(width, static_cast<int>(line.size()) * 7);
    }
    const int left = where_.left + 4;
    const int top = where_.top + 4;
    const int height = line_height * static_cast<int>(marks.corner.size()) + 6;
    backend.color(corner_fill);
    backend.rectf(left, top, width + 12, height);
    vision_.ofl_rect(left, top, width + 12, height, ink);
    for (std::size_t k = 0; k < marks.corner.size(); ++k) {
      vision_.ofl_drw_String(align_left, left + 6, top + 3 + line_height * static_cast<int>(k),
                             width, line_height, ink, text_font, size, marks.corner[k]);
    }
  }
  vision_.end_batch();
}

} // namespace pellox::paint
