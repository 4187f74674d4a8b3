// Charts and a painted view for the view tests: a view attached to a window
// that is never shown, painting into a recorder.
#pragma once

#include <FL/Fl_Window.H>

#include <list>
#include <memory>
#include <vector>

#include "model/plx_tpen_fichier.hpp"
#include "recording_backend.hpp"
#include "test_chart.hpp"
#include "view/visusynccharts.hpp"

namespace view_test {

// The charts are grown with the builders every test folder shares.
using test_chart::add_state;
using test_chart::add_transition;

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
    pellox::user_dialogs quiet;
    quiet.message = [this](String text) {
      // The three lines of the view's message box, on one line.
      std::replace(text.begin(), text.end(), '\n', '|');
      messages.push_back(text);
    };
    view.use_dialogs(quiet);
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
