// The chart painter: a chart, a scale and an origin turned into calls on the
// clipped primitives. The editor's view paints with it on the toolkit, pictures
// on cairo, tests on the recorder: one painting code for every surface.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "model/plx_tpen_fichier.hpp"
#include "paint/OFL_vision_sheet.hpp"

namespace pellox::paint {

// The chart's own colours and text face.
inline constexpr colour state_fill = white;
inline constexpr colour ink = black;
inline constexpr colour strong_dot = red;
inline constexpr colour termination_wedge = green;
inline constexpr colour suspend_dot = yellow;
inline constexpr int text_font = times;
// The selection of the editor's move mode: a pale fill for its states, a strong
// blue for its transitions and the rubber band.
inline constexpr colour selected_fill = 0xB4D2FF00u;
inline constexpr colour selected_ink = 0x1E5AC800u;

// What a running simulation shows over the chart: the states and transitions are
// identifiers of the chart painted.
struct highlight {
  std::vector<int> active_states;
  // The states of an automaton that has terminated.
  std::vector<int> terminated_states;
  // Fired in the instant shown.
  std::vector<int> fired_transitions;
  // Named by the failure of an instant.
  std::vector<int> failing_states;
  std::vector<int> failing_transitions;
  // A state that runs a chart, and that chart's configuration ("{Counting -}").
  std::vector<std::pair<int, String>> child_configurations;
  // Lines listed in the sheet's top-left corner: the instant, outputs, locals.
  std::vector<String> corner;
};

// The simulation's colours, RGB: clear fills under the black names, and lines
// that stand out from the black ink.
inline constexpr colour active_fill = 0x9be39b00;
inline constexpr colour terminated_fill = 0xbdbdbd00;
inline constexpr colour failing_fill = 0xf2a0e600;
inline constexpr colour fired_ink = 0x1c4ee000;
inline constexpr colour failing_ink = 0xd000c000;
inline constexpr colour corner_fill = 0xfffbe000;
// The width of the lines of fired and failing transitions.
inline constexpr int highlight_width = 3;

// Font size of every text at a scale; 0 (no text) at 10 pixels per unit or less.
int font_size(int scale);

// Where the chart lands: chart units become pixels at (origin_x + x·scale,
// origin_y + y·scale). When `culls`, objects whose extent lies wholly outside
// the rectangle (left, top, width, height) are skipped before any geometry is
// computed for them, so a large chart costs only what is seen.
struct frame {
  double origin_x = 0;
  double origin_y = 0;
  int scale = 30;
  bool culls = false;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class chart_painter {
public:
  // Both must outlive the painter.
  chart_painter(const plx_tpen_fichier& chart, OFL_vision_sheet& vision, const frame& where);

  // The frame's rectangle filled with the background, then the whole chart
  // clipped to it: states with their actions, transitions, and the dashed boxes
  // of the connected parts outside the Basic Automaton model.
  void whole_chart(colour background);
  // The chart alone: no background, no clip of its own.
  void chart_only();

  void state(int state, colour fill);
  // The state's disc, one sixteenth wider so that its outline goes too, and its
  // name, in the background colour.
  void state_erased(int state, colour background);
  void actions(int state);
  void transition(int transition, int model, colour line_colour);
  void label(int transition, colour text_colour);
  // The box the label's text can reach painted anew: the background, then all
  // of the chart clipped to it, so that a text drawn before in another colour
  // leaves no fringe. Nothing when the label is not drawn.
  void label_area(int transition, colour background);
  // The same for a state: its disc, its name and its run's name.
  void state_area(int state, colour background);
  // The 5 × 5 pixel markers of the transition's points.
  void points(int transition, colour marker);
  void component_boxes();
  // The simulation's marks over a chart already painted, clipped to the frame.
  void highlights(const highlight& marks);

private:
  struct course;
  // The box (pixels) painted anew: the background, then the chart clipped to it.
  void repaint_box(double left, double top, double right, double bottom, colour background);
  // A state's circle on the sheet: its diameter and centre in pixels, and the
  // font size of its texts (0: none at this scale).
  struct disc {
    const plx_tpen_etat* state;
    double d, cx, cy;
    int font;
  };
  std::optional<disc> state_disc(int state) const;
  bool visible(double left, double top, double right, double bottom) const;
  double px(double chart_x) const { return where_.origin_x + chart_x * where_.scale; }
  double py(double chart_y) const { return where_.origin_y + chart_y * where_.scale; }
  bool course_visible(const course& c) const;
  void leave_source(course& c, const std::pair<double, double>& next);
  void enter_target(const course& c, const std::pair<double, double>& current,
                    const std::pair<double, double>& next);

  const plx_tpen_fichier& chart_;
  OFL_vision_sheet& vision_;
  frame where_;
};

} // namespace pellox::paint
