// Driving the toolkit's modal windows from inside a test, as a user does: a
// session plays its steps in the modal window on top while that window's own
// loop runs, one step per turn of the loop, so that what a step pressed has been
// handled before the next step looks or types.
//
// The steps run from a check, never from a timeout: a check runs once in every
// wait of the toolkit, and a dialog's loop reads the widgets fired in a wait
// before it waits again. A timeout cannot promise that: the toolkit carries a
// late timeout's delay into the next one added, which can then fall due in the
// same wait, and two steps would run before the dialog took in the first.
#pragma once

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "messages/user_dialogs.hpp"

namespace dialog_driver {

// ---------------------------------------------------------------- finding widgets

// The first widget under `group`, depth first, for which `match` holds.
inline Fl_Widget* find_widget(Fl_Group* group, const std::function<bool(Fl_Widget*)>& match) {
  if (group == nullptr) {
    return nullptr;
  }
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* child = group->child(i);
    if (match(child)) {
      return child;
    }
    if (Fl_Group* inner = child->as_group()) {
      if (Fl_Widget* found = find_widget(inner, match)) {
        return found;
      }
    }
  }
  return nullptr;
}

inline Fl_Widget* find_labelled(Fl_Group* group, const std::string& label) {
  return find_widget(
      group, [&label](Fl_Widget* w) { return w->label() != nullptr && label == w->label(); });
}

// The input with that label; without a label, the unlabelled input.
inline Fl_Input* field(Fl_Window& w, const char* label = nullptr) {
  return static_cast<Fl_Input*>(find_widget(&w, [label](Fl_Widget* x) {
    if (dynamic_cast<Fl_Input*>(x) == nullptr) {
      return false;
    }
    const bool unlabelled = x->label() == nullptr || *x->label() == '\0';
    return label == nullptr ? unlabelled : !unlabelled && std::string(label) == x->label();
  }));
}

inline Fl_Choice* choice(Fl_Window& w, const char* label) {
  return dynamic_cast<Fl_Choice*>(find_labelled(&w, label));
}

inline Fl_Browser* list(Fl_Window& w) {
  return static_cast<Fl_Browser*>(
      find_widget(&w, [](Fl_Widget* x) { return dynamic_cast<Fl_Browser*>(x) != nullptr; }));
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
  Fl_Widget* button = find_labelled(&w, label);
  if (button != nullptr) {
    button->do_callback();
  } else {
    ADD_FAILURE() << "no button " << label;
  }
}

// ---------------------------------------------------------------- steps

// What the user does in one turn, given the modal window on top.
using step = std::function<void(Fl_Window&)>;

// Types into an input (the unlabelled one by default).
inline step type(const std::string& text, const char* label = nullptr) {
  return [text, label](Fl_Window& w) {
    Fl_Input* input = field(w, label);
    ASSERT_NE(input, nullptr) << "no input " << (label != nullptr ? label : "without label");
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
    ASSERT_NE(c, nullptr) << "no choice " << choice_label;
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

// ---------------------------------------------------------------- playing

struct player {
  std::vector<step> steps;
  std::size_t next = 0;
  bool left_open = false;
};

inline player& current() {
  static player p;
  return p;
}

// The script ended without closing its window: close whatever is modal (a
// message box the script did not expect, then the dialog), so that the test
// fails instead of waiting for ever.
inline void watchdog(void* /*data*/) {
  if (Fl_Window* open = Fl::modal()) {
    current().left_open = true;
    open->hide();
    Fl::repeat_timeout(0.1, watchdog);
  }
}

// Keeps the toolkit's waits short while a script plays: a dialog's loop
// otherwise sleeps until the next event.
inline void wake(void* /*data*/) {
  Fl::repeat_timeout(0.02, wake);
}

// Once per wait: the next step, in the modal window on top.
inline void turn(void* /*data*/) {
  player& p = current();
  Fl_Window* top = Fl::modal();
  if (top == nullptr || !top->shown() || p.next >= p.steps.size()) {
    return;
  }
  const step s = p.steps[p.next++];
  s(*top);
  if (p.next == p.steps.size()) {
    Fl::add_timeout(10.0, watchdog);
  }
}

// From inside a step: one more step, played after the others, once the loop has
// taken in what this one did.
inline void then(step next) {
  current().steps.push_back(std::move(next));
}

inline void stop() {
  Fl::remove_check(turn);
  Fl::remove_timeout(wake);
  Fl::remove_timeout(watchdog);
}

// While it lives, the steps play in the modal windows shown, the first step in
// the first turn of the first one: make it before the call that shows the
// window, keep it until the call returns. The last step should close the window.
// Every step must have run and the window must be closed when it ends.
class session {
public:
  explicit session(std::vector<step> steps) {
    stop();
    current() = player{std::move(steps)};
    Fl::add_check(turn);
    Fl::add_timeout(0.02, wake);
  }
  ~session() {
    stop();
    const player& p = current();
    EXPECT_EQ(p.next, p.steps.size()) << "steps left unplayed: the window closed before them";
    EXPECT_FALSE(p.left_open) << "the script left its window open";
    current() = player{};
  }
  session(const session&) = delete;
  session& operator=(const session&) = delete;
};

// The messages a window gave through its seam instead of a message box, in order.
struct recorder {
  std::vector<std::string> shown;
  std::function<void(const std::string&)> sink() {
    return [this](const std::string& text) { shown.push_back(text); };
  }
  // Dialogs that only tell, into `shown`.
  pellox::user_dialogs dialogs() {
    pellox::user_dialogs told;
    told.message = sink();
    return told;
  }
};

} // namespace dialog_driver
