// Painting of the chart view: the chart painter over the sheet, with the sheet's
// scroll offsets; objects wholly outside the sheet are skipped.
#include "model/geometry.hpp"
#include "model/table_entry.hpp"
#include "view/OFL_feuille.hpp"
#include "view/fltk_backend.hpp"
#include "view/visusynccharts.hpp"

// Where chart x lands on the window: the sheet's left edge, minus the horizontal scroll, plus x
// times the scale. For example, with the sheet at 10, h_slide 40 and scale 30, chart x 2 gives 10
// − 40 + 60 = 30.
double visusynccharts::pixel_x(double chart_x) const {
  const int sx = sheet_ ? sheet_->x() : 0;
  return sx - h_slide_ + chart_x * scale_;
}

double visusynccharts::pixel_y(double chart_y) const {
  const int sy = sheet_ ? sheet_->y() : 0;
  return sy - v_slide_ + chart_y * scale_;
}

// Dereferences sheet_ unconditionally, so every caller checks for a sheet first, directly or
// through begin_paint. Each call builds a fresh frame from the current scale and offsets. The
// origin is where chart (0,0) falls, and the cull box is the sheet's rectangle.
pellox::paint::chart_painter visusynccharts::painter() {
  pellox::paint::frame where;
  where.origin_x = pixel_x(0);
  where.origin_y = pixel_y(0);
  where.scale = scale_;
  where.culls = true;
  where.left = sheet_->x();
  where.top = sheet_->y();
  where.width = sheet_->w();
  where.height = sheet_->h();
  return {*this, vision_, where};
}

bool visusynccharts::begin_paint() {
  if (!sheet_) {
    return false;
  }
  // While the toolkit is already drawing the sheet, the drawing target is set, so make_current is
  // skipped. Otherwise its result decides whether anything is painted.
  if (sheet_->in_toolkit_draw()) {
    return true;
  }
  return vision_.backend().make_current(OFL_fltk_backend::window_of(window_));
}

void visusynccharts::xforms_redraw(int scale) {
  scale_ = scale;
  xforms_draw();
}

// The order matters: the whole chart over the background first, then the selection over it, then
// any simulation highlight on top of both.
void visusynccharts::xforms_draw() {
  if (begin_paint()) {
    painter().whole_chart(background_);
    paint_selection();
    if (highlight_) {
      painter().highlights(*highlight_);
    }
  }
}

void visusynccharts::step_xforms_draw(int state, Fl_Color colour) {
  if (sheet_) {
    painter().state(state, colour);
  }
}

void visusynccharts::step_xforms_undraw(int state) {
  if (sheet_) {
    painter().state_erased(state, background_);
  }
}

void visusynccharts::actions_xforms_draw(int state, Fl_Color) {
  if (sheet_) {
    painter().actions(state);
  }
}

void visusynccharts::trans_xforms_draw(int transition, int model, Fl_Color colour) {
  if (sheet_) {
    painter().transition(transition, model, colour);
  }
}

// Erases by repainting the points, then the line, in the background colour.
void visusynccharts::trans_xforms_undraw(int transition, int model) {
  transp_xforms_draw(transition, background_);
  trans_xforms_draw(transition, model, background_);
}

String visusynccharts::label_text(int transition) const {
  const plx_tpen_transition* t = pellox::table_entry(ma_table_transitions(), transition);
  // An empty text when no entry is found for that transition number.
  return t != nullptr ? pellox::transition_label(*t, ma_table_actions()) : String();
}

void visusynccharts::cond_trans_xforms_draw(int transition, Fl_Color colour) {
  if (sheet_) {
    painter().label(transition, colour);
  }
}

void visusynccharts::cond_trans_xforms_undraw(int transition) {
  // Erasing is drawing the label again in the background colour.
  cond_trans_xforms_draw(transition, background_);
}

void visusynccharts::transp_xforms_draw(int transition, Fl_Color colour) {
  if (sheet_) {
    painter().points(transition, colour);
  }
}
