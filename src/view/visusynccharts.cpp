/*
 * Builds, copies and restores chart views, and manages the sheet widget each view owns. A view
 * starts its state counter at the chart's number of states. The snapshot copy takes the chart,
 * settings and drawing backend but never the sheet. Placing a sheet replaces any earlier one,
 * links its pointer, paint and destruction callbacks to this view, and adds it to the window. A
 * sheet leaves either through fl_sup_visusynccharts or, when the window deletes it first, through
 * sheet_gone, which only gives up ownership.
 */
#include "view/visusynccharts.hpp"

#include <FL/Fl_Window.H>
#include <sstream>

#include "view/OFL_feuille.hpp"

visusynccharts::visusynccharts() = default;

visusynccharts::visusynccharts(const plx_tpen_fichier& chart)
    : plx_tpen_fichier(chart), state_counter_(chart.nbr_etats()) {}

// The counter reads this object's states, because `chart` has already been moved from.
visusynccharts::visusynccharts(plx_tpen_fichier&& chart)
    : plx_tpen_fichier(std::move(chart)), state_counter_(nbr_etats()) {}

visusynccharts::visusynccharts(const visusynccharts& other)
    : plx_tpen_fichier(other), dialogs_(other.dialogs_), diagnostics_(other.diagnostics_),
      scale_(other.scale_), h_slide_(other.h_slide_), v_slide_(other.v_slide_),
      window_(other.window_), state_counter_(other.state_counter_) {
  // vision_ starts on the shared backend and is switched to the other view's backend. The sheet,
  // hover, press and selection state all stay at their defaults.
  vision_.use_backend(other.vision_.backend());
}

void visusynccharts::restore(const plx_tpen_fichier& chart, int counter) {
  // Only the chart part is assigned. The scale, offsets, sheet and mode keep their values.
  static_cast<plx_tpen_fichier&>(*this) = chart;
  state_counter_ = counter;
  hover_kind_ = object_none;
  hover_index_ = -1;
  press_kind_ = object_none;
  press_index_ = -1;
  // Also ends any rubber band or group move in progress.
  clear_selection();
}

visusynccharts::~visusynccharts() {
  // When the window has already deleted the sheet, sheet_gone left sheet_ empty, so nothing is
  // removed twice.
  fl_sup_visusynccharts();
}

namespace {

// Takes the sheet out of its window; the window's resizable widget falls back
// to the window itself.
void remove_from_window(OFL_feuille& sheet) {
  Fl_Group* parent = sheet.parent();
  if (parent == nullptr) {
    return;
  }
  parent->remove(sheet);
  // The window must not stay resizable through a widget about to be deleted, so it falls back to
  // itself.
  if (parent->resizable() == &sheet) {
    parent->resizable(parent);
  }
}

} // namespace

void visusynccharts::fl_add_visusynccharts(Fl_Window* w, int x, int y, int width, int height,
                                           Fl_Color colour, int scale) {
  window_ = w;
  if (sheet_) {
    remove_from_window(*sheet_);
    std::ostringstream line;
    line << "in fl_add_visusyccharts(): remove internal_ob from " << static_cast<void*>(w);
    diagnostics_(line.str());
    sheet_->unlink();
    sheet_.reset();
  }
  // The toolkit would add a widget built now to the group being filled, if any:
  // the sheet goes into the window given, and nowhere else.
  Fl_Group* const filling = Fl_Group::current();
  // The current group is cleared only for the construction and restored right after.
  Fl_Group::current(nullptr);
  sheet_ = std::make_unique<OFL_feuille>(x, y, width, height);
  Fl_Group::current(filling);
  vision_.define(x, y, width, height, colour);
  sheet_->link({.on_press = [this](int px, int py) { push(px, py); },
                .on_release = [this](int px, int py) { release(px, py); },
                .on_motion = [this](int px, int py) { motion(px, py); },
                .on_drag = [this](int px, int py, int dx, int dy) { drag(px, py, dx, dy); },
                .on_paint = [this] { xforms_draw(); },
                .on_gone = [this](OFL_feuille* gone) { sheet_gone(gone); }});
  // With no window, the sheet is built and linked but placed nowhere.
  if (w != nullptr) {
    w->add(sheet_.get());
    w->resizable(sheet_.get());
  }
  scale_ = scale;
  // Only schedules a toolkit repaint, which reaches xforms_draw through on_paint.
  sheet_->redraw();
}

void visusynccharts::fl_sup_visusynccharts() {
  if (!sheet_) {
    return;
  }
  remove_from_window(*sheet_);
  sheet_->unlink();
  sheet_.reset();
}

void visusynccharts::sheet_gone(OFL_feuille* sheet) {
  // Only the sheet the view still owns is released. A pointer to any other sheet is ignored.
  if (sheet_.get() == sheet) {
    // The window deletes it: the view must not.
    static_cast<void>(sheet_.release());
  }
}
