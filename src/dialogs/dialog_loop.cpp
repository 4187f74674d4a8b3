#include "dialogs/dialog_loop.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace pellox {

bool refuses_unstorable(plx_field field, const String& text, const user_dialogs& dialogs) {
  if (plx_text_storable(field, text)) {
    return false;
  }
  dialogs.tell(plx_refusal_message(field, text));
  return true;
}

bool run_dialog(Fl_Window* parent, Fl_Window& dialog,
                const std::function<dialog_step(Fl_Widget*)>& on_widget) {
  // A dialog opened over another dialog finds its parent inactive already: the
  // parent stays inactive until its own dialog ends.
  const bool parent_was_active = parent != nullptr && parent->active() != 0;
  if (parent_was_active) {
    parent->deactivate();
  }
  dialog.hotspot(&dialog);
  dialog.set_modal();
  dialog.show();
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
        step = dialog_step::cancel;
      } else if (dialog.contains(fired)) {
        step = on_widget(fired);
      }
    }
  }
  dialog.hide();
  if (parent_was_active) {
    parent->activate();
  }
  return step == dialog_step::confirm;
}

} // namespace pellox
