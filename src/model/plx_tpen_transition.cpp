/*
 * Implements the transition value type: the constructors for the chart view and the file reader,
 * the action and point edits, and the extent used for component boxes. Intermediate points sit in
 * one flat list of alternating x and y values, so each loop over them flips a flag to tell the two
 * coordinates apart. Each extent function folds the condition label's position into the points'
 * range.
 */
#include "model/plx_tpen_transition.hpp"

#include <algorithm>

namespace {

// Condition characters per chart unit, and the height of a label.
constexpr double characters_per_unit = 3.4;
constexpr double label_height = 0.5;
// Start value for the minima, so a transition without points gets the label's position.
constexpr double far_away = 1e12;

} // namespace

plx_tpen_transition::plx_tpen_transition(int source, int target, int kind,
                                         const std::list<double>& points, double label_x,
                                         double label_y)
    : type_trans_(kind), receptivite_(""), posx_receptivite_(label_x), posy_receptivite_(label_y),
      positions_(points), amont_(source), aval_(target) {}

plx_tpen_transition::plx_tpen_transition(int source, int target, int kind,
                                         const std::list<double>* points, const double* label_x,
                                         const double* label_y, int priority,
                                         const String* condition, const std::list<int>* actions)
    : type_trans_(kind), priorite_(priority), receptivite_(""), amont_(source), aval_(target) {
  if (points != nullptr) {
    positions_ = *points;
  }
  if (label_x != nullptr) {
    posx_receptivite_ = *label_x;
  }
  if (label_y != nullptr) {
    posy_receptivite_ = *label_y;
  }
  if (condition != nullptr) {
    receptivite_ = *condition;
  }
  if (actions != nullptr) {
    actions_ = *actions;
  }
}

plx_tpen_transition::plx_tpen_transition(int source, int target, int kind,
                                         std::list<double>&& points, double label_x, double label_y,
                                         int priority, String&& condition, std::list<int>&& actions)
    : type_trans_(kind), priorite_(priority), receptivite_(std::move(condition)),
      posx_receptivite_(label_x), posy_receptivite_(label_y), positions_(std::move(points)),
      actions_(std::move(actions)), amont_(source), aval_(target) {}

// Replaces every matching entry in place, so duplicates of old_id all change and the list keeps
// its length and order.
void plx_tpen_transition::replace_action(int old_id, int new_id) {
  for (int& a : actions_) {
    if (a == old_id) {
      a = new_id;
    }
  }
}

void plx_tpen_transition::add_point(double x, double y) {
  // A transition drawn in the editor has at most two intermediate points.
  if (positions_.size() < 4) {
    positions_.push_back(x);
    positions_.push_back(y);
  }
}

void plx_tpen_transition::modif_coords_point(int i, double x, double y,
                                             const plx_warning_sink& warn) {
  // Valid indices run from 0 to nbr_points() - 1.
  if (i < 0 || i >= nbr_points()) {
    warn("probleme dans plx_tpen_transition:: modif_coords_point();");
    warn("point " + std::to_string(i) + " non trouve ...");
    return;
  }
  // Point i starts at flat element 2*i: point 1 is elements 2 (x) and 3 (y).
  auto it = std::next(positions_.begin(), 2 * i);
  *it = x;
  *std::next(it) = y;
}

void plx_tpen_transition::modif_coords_condition(double x, double y) {
  posx_receptivite_ = x;
  posy_receptivite_ = y;
}

void plx_tpen_transition::translation_points(double dx, double dy) {
  bool is_x = true;
  for (double& v : positions_) {
    // The list starts with an x, so even positions take dx and odd ones take dy.
    v += is_x ? dx : dy;
    is_x = !is_x;
  }
  posx_receptivite_ += dx;
  posy_receptivite_ += dy;
}

double plx_tpen_transition::posxmax() const {
  // Starts at 0, so the result is never negative even when every coordinate is.
  double m = 0;
  bool is_x = true;
  for (double v : positions_) {
    if (is_x) {
      m = std::max(m, v);
    }
    is_x = !is_x;
  }
  // The label's right edge is estimated from the condition's length: 17 characters at x = 2 reach
  // 2 + 17 / 3.4 = 7.
  const double w =
      posx_receptivite_ + static_cast<double>(receptivite_.size()) / characters_per_unit;
  return std::max(m, w);
}

double plx_tpen_transition::posymax() const {
  double m = 0;
  bool is_x = true;
  for (double v : positions_) {
    if (!is_x) {
      m = std::max(m, v);
    }
    is_x = !is_x;
  }
  // The label's top is its y plus one label height (0.5).
  return std::max(m, posy_receptivite_ + label_height);
}

double plx_tpen_transition::posxmin() const {
  double m = far_away;
  bool is_x = true;
  for (double v : positions_) {
    if (is_x) {
      m = std::min(m, v);
    }
    is_x = !is_x;
  }
  return std::min(m, posx_receptivite_);
}

double plx_tpen_transition::posymin() const {
  double m = far_away;
  bool is_x = true;
  for (double v : positions_) {
    if (!is_x) {
      m = std::min(m, v);
    }
    is_x = !is_x;
  }
  return std::min(m, posy_receptivite_);
}
