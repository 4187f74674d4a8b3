// Playing a user's session in a list dialog while its own loop runs: once the
// dialog is shown, one step per turn of the loop, so that a button pressed in one
// step has been handled before the next step looks.
#pragma once

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/list_dialog.hpp"
#include "toolkit_driver.hpp"

namespace dialog_script {

using step = std::function<void(Fl_Window&)>;

// The unlabelled input, or the input with that label.
inline Fl_Input* field(Fl_Window& w, const char* label = nullptr) {
  return static_cast<Fl_Input*>(toolkit_driver::find_widget(&w, [label](Fl_Widget* x) {
    if (dynamic_cast<Fl_Input*>(x) == nullptr) {
      return false;
    }
    const bool unlabelled = x->label() == nullptr || *x->label() == '\0';
    return label == nullptr ? unlabelled : !unlabelled && std::string(label) == x->label();
  }));
}

inline Fl_Choice* choice(Fl_Window& w, const char* label) {
  return dynamic_cast<Fl_Choice*>(toolkit_driver::find_labelled(&w, label));
}

inline Fl_Browser* list(Fl_Window& w) {
  return static_cast<Fl_Browser*>(toolkit_driver::find_widget(
      &w, [](Fl_Widget* x) { return dynamic_cast<Fl_Browser*>(x) != nullptr; }));
}

inline std::vector<std::string> lines(Fl_Window& w) {
  std::vector<std::string> out;
  Fl_Browser* b = list(w);
  for (int i = 1; b != nullptr && i <= b->size(); ++i) {
    out.emplace_back(b->text(i));
  }
  return out;
}

// Presses a button as a click does: it joins the toolkit's queue of fired widgets.
inline void press(Fl_Window& w, const char* label) {
  Fl_Widget* button = toolkit_driver::find_labelled(&w, label);
  if (button != nullptr) {
    button->do_callback();
  } else {
    ADD_FAILURE() << "no button " << label;
  }
}

// Types into an input (the unlabelled one by default).
inline step type(const std::string& text, const char* label = nullptr) {
  return [text, label](Fl_Window& w) {
    Fl_Input* input = field(w, label);
    ASSERT_NE(input, nullptr);
    input->value(text.c_str());
  };
}

inline step click(const char* label) {
  return [label](Fl_Window& w) { press(w, label); };
}

inline step select_line(int line) {
  return [line](Fl_Window& w) {
    ASSERT_NE(list(w), nullptr);
    list(w)->value(line);
  };
}

// Chooses an item of a choice; a negative item chooses nothing.
inline step pick(const char* choice_label, int item) {
  return [choice_label, item](Fl_Window& w) {
    if (item < 0) {
      return;
    }
    Fl_Choice* c = choice(w, choice_label);
    ASSERT_NE(c, nullptr);
    c->value(item);
  };
}

// Several steps as one turn: all of them run before the loop looks.
inline step together(std::vector<step> steps) {
  return [steps](Fl_Window& w) {
    for (const step& s : steps) {
      s(w);
    }
  };
}

struct player {
  std::vector<step> steps;
  std::size_t next = 0;
  Fl_Window* window = nullptr;
  bool left_open = false;
};

inline player& current() {
  static player p;
  return p;
}

inline void watchdog(void* /*data*/) {
  player& p = current();
  if (p.window != nullptr && p.window->shown()) {
    // The script ended without closing the dialog: close whatever is on top (a
    // message box the script did not expect, then the dialog), so that the test
    // fails instead of waiting for ever.
    p.left_open = true;
    if (Fl_Window* top = Fl::first_window()) {
      top->hide();
    }
    Fl::repeat_timeout(0.1, watchdog);
  }
}

// Keeps the toolkit's waits short while a script plays.
inline void wake(void* /*data*/) {
  Fl::repeat_timeout(0.02, wake);
}

// Runs once per wait of the dialog's loop, and the loop handles the widgets fired
// between two waits: so a step sees the effect of the buttons the step before it
// pressed. (Timeouts cannot promise that: a late one makes the next one due in
// the same wait.)
inline void turn(void* /*data*/) {
  player& p = current();
  if (p.window == nullptr) {
    Fl_Window* top = Fl::first_window();
    if (top == nullptr || !top->shown()) {
      return;
    }
    p.window = top;
  }
  if (p.next < p.steps.size()) {
    step s = p.steps[p.next++];
    s(*p.window);
    if (p.next == p.steps.size()) {
      Fl::add_timeout(3.0, watchdog);
    }
  }
}

inline void stop() {
  Fl::remove_check(turn);
  Fl::remove_timeout(wake);
  Fl::remove_timeout(watchdog);
  current().window = nullptr;
}

// While it lives, the steps play in the next dialog shown: make it before the
// dialog's `activation`, keep it until the dialog is gone.
class session {
public:
  explicit session(std::vector<step> steps) {
    stop();
    current() = player{std::move(steps)};
    Fl::add_check(turn);
    Fl::add_timeout(0.02, wake);
  }
  ~session() { stop(); }
  session(const session&) = delete;
  session& operator=(const session&) = delete;
};

// True when the last script ended with its dialog still open.
inline bool left_open() {
  return current().left_open;
}

// The messages a dialog showed, in order.
struct recorder {
  std::vector<std::string> shown;
  pellox::tell_user sink() {
    return [this](const String& text) { shown.push_back(text); };
  }
};

} // namespace dialog_script
