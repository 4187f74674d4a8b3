// Driving the toolkit's modal dialogs from inside a test: an action runs from a
// timeout while the dialog's own loop waits, finds the dialog's widgets and uses
// them as a user would.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <string>

namespace toolkit_driver {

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

// The toolkit runs due timeouts at the start of a wait and then sleeps until an
// event or the next timeout: an action run from a timeout is followed by one more,
// so that the loop waiting for its effect wakes up and looks.
// It keeps waking the loop while a window is shown, for a while, whatever the
// order in which the toolkit handles the action's effects.
inline int& wakes_left() {
  static int left = 0;
  return left;
}
inline void wake_again(void* /*data*/) {
  if (Fl::first_window() != nullptr && --wakes_left() > 0) {
    Fl::repeat_timeout(0.02, wake_again);
  }
}
inline void wake_soon() {
  wakes_left() = 500;
  Fl::add_timeout(0.01, wake_again);
}

// The action waiting for a dialog; one at a time is enough for a test.
struct pending_action {
  std::function<void(Fl_Window&)> action;
  Fl_Window* except = nullptr;
  int tries = 0;
};
inline pending_action& pending() {
  static pending_action slot;
  return slot;
}

inline void try_pending(void* /*data*/) {
  pending_action& p = pending();
  Fl_Window* top = Fl::first_window();
  if (top != nullptr && top != p.except && top->shown() && p.action) {
    auto action = std::move(p.action);
    p.action = nullptr;
    action(*top);
    wake_soon();
  } else if (++p.tries < 1000) {
    Fl::repeat_timeout(0.01, try_pending);
  }
}

// Runs `action` with the window shown on top (the modal dialog) as soon as the
// toolkit's loop turns; retries until a window other than `except` is shown.
inline void when_dialog_shown(std::function<void(Fl_Window&)> action, Fl_Window* except = nullptr) {
  pending() = pending_action{std::move(action), except, 0};
  Fl::add_timeout(0.01, try_pending);
}

} // namespace toolkit_driver
