// The selection of move mode: states picked with a rubber band, Shift+click or
// Ctrl+A, moved together and deleted together. A transition belongs to the
// selection when every state it touches does, so that a group keeps its inner
// transitions, loops, initial and final transitions as they were drawn.
#include <FL/Fl.H>

#include <algorithm>
#include <cmath>

#include "view/OFL_feuille.hpp"
#include "view/visusynccharts.hpp"

namespace {

// The rubber band's rectangle, whichever way it was drawn.
struct pixel_box {
  int left;
  int top;
  int right;
  int bottom;
};

pixel_box box_of(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

} // namespace

bool visusynccharts::state_selected(int state) const {
  return state >= 0 && state < static_cast<int>(selected_.size()) && selected_[state] != 0;
}

bool visusynccharts::transition_selected(int transition) const {
  if (transition < 0 || transition >= nbr_transitions()) {
    return false;
  }
  const plx_tpen_transition& t = ma_table_transitions()[transition];
  const int from = t.mon_ident_etat_amont();
  const int to = t.mon_ident_etat_aval();
  if (from < 0 && to < 0) {
    return false;
  }
  return (from < 0 || state_selected(from)) && (to < 0 || state_selected(to));
}

std::vector<int> visusynccharts::selected_states() const {
  std::vector<int> states;
  for (int i = 0; i < nbr_etats(); ++i) {
    if (state_selected(i)) {
      states.push_back(i);
    }
  }
  return states;
}

bool visusynccharts::has_selection() const {
  return std::find(selected_.begin(), selected_.end(), 1) != selected_.end();
}

void visusynccharts::select_state(int state) {
  if (state < 0 || state >= nbr_etats()) {
    return;
  }
  selected_.resize(static_cast<std::size_t>(nbr_etats()), 0);
  selected_[state] = 1;
}

void visusynccharts::select_all() {
  selected_.assign(static_cast<std::size_t>(nbr_etats()), 1);
}

void visusynccharts::clear_selection() {
  selected_.clear();
  band_ = false;
  group_move_ = false;
}

bool visusynccharts::delete_selection() {
  const std::vector<int> states = selected_states();
  if (states.empty()) {
    return false;
  }
  clear_selection();
  hover_kind_ = object_none;
  press_kind_ = object_none;
  // From the last: deleting a state renumbers only the states behind it.
  for (auto it = states.rbegin(); it != states.rend(); ++it) {
    sup_etat(*it);
  }
  xforms_draw();
  return true;
}

Fl_Color visusynccharts::state_colour(int state) const {
  return state_selected(state) ? selected_fill : state_fill;
}

Fl_Color visusynccharts::transition_colour(int transition) const {
  return transition_selected(transition) ? selected_ink : ink;
}

void visusynccharts::paint_selection() {
  if (!has_selection() && !band_) {
    return;
  }
  pellox::paint::chart_painter p = painter();
  for (int j = 0; j < nbr_transitions(); ++j) {
    if (transition_selected(j)) {
      p.transition(j, mon_modele(), selected_ink);
      p.points(j, selected_ink);
    }
  }
  for (int i = 0; i < nbr_etats(); ++i) {
    if (state_selected(i)) {
      p.state(i, selected_fill);
    }
  }
  if (band_) {
    const pixel_box b = box_of(band_x_, band_y_, pointer_x_, pointer_y_);
    vision_.ofl_rect(b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1, selected_ink);
  }
}

void visusynccharts::select_on_press(int x, int y) {
  const bool adding = Fl::event_state(FL_SHIFT) != 0;
  const int state = pressed_state();
  const std::vector<int> before = selected_states();
  group_move_ = false;
  band_ = false;
  if (state >= 0 && (adding || state_selected(state))) {
    // The press on a selected state, or on one it adds: the drag moves them all.
    select_state(state);
    group_move_ = true;
  } else if (press_kind_ == object_none) {
    // Empty space: a rubber band from here.
    if (!adding) {
      clear_selection();
    }
    band_ = true;
    band_x_ = x;
    band_y_ = y;
  } else if (!adding) {
    clear_selection();
  }
  if (selected_states() != before) {
    xforms_draw();
  }
}

void visusynccharts::select_on_release(int x, int y) {
  if (!band_) {
    return;
  }
  band_ = false;
  const pixel_box b = box_of(band_x_, band_y_, x, y);
  for (int i = 0; i < nbr_etats(); ++i) {
    const plx_tpen_etat& s = ma_table_etats()[i];
    const double cx = pixel_x(s.ma_posx());
    const double cy = pixel_y(s.ma_posy());
    if (b.left <= cx && cx <= b.right && b.top <= cy && cy <= b.bottom) {
      select_state(i);
    }
  }
}

void visusynccharts::move_selection(int x, int y) {
  const int lead = pressed_state();
  if (lead < 0) {
    return;
  }
  const std::vector<int> states = selected_states();
  const plx_tpen_etat& s = ma_table_etats()[lead];
  double dx = snapped_x(x) - s.ma_posx();
  double dy = snapped_y(y) - s.ma_posy();
  // The group stops as a whole where its first state would pass the left or
  // top edge.
  for (int i : states) {
    dx = std::max(dx, -ma_table_etats()[i].ma_posx());
    dy = std::max(dy, -ma_table_etats()[i].ma_posy());
  }
  if (std::abs(dx) < 1e-7 && std::abs(dy) < 1e-7) {
    return;
  }
  change_modif_signature();
  for (int i : states) {
    plx_tpen_etat& moved = ma_table_etats()[i];
    moved.change_ma_posx(moved.ma_posx() + dx);
    moved.change_ma_posy(moved.ma_posy() + dy);
  }
  for (int j = 0; j < nbr_transitions(); ++j) {
    if (transition_selected(j)) {
      ma_table_transitions()[j].translation_points(dx, dy);
    }
  }
  xforms_draw();
}
