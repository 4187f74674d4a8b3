// The message box, the one-line prompt, the long-message window that shows the
// reports of the checks, and the About box: Strings in, the toolkit's dialogs out.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "util/strings.hpp"

class Fl_Window;

// Shows `text` as it is in the toolkit's modal message box (a "%" is no format
// directive) and returns when the user closes it.
void fl_show_Smessages(const String& text);

// The toolkit's one-line input dialog with `prompt` as its label and `initial`
// preset; the text entered, or "" when the dialog is cancelled.
String fl_show_Sinput(const String& prompt, const String& initial);

// The long-message window, `width` characters wide: the lines of `text`, a "save"
// button that writes `text` unchanged into a file the user chooses, and "Quit".
// Returns on "Quit", and also when the window is closed by the window manager or
// with Escape.
void fl_show_Sbigmessages(const String& text, int width);

// The About box: a credits line with the name and `version`.
void fl_show_ms(const String& version);

namespace pellox {

// The About box's text.
String about_text(const String& version);

// The lines the long-message window lists for a text: cut at every line feed, a
// final line feed adding no empty last line, an empty text giving one empty line.
std::vector<String> message_lines(const String& text);

// What the long-message window asks of the user besides its own buttons; the
// toolkit's file selector and message box by default, a test's answers otherwise.
struct big_messages_hooks {
  // The file to save into, or none when the user cancels.
  std::function<std::optional<String>()> ask_file;
  // Tells the user that the text could not be written.
  std::function<void(const String&)> tell;
  // Called once the window is shown, with the window: tests press its buttons.
  std::function<void(Fl_Window&)> shown;
};

big_messages_hooks toolkit_big_messages_hooks();

void show_big_messages(const String& text, int width, const big_messages_hooks& hooks);

// Writes `text` unchanged into `file`, created or truncated; false with a
// one-line reason naming the file when it cannot.
bool save_message_text(const String& file, const String& text, String* why);

} // namespace pellox
