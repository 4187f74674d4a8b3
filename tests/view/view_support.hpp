// Charts and a painted view for the view tests: a view attached to a window
// that is never shown, painting into a recorder.
#pragma once

#include <FL/Fl_Window.H>

#include <list>
#include <memory>
#include <vector>

#include "model/plx_tpen_fichier.hpp"
#include "recording_backend.hpp"
#include "view/visusynccharts.hpp"

namespace view_test {

inline void add_state(plx_tpen_fichier& chart, const String& name, double x, double y,
                      int kind = plx_tpen_etat::kind_normal, std::list<int> actions = {},
                      int run = -1) {
  chart.add_fin_etat(plx_tpen_etat(kind, &name, x, y, plx_run_instance(run, ""), &actions));
}

inline void add_transition(plx_tpen_fichier& chart, int source, int target, int kind,
                           std::list<double> points = {}, double label_x = 0, double label_y = 0) {
  chart.add_fin_transition(plx_tpen_transition(source, target, kind, points, label_x, label_y));
}

// The sheet of the editor: (10, 60), 950 × 500.
constexpr int sheet_x = 10;
constexpr int sheet_y = 60;
constexpr int sheet_w = 950;
constexpr int sheet_h = 500;

struct painted {
  explicit painted(const plx_tpen_fichier& chart, int scale = 30)
      : window(1000, 600, "view test"), view(chart) {
    window.end();
    view.vision().use_backend(rec);
    // No modal window in a test: messages are kept, dialogs are cancelled.
    visusynccharts::questions quiet;
    quiet.message = [this](const String& a, const String& b, const String& c) {
      messages.push_back(a + "|" + b + "|" + c);
    };
    quiet.edit_state = [](visusynccharts&, int, plx_tpen_etat&) { return false; };
    quiet.edit_transition = [](visusynccharts&, int, plx_tpen_transition&) { return false; };
    view.use_questions(quiet);
    view.fl_add_visusynccharts(&window, sheet_x, sheet_y, sheet_w, sheet_h, FL_BLACK, scale);
  }
  // Repaints the whole chart and returns what was drawn.
  const OFL_recording_backend& paint() {
    rec.clear();
    view.xforms_draw();
    return rec;
  }
  Fl_Window window;
  OFL_recording_backend rec;
  visusynccharts view;
  // The messages the view showed, their three lines joined by "|".
  std::vector<String> messages;
};

} // namespace view_test
