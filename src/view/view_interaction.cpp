// Mouse editing of the chart view: what lies under the pointer, its highlight,
// and what a press, a drag and a release do in each editing mode. Every change
// of the chart takes a new change stamp, which the editor watches to record its
// undo steps.
#include <algorithm>
#include <cmath>
#include <list>
#include <utility>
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

// The box, in chart units, around a transition's state centres and bend points,
// widened by `reach` on every side; false when it has nothing to hold.
struct chart_box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool any = false;
  void take(double x, double y) {
    if (!any) {
      left = right = x;
      top = bottom = y;
      any = true;
      return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  // Written as "not outside" so that a position that is not a number is kept.
  bool holds(double x, double y, double reach) const {
    return any && !(x < left - reach || x > right + reach || y < top - reach || y > bottom + reach);
  }
};

// Whether (x, y), in chart units, lies near enough to the transition for its line
// to be worth testing: within the box around its centres and points, widened by
// the largest circle, the short lines of transitions without points and the
// tolerance (`slack`, in chart units).
bool maybe_near(const plx_tpen_transition& t, const std::vector<plx_tpen_etat>& states, double x,
                double y, double slack) {
  chart_box box;
  double reach = 1 + slack;
  for (int id : {t.mon_ident_etat_amont(), t.mon_ident_etat_aval()}) {
    if (const plx_tpen_etat* s = table_entry(states, id)) {
      box.take(s->ma_posx(), s->ma_posy());
      reach = std::max(reach, s->mon_diametre() / 2 + 1 + slack);
    }
  }
  for (const pellox::chart_point& p : pellox::bend_points(t)) {
    box.take(p.x, p.y);
  }
  return box.holds(x, y, reach);
}

// An object's change in place while it is dragged: its old picture wiped, the
// change, its new picture; the painting only when the window can be painted.
template <class Undraw, class Change, class Draw>
void change_in_place(bool paint, Undraw undraw, Change change, Draw draw) {
  if (paint) {
    undraw();
  }
  change();
  if (paint) {
    draw();
  }
}

// The transitions a gesture of insert mode creates: all strong but the final
// transition of a Light Esterel chart, each with its label half a unit beyond
// the middle of its ends.
plx_tpen_transition loop_on(int b, const plx_tpen_etat& s) {
  const double bx = s.ma_posx();
  const double by = s.ma_posy();
  return plx_tpen_transition(b, b, plx_tpen_transition::kind_strong,
                             {bx + 1, by + 1, bx + 1, by - 1}, bx + 1, by);
}

plx_tpen_transition linking(int a, const plx_tpen_etat& from, int b, const plx_tpen_etat& to) {
  return plx_tpen_transition(a, b, plx_tpen_transition::kind_strong, std::list<double>{},
                             (from.ma_posx() + to.ma_posx()) / 2 + 0.5,
                             (from.ma_posy() + to.ma_posy()) / 2 + 0.5);
}

plx_tpen_transition initial_from(double px, double py, int b, const plx_tpen_etat& to) {
  return plx_tpen_transition(-1, b, plx_tpen_transition::kind_strong, {px, py},
                             (px + to.ma_posx()) / 2 + 0.5, (py + to.ma_posy()) / 2 + 0.5);
}

plx_tpen_transition final_to(int a, const plx_tpen_etat& from, double px, double py) {
  return plx_tpen_transition(a, -1, plx_tpen_transition::kind_weak, {px, py},
                             (px + from.ma_posx()) / 2 + 0.5, (py + from.ma_posy()) / 2 + 0.5);
}

// Whether a state dialog changed nothing of the state that the chart keeps.
bool same_state(const plx_tpen_etat& a, const plx_tpen_etat& b) {
  return a.mon_type() == b.mon_type() && a.mon_nom() == b.mon_nom() && a.ma_posx() == b.ma_posx() &&
         a.ma_posy() == b.ma_posy() && a.mon_diametre() == b.mon_diametre() &&
         a.mon_ident_run() == b.mon_ident_run() &&
         a.mes_renomages_param_run() == b.mes_renomages_param_run() &&
         a.mes_actions() == b.mes_actions();
}

} // namespace

// A loop needs arranging when it lacks one of its two points, when a point lies
// within the state's disc, or when it lies on another loop of the state: where
// nobody could see or grab it.
bool visusynccharts::loops_need_arranging(int state) const {
  const plx_tpen_etat* s = table_entry(ma_table_etats(), state);
  if (s == nullptr) {
    return false;
  }
  const double r = s->mon_diametre() / 2;
  std::vector<std::vector<pellox::chart_point>> seen;
  for (const plx_tpen_transition& t : ma_table_transitions()) {
    if (t.mon_ident_etat_amont() != state || t.mon_ident_etat_aval() != state) {
      continue;
    }
    std::vector<pellox::chart_point> points = pellox::bend_points(t);
    if (points.size() < 2 || std::find(seen.begin(), seen.end(), points) != seen.end()) {
      return true;
    }
    for (const pellox::chart_point& p : points) {
      if (std::hypot(p.x - s->ma_posx(), p.y - s->ma_posy()) <= r) {
        return true;
      }
    }
    seen.push_back(std::move(points));
  }
  return false;
}

void visusynccharts::tell(const String& line1, const String& line2, const String& line3) {
  dialogs_.tell(line1 + "\n" + line2 + "\n" + line3);
  window_took_press();
}

// A window opened while a press is handled takes the rest of the press: the sheet
// never hears its release, and the button must not stay held for it (Undo, Redo and
// the selection's keys wait while it is).
void visusynccharts::window_took_press() {
  if (sheet_ != nullptr) {
    sheet_->press_taken();
  }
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
  // Pointer motion tests every transition: most are ruled out by their box,
  // without building the line.
  if (t == nullptr ||
      !maybe_near(*t, ma_table_etats(), free_x(x), free_y(y), line_tolerance / scale_)) {
    return false;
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
  // A text drawn in black over its red self keeps a red fringe: its box is
  // painted anew instead.
  case object_transition:
    transp_xforms_draw(hover_index_, background_);
    trans_xforms_draw(hover_index_, mon_modele(), transition_colour(hover_index_));
    painter().label_area(hover_index_, background_);
    if (transition_selected(hover_index_)) {
      // The box repainted holds the chart alone: the selection's marks go back.
      transp_xforms_draw(hover_index_, selected_ink);
      cond_trans_xforms_draw(hover_index_, selected_ink);
    }
    break;
  case object_label:
    painter().label_area(hover_index_, background_);
    if (transition_selected(hover_index_)) {
      cond_trans_xforms_draw(hover_index_, selected_ink);
    }
    break;
  case object_state:
    // Its name drawn again over itself would stay bold: the box is painted anew.
    painter().state_area(hover_index_, background_);
    if (state_selected(hover_index_)) {
      step_xforms_draw(hover_index_, selected_fill);
    }
    break;
  default:
    break;
  }
  hover_kind_ = object_none;
}

void visusynccharts::motion(int x, int y) {
  pointer_x_ = x;
  pointer_y_ = y;
  if (mode_ == edit_mode::simulate) {
    return;
  }
  if (mon_modele() == model_none) {
    return;
  }
  xforms_unhighlight();
  // Labels, then states, then lines: the last hit wins, so a line beats a state
  // and a state beats a label.
  for (int j = 0; j < nbr_transitions(); ++j) {
    if (cond_trans_xforms_highlight(j, x, y) != 0) {
      hover_kind_ = object_label;
      hover_index_ = j;
    }
  }
  highlight_states_and_lines(x, y);
}

void visusynccharts::find_object_at(int x, int y, bool labels) {
  // The order of motion's highlighting: the last hit wins.
  hover_kind_ = object_none;
  if (labels) {
    for (int j = 0; j < nbr_transitions(); ++j) {
      if (label_under(j, x, y)) {
        hover_kind_ = object_label;
        hover_index_ = j;
      }
    }
  }
  for (int i = 0; i < nbr_etats(); ++i) {
    if (state_under(i, x, y)) {
      hover_kind_ = object_state;
      hover_index_ = i;
    }
  }
  for (int j = 0; j < nbr_transitions(); ++j) {
    if (transition_under(j, x, y)) {
      hover_kind_ = object_transition;
      hover_index_ = j;
    }
  }
}

void visusynccharts::highlight_states_and_lines(int x, int y) {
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
}

// An object of that kind that the chart holds, or -1: the chart may have lost it
// since the pointer found it.
int visusynccharts::object_of_kind(int kind, int wanted, int index) const {
  const int count = wanted == object_state ? nbr_etats() : nbr_transitions();
  return kind == wanted && index >= 0 && index < count ? index : -1;
}

int visusynccharts::hovered_state() const {
  return object_of_kind(hover_kind_, object_state, hover_index_);
}

int visusynccharts::hovered_transition() const {
  return object_of_kind(hover_kind_, object_transition, hover_index_);
}

int visusynccharts::pressed_state() const {
  return object_of_kind(press_kind_, object_state, press_index_);
}

int visusynccharts::pressed_transition() const {
  return object_of_kind(press_kind_, object_transition, press_index_);
}

int visusynccharts::pressed_label() const {
  return object_of_kind(press_kind_, object_label, press_index_);
}

void visusynccharts::push(int x, int y) {
  pointer_x_ = x;
  pointer_y_ = y;
  if (mode_ == edit_mode::simulate) {
    return;
  }
  if (correct_initialisation() == 0) {
    // The release that ends this gesture must not act on an older press.
    press_refused_ = true;
    return;
  }
  press_refused_ = false;
  press_x_ = x;
  press_y_ = y;
  // The press acts on what lies under its own position: the motion events
  // before it may be late, or missing after a fast flick.
  motion(x, y);
  press_kind_ = hover_kind_;
  press_index_ = hover_index_;
  switch (mode_) {
  case mode_insert:
    // A label counts as nothing.
    if (press_kind_ == object_label) {
      press_kind_ = object_none;
    }
    break;
  case mode_edit:
    edit_on_press();
    break;
  case mode_delete:
    delete_on_press();
    break;
  default:
    // Move mode moves what the press found, wherever the drag goes: the
    // selection with a selected state, or a rubber band from empty space.
    select_on_press(x, y);
    break;
  }
}

void visusynccharts::delete_on_press() {
  if (const int state = hovered_state(); state >= 0) {
    sup_etat(state);
  } else if (const int transition = hovered_transition(); transition >= 0) {
    sup_transition(transition);
  } else {
    return;
  }
  // The numbers behind the state deleted now name other states.
  clear_selection();
  hover_kind_ = object_none;
  xforms_redraw(scale_);
}

void visusynccharts::edit_on_press() {
  if (const int state = hovered_state(); state >= 0) {
    edit_state(state);
  } else if (const int transition = hovered_transition(); transition >= 0) {
    edit_transition(transition);
  }
}

void visusynccharts::edit_state(int state) {
  plx_tpen_etat edited = ma_table_etats()[state];
  const std::vector<String> actions = ma_table_actions();
  if (!dialogs_.edit_state) {
    return;
  }
  const bool confirmed = dialogs_.edit_state(window_, *this, state, edited);
  window_took_press();
  if (!confirmed) {
    return;
  }
  const plx_tpen_etat& old = ma_table_etats()[state];
  if (same_state(old, edited) && ma_table_actions() == actions) {
    // Ok without a change changes nothing: no stamp, no undo step.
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
  // The loops a user placed stay where they are; they are arranged again only
  // when one of them needs it (say, a point now inside a disc grown bigger).
  if (loops_need_arranging(state)) {
    homogenise_boucles_etat(state);
  }
  internal_raj_actions();
  xforms_draw();
}

void visusynccharts::edit_transition(int transition) {
  plx_tpen_transition edited = ma_table_transitions()[transition];
  if (!dialogs_.edit_transition) {
    return;
  }
  const bool confirmed = dialogs_.edit_transition(window_, *this, transition, edited);
  window_took_press();
  if (!confirmed) {
    return;
  }
  change_modif_signature();
  ma_table_transitions()[transition] = edited;
  internal_raj_actions();
  xforms_redraw(scale_);
}

void visusynccharts::drag(int x, int y, int, int) {
  pointer_x_ = x;
  pointer_y_ = y;
  if (mode_ == edit_mode::simulate) {
    return;
  }
  if (mon_modele() == model_none) {
    return;
  }
  if (mode_ == mode_insert) {
    // Nothing is unhighlighted: what the gesture passed over stays red until the
    // repaint at release. Labels are passed over.
    hover_kind_ = object_none;
    highlight_states_and_lines(x, y);
  } else if (mode_ == mode_move) {
    move_on_drag(x, y);
  }
}

// The pressed object follows the pointer, repainted red at its new place. Points
// and labels keep the pointer half a unit below and right of them.
void visusynccharts::move_on_drag(int x, int y) {
  if (press_refused_) {
    return;
  }
  if (band_) {
    // The band follows the pointer over the chart painted anew.
    xforms_draw();
    return;
  }
  if (group_move_) {
    move_selection(x, y);
    return;
  }
  const int half = scale_ / 2;
  const int model = mon_modele();
  if (const int t = pressed_transition(); t >= 0) {
    change_in_place(
        begin_paint(), [&] { trans_xforms_undraw(t, model); },
        [&] { trans_xforms_move(t, x - half, y - half); },
        [&] { trans_xforms_draw(t, model, highlight); });
  } else if (const int label = pressed_label(); label >= 0) {
    change_in_place(
        begin_paint(), [&] { cond_trans_xforms_undraw(label); },
        [&] { cond_trans_xforms_move(label, x - half, y - half); },
        [&] { cond_trans_xforms_draw(label, highlight); });
  } else if (const int state = pressed_state(); state >= 0) {
    change_in_place(
        begin_paint(), [&] { step_xforms_undraw(state); }, [&] { step_xforms_move(state, x, y); },
        [&] { step_xforms_draw(state, highlight); });
  }
}

void visusynccharts::release(int x, int y) {
  // Whether the pointer left the press's place, by the drags seen or by the release
  // itself: a fast flick sends its release with no drag before it.
  const bool moved =
      x != press_x_ || y != press_y_ || pointer_x_ != press_x_ || pointer_y_ != press_y_;
  pointer_x_ = x;
  pointer_y_ = y;
  if (mode_ == edit_mode::simulate) {
    return;
  }
  if (mon_modele() == model_none) {
    return;
  }
  if (mode_ == mode_move || mode_ == mode_delete) {
    if (mode_ == mode_move && !press_refused_) {
      // What was pressed ends where the button was released, whatever drags came.
      if (moved && !band_) {
        move_on_drag(x, y);
      }
      select_on_release(x, y);
    }
    group_move_ = false;
    xforms_draw();
  } else if (mode_ == mode_insert && !press_refused_) {
    insert_on_release(x, y);
  }
}

// What the release creates depends on the object under the pointer at the
// release and at the press; a click without motion has the same object at both.
// The release looks at its own position, not at where the last drag was.
void visusynccharts::insert_on_release(int x, int y) {
  find_object_at(x, y, true);
  if (const int state = hovered_state(); state >= 0) {
    insert_onto_state(state);
  } else if (const int transition = hovered_transition(); transition >= 0) {
    insert_onto_transition(transition, x, y);
  } else if (hover_kind_ == object_none) {
    insert_onto_nothing(x, y);
  }
  // A label: nothing.
}

void visusynccharts::insert_onto_state(int b) {
  const plx_tpen_etat& to = ma_table_etats()[b];
  if (const int a = pressed_state(); a == b) {
    add_fin_transition(loop_on(b, to));
    // A first loop is laid out beside its state; loops placed by hand before
    // stay where they are unless the new one lands on one of them.
    const auto loops =
        std::count_if(ma_table_transitions().begin(), ma_table_transitions().end(),
                      [b](const plx_tpen_transition& t) {
                        return t.mon_ident_etat_amont() == b && t.mon_ident_etat_aval() == b;
                      });
    if (loops == 1 || loops_need_arranging(b)) {
      homogenise_boucles_etat(b);
    }
  } else if (a >= 0) {
    add_fin_transition(linking(a, ma_table_etats()[a], b, to));
  } else if (pressed_transition() >= 0) {
    tell("STAR to TRANSITION", "FORBIDDEN", "");
    return;
  } else if (press_kind_ == object_none) {
    add_fin_transition(initial_from(free_x(press_x_), free_y(press_y_), b, to));
  } else {
    return;
  }
  xforms_draw();
}

void visusynccharts::insert_onto_transition(int t, int x, int y) {
  if (pressed_transition() == t) {
    if (begin_paint()) {
      trans_xforms_draw(t, mon_modele(), background_);
    }
    change_modif_signature();
    // Taken only while the transition has fewer than two points; it shows its
    // new shape when the next motion unhighlights it.
    ma_table_transitions()[t].add_point(free_x(x), free_y(y));
  } else if (pressed_state() >= 0) {
    tell("TRANSITION to STAR", "FORBIDDEN", "");
  }
}

void visusynccharts::insert_onto_nothing(int x, int y) {
  const int model = mon_modele();
  if (press_kind_ == object_none) {
    const String name =
        (model == model_synccharts ? "star" : "state") + std::to_string(state_counter_);
    const std::list<int> no_actions;
    add_fin_etat(plx_tpen_etat(plx_tpen_etat::kind_normal, &name, snapped_x(x), snapped_y(y),
                               plx_run_instance(-1, ""), &no_actions, name_generator()));
    ++state_counter_;
  } else if (const int a = pressed_state(); a >= 0) {
    if (model == model_light_esterel) {
      // The point goes where the button was released, on a scrolled sheet too.
      add_fin_transition(final_to(a, ma_table_etats()[a], free_x(x), free_y(y)));
    }
  } else {
    return;
  }
  xforms_draw();
}

void visusynccharts::step_xforms_move(int state, int x, int y) {
  if (state < 0 || state >= nbr_etats()) {
    return;
  }
  plx_tpen_etat& s = ma_table_etats()[state];
  // Nothing goes past the left or top edge, where the sliders could not reach it.
  const double dx = std::max(0, snapped_x(x)) - s.ma_posx();
  const double dy = std::max(0, snapped_y(y)) - s.ma_posy();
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
  const int sx = sheet_ ? sheet_->x() : 0;
  const int sy = sheet_ ? sheet_->y() : 0;
  const int half = scale_ / 2;
  const double px = std::max(0.0, static_cast<double>(x + half - sx + h_slide_) / scale_);
  const double py = std::max(0.0, static_cast<double>(y + half - sy + v_slide_) / scale_);
  plx_tpen_transition& t = ma_table_transitions()[transition];
  const std::vector<pellox::chart_point> points = pellox::bend_points(t);
  int nearest = -1;
  double best = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double d = std::hypot(points[k].x - px, points[k].y - py);
    // On equal distance the earlier point stays the one moved.
    if (nearest < 0 || d < best) {
      nearest = static_cast<int>(k);
      best = d;
    }
  }
  // A straight transition has no point to move: it does not change, and neither
  // does a point that stays where it is.
  if (nearest >= 0 && !(points[nearest] == pellox::chart_point{px, py})) {
    change_modif_signature();
    t.modif_coords_point(nearest, px, py);
  }
}

void visusynccharts::cond_trans_xforms_move(int transition, int x, int y) {
  if (transition < 0 || transition >= nbr_transitions()) {
    return;
  }
  plx_tpen_transition& t = ma_table_transitions()[transition];
  const double lx = std::max(0.0, free_x(x));
  const double ly = std::max(0.0, free_y(y));
  if (t.posx_receptivite() == lx && t.posy_receptivite() == ly) {
    return;
  }
  change_modif_signature();
  t.modif_coords_condition(lx, ly);
}
