// Where the chart's texts reach, in chart units: a transition's label, a state's
// name, its actions. The layout keeps labels apart by these boxes; the pictures'
// metrics (pango, the screen's serif face) are the ones the program uses, and
// tests may measure with them at another scale.
#pragma once

#include <optional>
#include <vector>

#include "model/plx_tpen_fichier.hpp"
#include "util/strings.hpp"

namespace pellox::layout {

// left <= right, top <= bottom; y grows downward.
struct area {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  area moved(double dx, double dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  bool overlaps(const area& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

class text_metrics {
public:
  virtual ~text_metrics() = default;
  // The box the text covers when drawn in the box (x, y, w, h) of chart units,
  // aligned left or centred horizontally, centred vertically; none for a text
  // that draws nothing.
  virtual std::optional<area> text_area(const String& text, double x, double y, double w, double h,
                                        bool align_left) const = 0;
};

// The pictures' metrics at `scale` pixels per chart unit, with the font the
// painter uses at that scale. The default, 25, is where the font is largest
// against a chart unit: boxes kept apart there stay apart at every scale.
class picture_metrics final : public text_metrics {
public:
  explicit picture_metrics(int scale = 25) : scale_(scale) {}
  std::optional<area> text_area(const String& text, double x, double y, double w, double h,
                                bool align_left) const override;

private:
  int scale_;
};

// What a chart draws besides its lines, as the painter places it.
// The label of a transition (none when it draws no text, or is not drawn).
std::optional<area> label_area(const plx_tpen_fichier& chart, int transition,
                               const text_metrics& metrics);
// The state's circle (its bounding square), its name above it, the run's module
// name inside it and its actions on its right.
std::vector<area> state_areas(const plx_tpen_fichier& chart, int state,
                              const text_metrics& metrics);

} // namespace pellox::layout
