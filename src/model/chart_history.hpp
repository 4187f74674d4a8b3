// The undo history of the chart being edited: the chart as it is now (the
// present), the steps back to the state after it was loaded, created or started
// with, and the steps undone that redo takes again until the next change.
//
// A step stores only what the change touched, so that 999 steps of a chart of
// thousands of states cost little more than the chart itself: for the state and
// transition tables the run of elements between the part both charts share at
// the start and the part they share at the end; the transitions' ends (state
// numbers, which a deleted state renumbers all over the table) as a run of
// numbers of their own; the declaration tables whole, only when they differ.
// The states' lists of transitions and the connected components are derived
// data, rebuilt after each step.
#pragma once

#include <vector>

#include "model/plx_tpen_fichier.hpp"

namespace pellox {

// A chart as the history keeps it, with the number the next state drawn with the
// mouse takes (the view's counter, which undo restores with the chart).
struct chart_snapshot {
  plx_tpen_fichier chart;
  int state_counter = 0;
};

class chart_history {
public:
  static constexpr int default_steps = 999;

  // The first present is an empty chart without model.
  explicit chart_history(int steps = default_steps);
  ~chart_history();
  chart_history(const chart_history&) = delete;
  chart_history& operator=(const chart_history&) = delete;

  // Forgets every step: `chart` becomes the present, where undo stops.
  void start(const plx_tpen_fichier& chart, int state_counter);
  // `chart` after a change: one step back to the present, which it replaces; the
  // steps undone are forgotten, and past the limit the oldest step goes. A chart
  // equal to the present but for its change stamp is no step: the present only
  // takes its stamp, and the result is false.
  bool record(const plx_tpen_fichier& chart, int state_counter);
  // One step back (or forward); null when there is none, else the new present.
  const chart_snapshot* undo();
  const chart_snapshot* redo();

  int undo_steps() const;
  int redo_steps() const;
  const chart_snapshot& present() const { return present_; }

  // Whether two charts hold the same content (their change stamps aside): the
  // same model, names, declarations, states and transitions.
  static bool same_content(const plx_tpen_fichier& a, const plx_tpen_fichier& b);

  struct step;

private:
  int steps_;
  chart_snapshot present_;
  // The newest at the end: each turns the present into the state before it.
  std::vector<step> back_;
  // The last undone at the end: each turns the present into the state after it.
  std::vector<step> forward_;
};

} // namespace pellox
