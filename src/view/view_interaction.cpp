// Mouse editing of the chart view: what lies under the pointer, its highlight,
// and what a press, a drag and a release do in each editing mode. Every change
// of the chart takes a new change stamp, which the editor watches to record its
// undo steps.
#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

#include "model/geometry.hpp"
#include "model/table_entry.hpp"
#include "view/OFL_feuille.hpp"
#include "view/visusynccharts.hpp"

namespace {

using pellox::table_entry;

// Half-width of the band around a transition's line that counts as the line.
constexpr double line_tolerance = 5;
// A label answers the pointer in a fixed box from its corner, whatever its text
// and the scale.
constexpr int label_box_w = 40;
constexpr int label_box_h = 20;
// Below this a state's move is no move at all.
constexpr double no_move = 1e-7;

} // namespace

void visusynccharts::tell(const String& line1, const String& line2, const String& line3) {
  dialogs_.tell(line1 + "\n" + line2 + "\n" + line3);
}

int visusynccharts::correct_initialisation() {
  if (mon_modele() == model_none) {
    tell("", "CREATE, CHANGE MODEL OR LOAD AN AUTOMATON FIRST!", "");
    return 0;
  }
  if (mon_nom_module().empty()) {
    tell("", "NAME THE AUTOMATON MODULE FIRST!", "");
    return 0;
  }
  return 1;
}

// The conversions: integer arithmetic for the snapped one, so that states sit on
// whole chart units (the nearest one at non-negative positions, halves upward).
int visusynccharts::snapped_x(int x) const {
  const int sx = sheet_ ? sheet_->x() : 0;
  return (x + scale_ / 2 - sx + h_slide_) / scale_;
}

int visusynccharts::snapped_y(int y) const {
  const int sy = sheet_ ? sheet_->y() : 0;
  return (y + scale_ / 2 - sy + v_slide_) / scale_;
}

double visusynccharts::free_x(int x) const {
  const int sx = sheet_ ? sheet_->x() : 0;
  return static_cast<double>(x - sx + h_slide_) / scale_;
}

double visusynccharts::free_y(int y) const {
  const int sy = sheet_ ? sheet_->y() : 0;
  return static_cast<double>(y - sy + v_slide_) / scale_;
}

bool visusynccharts::state_under(int state, int x, int y) const {
  const plx_tpen_etat* s = table_entry(ma_table_etats(), state);
  if (s == nullptr) {
    return false;
  }
  // The square around the disc: its corners count.
  const double r = s->mon_diametre() * scale_ / 2;
  const double cx = pixel_x(s->ma_posx());
  const double cy = pixel_y(s->ma_posy());
  return cx - r <= x && x < cx + r && cy - r <= y && y < cy + r;
}

bool visusynccharts::transition_under(int transition, int x, int y) const {
  const plx_tpen_transition* t = table_entry(ma_table_transitions(), transition);
  if (t == nullptr) {
    return false;
  }
  // Pointer motion tests every transition: first the box around the centres and
  // points, widened by the largest circle, the short lines of transitions
  // without points and the tolerance, without building the line.
  {
    const double px = free_x(x);
    const double py = free_y(y);
    double reach = 1 + line_tolerance / scale_;
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    bool any = false;
    const auto add = [&](double cx, double cy) {
      if (!any) {
        left = right = cx;
        top = bottom = cy;
        any = true;
        return;
      }
      left = std::min(left, cx);
      right = std::max(right, cx);
      top = std::min(top, cy);
      bottom = std::max(bottom, cy);
    };
    for (int id : {t->mon_ident_etat_amont(), t->mon_ident_etat_aval()}) {
      if (const plx_tpen_etat* s = table_entry(ma_table_etats(), id)) {
        add(s->ma_posx(), s->ma_posy());
        reach = std::max(reach, s->mon_diametre() / 2 + 1 + line_tolerance / scale_);
      }
    }
    const std::list<double>& flat = t->liste_positions();
    for (auto it = flat.begin(); it != flat.end();) {
      const double bx = *it++;
      if (it == flat.end()) {
        break;
      }
      add(bx, *it++);
    }
    if (!any || px < left - reach || px > right + reach || py < top - reach ||
        py > bottom + reach) {
      return false;
    }
  }
  // The line as it is drawn, its ends on the state circles, without markers.
  const std::vector<pellox::chart_point> line = pellox::transition_polyline(*t, ma_table_etats());
  for (std::size_t k = 1; k < line.size(); ++k) {
    if (point_dans_segment(x, y, pixel_x(line[k - 1].x), pixel_y(line[k - 1].y), pixel_x(line[k].x),
                           pixel_y(line[k].y), line_tolerance) != 0) {
      return true;
    }
  }
  return false;
}

bool visusynccharts::label_under(int transition, int x, int y) const {
  const plx_tpen_transition* t = table_entry(ma_table_transitions(), transition);
  if (t == nullptr) {
    return false;
  }
  const int sx = sheet_ ? sheet_->x() : 0;
  const int sy = sheet_ ? sheet_->y() : 0;
  const int lx = sx + static_cast<int>(t->posx_receptivite() * scale_) - h_slide_;
  const int ly = sy + static_cast<int>(t->posy_receptivite() * scale_) - v_slide_;
  return lx <= x && x <= lx + label_box_w && ly <= y && y <= ly + label_box_h;
}

int visusynccharts::step_xforms_highlight(int state, int x, int y) {
  if (!state_under(state, x, y)) {
    return 0;
  }
  if (begin_paint()) {
    step_xforms_draw(state, highlight);
  }
  return 1;
}

int visusynccharts::trans_xforms_highlight(int transition, int x, int y) {
  if (!transition_under(transition, x, y)) {
    return 0;
  }
  if (begin_paint()) {
    trans_xforms_draw(transition, mon_modele(), highlight);
    transp_xforms_draw(transition, highlight);
  }
  return 1;
}

int visusynccharts::cond_trans_xforms_highlight(int transition, int x, int y) {
  if (!label_under(transition, x, y)) {
    return 0;
  }
  if (begin_paint()) {
    cond_trans_xforms_draw(transition, highlight);
  }
  return 1;
}

void visusynccharts::xforms_unhighlight() {
  switch (begin_paint() ? hover_kind_ : object_none) {
  case object_transition:
    transp_xforms_draw(hover_index_, background_);
    trans_xforms_draw(hover_index_, mon_modele(), ink);
    break;
  case object_label:
    cond_trans_xforms_draw(hover_index_, ink);
    break;
  case object_state:
    step_xforms_draw(hover_index_, state_fill);
    break;
  default:
    break;
  }
  hover_kind_ = object_none;
}

void visusynccharts::motion(int x, int y) {
  pointer_x_ = x;
  pointer_y_ = y;
  if (mon_modele() == model_none) {
    return;
  }
  xforms_unhighlight();
  // Labels, then states, then lines: the last hit wins, so a line beats a state
  // and a state beats a label.
  const int transitions = nbr_transitions();
  const int states = nbr_etats();
  for (int j = 0; j < transitions; ++j) {
    if (cond_trans_xforms_highlight(j, x, y) != 0) {
      hover_kind_ = object_label;
      hover_index_ = j;
    }
  }
  for (int i = 0; i < states; ++i) {
    if (step_xforms_highlight(i, x, y) != 0) {
      hover_kind_ = object_state;
      hover_index_ = i;
    }
  }
  for (int j = 0; j < transitions; ++j) {
    if (trans_xforms_highlight(j, x, y) != 0) {
      hover_kind_ = object_transition;
      hover_index_ = j;
    }
  }
}

void visusynccharts::push(int x, int y) {
  pointer_x_ = x;
  pointer_y_ = y;
  if (correct_initialisation() == 0) {
    // The release that ends this gesture must not act on an older press.
    press_refused_ = true;
    return;
  }
  press_refused_ = false;
  press_x_ = x;
  press_y_ = y;
  switch (mode_) {
  case mode_insert:
    // A label counts as nothing.
    press_kind_ =
        hover_kind_ == object_state || hover_kind_ == object_transition ? hover_kind_ : object_none;
    press_index_ = hover_index_;
    break;
  case mode_edit:
    edit_on_press();
    break;
  case mode_delete:
    if (hover_kind_ == object_state && hover_index_ >= 0 && hover_index_ < nbr_etats()) {
      sup_etat(hover_index_);
    } else if (hover_kind_ == object_transition && hover_index_ >= 0 &&
               hover_index_ < nbr_transitions()) {
      sup_transition(hover_index_);
    } else {
      break;
    }
    hover_kind_ = object_none;
    xforms_redraw(scale_);
    break;
  default:
    // Move mode moves what the last motion found under the pointer.
    break;
  }
}

void visusynccharts::edit_on_press() {
  if (hover_kind_ == object_state && hover_index_ >= 0 && hover_index_ < nbr_etats()) {
    const int state = hover_index_;
    plx_tpen_etat edited = ma_table_etats()[state];
    if (!dialogs_.edit_state || !dialogs_.edit_state(window_, *this, state, edited)) {
      return;
    }
    change_modif_signature();
    // The state keeps the chart's own list of transitions entering and leaving it.
    edited.clear_pre_post_transitions();
    for (int id : ma_table_etats()[state].mes_transitions_post()) {
      edited.add_post_transition(id);
    }
    for (int id : ma_table_etats()[state].mes_transitions_pre()) {
      edited.add_pre_transition(id);
    }
    ma_table_etats()[state] = edited;
    homogenise_boucles_etat(state);
    internal_raj_actions();
    xforms_draw();
  } else if (hover_kind_ == object_transition && hover_index_ >= 0 &&
             hover_index_ < nbr_transitions()) {
    const int transition = hover_index_;
    plx_tpen_transition edited = ma_table_transitions()[transition];
    if (!dialogs_.edit_transition ||
        !dialogs_.edit_transition(window_, *this, transition, edited)) {
      return;
    }
    change_modif_signature();
    ma_table_transitions()[transition] = edited;
    internal_raj_actions();
    xforms_redraw(scale_);
  }
}

void visusynccharts::drag(int x, int y, int, int) {
  pointer_x_ = x;
  pointer_y_ = y;
  if (mon_modele() == model_none) {
    return;
  }
  if (mode_ == mode_insert) {
    // Nothing is unhighlighted: what the gesture passed over stays red until the
    // repaint at release.
    hover_kind_ = object_none;
    for (int i = 0; i < nbr_etats(); ++i) {
      if (step_xforms_highlight(i, x, y) != 0) {
        hover_kind_ = object_state;
        hover_index_ = i;
      }
    }
    for (int j = 0; j < nbr_transitions(); ++j) {
      if (trans_xforms_highlight(j, x, y) != 0) {
        hover_kind_ = object_transition;
        hover_index_ = j;
      }
    }
    return;
  }
  if (mode_ != mode_move) {
    return;
  }
  const int half = scale_ / 2;
  const int model = mon_modele();
  switch (hover_kind_) {
  case object_transition:
    if (hover_index_ >= 0 && hover_index_ < nbr_transitions()) {
      const bool paint = begin_paint();
      if (paint) {
        trans_xforms_undraw(hover_index_, model);
      }
      trans_xforms_move(hover_index_, x - half, y - half);
      if (paint) {
        trans_xforms_draw(hover_index_, model, highlight);
      }
    }
    break;
  case object_label:
    if (hover_index_ >= 0 && hover_index_ < nbr_transitions()) {
      const bool paint = begin_paint();
      if (paint) {
        cond_trans_xforms_undraw(hover_index_);
      }
      cond_trans_xforms_move(hover_index_, x - half, y - half);
      if (paint) {
        cond_trans_xforms_draw(hover_index_, highlight);
      }
    }
    break;
  case object_state:
    if (hover_index_ >= 0 && hover_index_ < nbr_etats()) {
      const bool paint = begin_paint();
      if (paint) {
        step_xforms_undraw(hover_index_);
      }
      step_xforms_move(hover_index_, x, y);
      if (paint) {
        step_xforms_draw(hover_index_, highlight);
      }
    }
    break;
  default:
    break;
  }
}

void visusynccharts::release(int x, int y) {
  pointer_x_ = x;
  pointer_y_ = y;
  if (mon_modele() == model_none) {
    return;
  }
  if (mode_ == mode_move || mode_ == mode_delete) {
    xforms_draw();
  } else if (mode_ == mode_insert && !press_refused_) {
    insert_on_release(x, y);
  }
}

void visusynccharts::insert_on_release(int x, int y) {
  const int model = mon_modele();
  const bool pressed_state =
      press_kind_ == object_state && press_index_ >= 0 && press_index_ < nbr_etats();
  const bool pressed_transition =
      press_kind_ == object_transition && press_index_ >= 0 && press_index_ < nbr_transitions();
  const bool pressed_nothing = press_kind_ == object_none;
  const std::list<double> no_points;

  if (hover_kind_ == object_state && hover_index_ >= 0 && hover_index_ < nbr_etats()) {
    const int b = hover_index_;
    const double bx = ma_table_etats()[b].ma_posx();
    const double by = ma_table_etats()[b].ma_posy();
    if (pressed_state && press_index_ == b) {
      add_fin_transition(plx_tpen_transition(b, b, plx_tpen_transition::kind_strong,
                                             {bx + 1, by + 1, bx + 1, by - 1}, bx + 1, by));
      homogenise_boucles_etat(b);
      xforms_draw();
    } else if (pressed_state) {
      const int a = press_index_;
      const double ax = ma_table_etats()[a].ma_posx();
      const double ay = ma_table_etats()[a].ma_posy();
      add_fin_transition(plx_tpen_transition(a, b, plx_tpen_transition::kind_strong, no_points,
                                             (ax + bx) / 2 + 0.5, (ay + by) / 2 + 0.5));
      xforms_draw();
    } else if (pressed_transition) {
      tell("STAR to TRANSITION", "FORBIDDEN", "");
    } else if (pressed_nothing) {
      const double px = free_x(press_x_);
      const double py = free_y(press_y_);
      add_fin_transition(plx_tpen_transition(-1, b, plx_tpen_transition::kind_strong, {px, py},
                                             (px + bx) / 2 + 0.5, (py + by) / 2 + 0.5));
      xforms_draw();
    }
    return;
  }
  if (hover_kind_ == object_transition && hover_index_ >= 0 && hover_index_ < nbr_transitions()) {
    const int t = hover_index_;
    if (pressed_transition && press_index_ == t) {
      if (begin_paint()) {
        trans_xforms_draw(t, model, background_);
      }
      change_modif_signature();
      // Taken only while the transition has fewer than two points; it shows its
      // new shape when the next motion unhighlights it.
      ma_table_transitions()[t].add_point(free_x(x), free_y(y));
    } else if (pressed_state) {
      tell("TRANSITION to STAR", "FORBIDDEN", "");
    }
    return;
  }
  if (hover_kind_ != object_none) {
    // A label: nothing.
    return;
  }
  if (pressed_nothing) {
    const String name =
        (model == model_synccharts ? "star" : "state") + std::to_string(state_counter_);
    const std::list<int> no_actions;
    add_fin_etat(plx_tpen_etat(plx_tpen_etat::kind_normal, &name, snapped_x(x), snapped_y(y),
                               plx_run_instance(-1, ""), &no_actions, name_generator()));
    ++state_counter_;
    xforms_draw();
  } else if (pressed_state) {
    if (model == model_light_esterel) {
      // The point goes where the button was released, on a scrolled sheet too.
      const int a = press_index_;
      const double ax = ma_table_etats()[a].ma_posx();
      const double ay = ma_table_etats()[a].ma_posy();
      const double px = free_x(x);
      const double py = free_y(y);
      add_fin_transition(plx_tpen_transition(a, -1, plx_tpen_transition::kind_weak, {px, py},
                                             (px + ax) / 2 + 0.5, (py + ay) / 2 + 0.5));
    }
    xforms_draw();
  }
}

void visusynccharts::step_xforms_move(int state, int x, int y) {
  if (state < 0 || state >= nbr_etats()) {
    return;
  }
  plx_tpen_etat& s = ma_table_etats()[state];
  const double dx = snapped_x(x) - s.ma_posx();
  const double dy = snapped_y(y) - s.ma_posy();
  if (std::abs(dx) < no_move && std::abs(dy) < no_move) {
    return;
  }
  change_modif_signature();
  s.change_ma_posx(s.ma_posx() + dx);
  s.change_ma_posy(s.ma_posy() + dy);
  // Loops and initial transitions are drawn from their points: they go along.
  // Other transitions keep their points; only their ends follow the state.
  for (plx_tpen_transition& t : ma_table_transitions()) {
    const bool loop = t.mon_ident_etat_amont() == state && t.mon_ident_etat_aval() == state;
    const bool initial = t.mon_ident_etat_amont() == -1 && t.mon_ident_etat_aval() == state;
    if (loop || initial) {
      t.translation_points(dx, dy);
    }
  }
}

void visusynccharts::trans_xforms_move(int transition, int x, int y) {
  if (transition < 0 || transition >= nbr_transitions()) {
    return;
  }
  change_modif_signature();
  const int sx = sheet_ ? sheet_->x() : 0;
  const int sy = sheet_ ? sheet_->y() : 0;
  const int half = scale_ / 2;
  const double px = static_cast<double>(x + half - sx + h_slide_) / scale_;
  const double py = static_cast<double>(y + half - sy + v_slide_) / scale_;
  plx_tpen_transition& t = ma_table_transitions()[transition];
  int nearest = -1;
  double best = 0;
  int k = 0;
  const std::list<double>& flat = t.liste_positions();
  for (auto it = flat.begin(); it != flat.end(); ++k) {
    const double bx = *it++;
    if (it == flat.end()) {
      break;
    }
    const double by = *it++;
    const double d = std::hypot(bx - px, by - py);
    // On equal distance the earlier point stays the one moved.
    if (nearest < 0 || d < best) {
      nearest = k;
      best = d;
    }
  }
  if (nearest >= 0) {
    t.modif_coords_point(nearest, px, py);
  }
}

void visusynccharts::cond_trans_xforms_move(int transition, int x, int y) {
  if (transition < 0 || transition >= nbr_transitions()) {
    return;
  }
  change_modif_signature();
  ma_table_transitions()[transition].modif_coords_condition(free_x(x), free_y(y));
}
