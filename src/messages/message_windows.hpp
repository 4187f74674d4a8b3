// The message box, the one-line prompt, the long-message window that shows the
// reports of the checks, and the About box: Strings in, the toolkit's dialogs out.
#pragma once

#include <functional>
#include <vector>

#include "messages/user_dialogs.hpp"
#include "util/strings.hpp"

class Fl_Window;

// Shows `text` as it is in the toolkit's modal message box (a "%" is no format
// directive) and returns when the user closes it.
void fl_show_Smessages(const String& text);

// The toolkit's one-line input dialog with `prompt` as its label and `initial`
// preset; the text entered, or "" when the dialog is cancelled.
String fl_show_Sinput(const String& prompt, const String& initial);

namespace pellox {

// The text cut into lines of at most `width` characters, so that a message box
// stays within the screen: each line is broken at its last blank or "/" that
// fits, or after `width` characters when there is none. Line feeds stay.
String wrap_message(const String& text, std::size_t width = 80);

// A question with two answers in a window of its own. The safe answer is the
// default button: Enter, Escape and the close control choose it; the other
// answer needs a click or Alt and its first letter. True when the user chose
// `act`. `shown` (when set) is called once the window is shown, with the window.
bool show_question(const two_answers& question, const std::function<void(Fl_Window&)>& shown = {});

// The About box's text.
String about_text(const String& version);

// The lines the long-message window lists for a text: cut at every line feed, a
// final line feed adding no empty last line, an empty text giving one empty line.
std::vector<String> message_lines(const String& text);

// The long-message window asking `dialogs` for the file to save into, and telling
// through them when the text could not be written. `shown` (when set) is called
// once the window is shown, with the window: tests press its buttons.
void show_big_messages(const String& text, int width, const user_dialogs& dialogs,
                       const std::function<void(Fl_Window&)>& shown = {});

// What the "save" button of the long-message window asks the file chooser.
file_request message_file_request();

// Writes `text` unchanged into `file`, created or truncated; false with a
// one-line reason naming the file when it cannot.
bool save_message_text(const String& file, const String& text, String* why);

} // namespace pellox
