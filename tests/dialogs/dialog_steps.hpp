// Driving a declaration dialog step by step, as a user does: a dialog reads its
// fields when a button's turn comes in its loop, so a step that types and presses
// must be taken in by the dialog before the next one types again.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <string>
#include <vector>

#include "toolkit_driver.hpp"

namespace dialog_steps {

using step = std::function<void(Fl_Window&)>;

struct runner_state {
  std::vector<step> steps;
  std::size_t next = 0;
  Fl_Window* window = nullptr;
  // Toolkit waits to let pass before the next step; -1 when none is waiting.
  int waits = -1;
};

inline runner_state& runner() {
  static runner_state state;
  return state;
}

// The dialog takes in what a step did (a queued button) when the toolkit's wait
// that ran the step returns; the checks run inside every wait, so the next step
// is taken in the second wait after it, never in the same one.
inline void run_next(void* /*data*/) {
  runner_state& r = runner();
  if (r.waits < 0) {
    return;
  }
  if (r.waits > 0) {
    --r.waits;
    return;
  }
  r.waits = -1;
  if (r.next >= r.steps.size() || r.window == nullptr || !r.window->shown()) {
    return;
  }
  const step current = r.steps[r.next++];
  current(*r.window);
  if (r.next < r.steps.size()) {
    r.waits = 1;
  }
  toolkit_driver::wake_soon();
}

// Takes the steps one after the other on the next dialog shown. The last step
// should end the dialog.
inline void drive(std::vector<step> steps) {
  static const bool installed = [] {
    Fl::add_check(run_next);
    return true;
  }();
  (void)installed;
  runner() = runner_state{std::move(steps), 0, nullptr, -1};
  toolkit_driver::when_dialog_shown([](Fl_Window& dialog) {
    runner().window = &dialog;
    runner().waits = 0;
    run_next(nullptr);
  });
}

template <class W> W* find_kind(Fl_Window& dialog, const std::string& label) {
  return dynamic_cast<W*>(toolkit_driver::find_widget(&dialog, [&label](Fl_Widget* w) {
    return dynamic_cast<W*>(w) != nullptr && w->label() != nullptr && label == w->label();
  }));
}

inline Fl_Browser* browser(Fl_Window& dialog) {
  return dynamic_cast<Fl_Browser*>(toolkit_driver::find_widget(
      &dialog, [](Fl_Widget* w) { return dynamic_cast<Fl_Browser*>(w) != nullptr; }));
}

inline std::vector<std::string> lines(Fl_Window& dialog) {
  std::vector<std::string> out;
  Fl_Browser* list = browser(dialog);
  for (int i = 1; list != nullptr && i <= list->size(); ++i) {
    out.emplace_back(list->text(i));
  }
  return out;
}

// A click on a button, queued as the toolkit queues it.
inline step press(const std::string& label) {
  return [label](Fl_Window& dialog) {
    Fl_Widget* button = toolkit_driver::find_labelled(&dialog, label);
    if (button != nullptr) {
      button->do_callback();
    } else {
      dialog.hide(); // a missing button ends the dialog: the test then fails on its result
    }
  };
}

// Sets input fields by their labels, then presses a button.
inline step fill_and_press(std::vector<std::pair<std::string, std::string>> fields,
                           const std::string& label) {
  return [fields, label](Fl_Window& dialog) {
    for (const auto& [field, text] : fields) {
      if (auto* input = find_kind<Fl_Input>(dialog, field)) {
        input->value(text.c_str());
      }
    }
    press(label)(dialog);
  };
}

inline step select_line(int line) {
  return [line](Fl_Window& dialog) {
    if (Fl_Browser* list = browser(dialog)) {
      list->value(line);
    }
  };
}

inline step look(const std::function<void(Fl_Window&)>& at) {
  return at;
}

} // namespace dialog_steps
