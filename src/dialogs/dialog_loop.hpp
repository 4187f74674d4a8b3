// The loop every dialog of the editor runs while it is shown: the editor window
// is inactive, the dialog waits for its widgets in the toolkit's own wait, and
// closing its window counts as cancelling. Also every dialog's refusal of a text
// a chart file could not hold.
#pragma once

#include <functional>

#include "chartfile/storable.hpp"
#include "messages/user_dialogs.hpp"
#include "util/strings.hpp"

class Fl_Widget;
class Fl_Window;

namespace pellox {

// What the dialog does after one of its widgets fired.
enum class dialog_step { stay, confirm, cancel };

// Deactivates `parent` (when there is one), shows `dialog` under the mouse on top
// of it and hands every widget of the dialog that fires to `on_widget` until it
// answers confirm or cancel, or until the window is closed (cancel). The dialog
// is then hidden and the parent made active again (unless it was already
// inactive, as under another dialog). True when confirmed. Widgets of other
// windows that fire meanwhile are taken from the queue and dropped.
// Widgets report by the toolkit's default callback (the event queue), so the
// dialog's buttons must keep it.
bool run_dialog(Fl_Window* parent, Fl_Window& dialog,
                const std::function<dialog_step(Fl_Widget*)>& on_widget);
// The same; closing the window (its close control or Escape) cancels only when
// `may_close` answers true (it may ask the user). The keyboard starts in
// `first_field` when there is one (the dialog's first text field), so that the
// user can type at once.
bool run_dialog(Fl_Window* parent, Fl_Window& dialog,
                const std::function<dialog_step(Fl_Widget*)>& on_widget,
                const std::function<bool()>& may_close, Fl_Widget* first_field = nullptr);

// True for the press that ends a double click whose first click closed a dialog
// (the dialog's window is gone, the second click lands on what was under it):
// such a press, and the drag and release after it, belong to the dialog. Any other
// press forgets the closing click.
bool press_belongs_to_closed_dialog();

// True when a chart file could not hold `text` as a `field`: the user is then
// told why through `dialogs`, and the dialog refuses the text.
bool refuses_unstorable(plx_field field, const String& text, const user_dialogs& dialogs);

} // namespace pellox
