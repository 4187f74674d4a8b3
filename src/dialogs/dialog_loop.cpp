#include "dialogs/dialog_loop.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace pellox {

namespace {

// The dialog that ended last was closed by a click (a press and release that did
// not move): its second click may follow on whatever lies under it.
bool closed_by_click = false;

} // namespace

bool press_belongs_to_closed_dialog() {
  const bool belongs = closed_by_click && Fl::event_clicks() > 0;
  closed_by_click = false;
  return belongs;
}

bool refuses_unstorable(plx_field field, const String& text, const user_dialogs& dialogs) {
  if (plx_text_storable(field, text)) {
    return false;
  }
  dialogs.tell(plx_refusal_message(field, text));
  return true;
}

bool run_dialog(Fl_Window* parent, Fl_Window& dialog,
                const std::function<dialog_step(Fl_Widget*)>& on_widget) {
  return run_dialog(parent, dialog, on_widget, [] { return true; });
}

bool run_dialog(Fl_Window* parent, Fl_Window& dialog,
                const std::function<dialog_step(Fl_Widget*)>& on_widget,
                const std::function<bool()>& may_close, Fl_Widget* first_field) {
  // A dialog opened over another dialog finds its parent inactive already: the
  // parent stays inactive until its own dialog ends.
  const bool parent_was_active = parent != nullptr && parent->active() != 0;
  if (parent_was_active) {
    parent->deactivate();
  }
  dialog.hotspot(&dialog);
  dialog.set_modal();
  dialog.show();
  if (first_field != nullptr && first_field->take_focus() == 0) {
    Fl::focus(first_field);
  }
  dialog_step step = dialog_step::stay;
  while (step == dialog_step::stay) {
    if (!dialog.shown()) {
      step = dialog_step::cancel;
      break;
    }
    Fl::wait();
    while (Fl_Widget* fired = Fl::readqueue()) {
      if (step != dialog_step::stay) {
        continue;
      }
      if (fired == &dialog) {
        step = may_close() ? dialog_step::cancel : dialog_step::stay;
        // The toolkit hides a window as it reports its closing: one that stays is
        // shown again.
        if (step == dialog_step::stay && !dialog.shown()) {
          dialog.show();
        }
      } else if (dialog.contains(fired)) {
        step = on_widget(fired);
      }
    }
  }
  closed_by_click = Fl::event() == FL_RELEASE && Fl::event_is_click() != 0;
  dialog.hide();
  if (parent_was_active) {
    parent->activate();
  }
  return step == dialog_step::confirm;
}

} // namespace pellox
