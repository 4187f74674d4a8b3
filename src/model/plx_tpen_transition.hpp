// A transition of a chart: a poly-line from a source state to a target state,
// labelled with a trigger condition and the actions it emits. Plain value; the
// chart container keeps its transitions in a table and refers to them by position.
#pragma once

#include <list>
#include <ostream>
#include <vector>

#include "model/warning_sink.hpp"
#include "util/strings.hpp"

class plx_tpen_etat;

class plx_tpen_transition {
public:
  // Kinds.
  static constexpr int kind_weak = 0;
  static constexpr int kind_strong = 1;
  static constexpr int kind_suspend = 2;
  static constexpr int kind_normal_termination = 3;
  // Priorities: -1 the default transition, 0 none, 1..10 explicit.
  static constexpr int priority_default = -1;
  static constexpr int priority_none = 0;

  // Kind strong, priority 0, condition "???", no points, no actions, no source,
  // no target.
  plx_tpen_transition() = default;
  // For the chart view: priority 0, condition "", no actions.
  plx_tpen_transition(int source, int target, int kind, const std::list<double>& points,
                      double label_x, double label_y);
  // For the chart file reader. Null pointers leave that field empty (points,
  // condition "", actions) or at 0 (label position).
  plx_tpen_transition(int source, int target, int kind, const std::list<double>* points,
                      const double* label_x, const double* label_y, int priority,
                      const String* condition, const std::list<int>* actions);
  // For the chart file reader, taking the parts it read.
  plx_tpen_transition(int source, int target, int kind, std::list<double>&& points, double label_x,
                      double label_y, int priority, String&& condition, std::list<int>&& actions);

  int mon_type_trans() const { return type_trans_; }
  int ma_priorite() const { return priorite_; }
  const String& ma_receptivite() const { return receptivite_; }
  double posx_receptivite() const { return posx_receptivite_; }
  double posy_receptivite() const { return posy_receptivite_; }
  // Intermediate points, flat: x0, y0, x1, y1, ... (end points are not stored).
  const std::list<double>& liste_positions() const { return positions_; }
  // Number of intermediate points (half the length of liste_positions).
  int nbr_points() const { return static_cast<int>(positions_.size() / 2); }
  const std::list<int>& mes_actions() const { return actions_; }
  int mon_ident_etat_amont() const { return amont_; }
  int mon_ident_etat_aval() const { return aval_; }
  // No source state.
  bool est_initiale() const { return amont_ == -1; }

  void modif_type_trans(int kind) { type_trans_ = kind; }
  void modif_priorite(int priority) { priorite_ = priority; }
  void modif_receptivite(const String& condition) { receptivite_ = condition; }
  void modif_actions(const std::list<int>& actions) { actions_ = actions; }
  // Every occurrence of old_id becomes new_id; order kept.
  void replace_action(int old_id, int new_id);
  void modif_ident_etat_amont(int source) { amont_ = source; }
  void modif_ident_etat_aval(int target) { aval_ = target; }
  // Appends (x, y) only while the transition has fewer than two points.
  void add_point(double x, double y);
  // Moves point i (from 0); a missing point changes nothing and is reported in two
  // lines to the sink (by default on std::cerr).
  void modif_coords_point(int i, double x, double y,
                          const plx_warning_sink& warn = plx_warning_sink_cerr());
  void modif_coords_condition(double x, double y);
  // Adds (dx, dy) to every point and to the label position.
  void translation_points(double dx, double dy);

  // Extent of the points and the label, for the boxes of connected components.
  double posxmax() const;
  double posymax() const;
  double posxmin() const;
  double posymin() const;

  // Item text in the chart file (defined with the chart file writer); the kind is
  // written only for models 2 and 3.
  void put_plx(std::ostream& out, int model) const;
  // LE and FIG texts (defined with the exporters); `states` and `actions` are the
  // chart's state and action tables.
  void put_le(std::ostream& out, const std::vector<plx_tpen_etat>& states,
              const std::vector<String>& actions, const plx_warning_sink& warn) const;
  void put_xfig(std::ostream& out, const std::vector<plx_tpen_etat>& states,
                const std::vector<String>& actions) const;

private:
  int type_trans_ = kind_strong;
  int priorite_ = priority_none;
  String receptivite_ = "???";
  double posx_receptivite_ = 0;
  double posy_receptivite_ = 0;
  std::list<double> positions_;
  std::list<int> actions_;
  int amont_ = -1;
  int aval_ = -1;
};
