#include "messages/message_windows.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Multi_Browser.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include "util/atomic_file.hpp"

void fl_show_Smessages(const String& text) {
  // A title the user (and a test driving the window) can tell the box by.
  fl_message_title("Message");
  // Through "%s", so that a "%" of the text is shown and never read as a directive.
  fl_message("%s", text.c_str());
}

String fl_show_Sinput(const String& prompt, const String& initial) {
  fl_message_title("Input");
  const char* answer = fl_input("%s", initial.c_str(), prompt.c_str());
  return answer != nullptr ? String(answer) : String();
}

namespace pellox {

String about_text(const String& version) {
  return "pellox " + version +
         ": draw synchronous reactive charts as automata and SyncCharts, check them, and "
         "export them as Light Esterel modules and xfig drawings.";
}

std::vector<String> message_lines(const String& text) {
  std::vector<String> lines;
  String rest = text;
  do {
    lines.push_back(next_record(rest, '\n', rest));
  } while (!rest.empty());
  return lines;
}

bool save_message_text(const String& file, const String& text, String* why) {
  return write_file_atomically(
      file,
      [&text](std::ostream& out) {
        out << text;
        return true;
      },
      why);
}

file_request message_file_request() {
  return file_request{file_mode::save, "save message", "*.txt", ""};
}

namespace {

// The window manager's close control and Escape both reach the window's callback:
// the window is hidden and the loop below ends as if "Quit" had been pressed.
void close_messages(Fl_Widget* window, void* /*data*/) {
  window->hide();
}

} // namespace

void show_big_messages(const String& text, int width, const user_dialogs& dialogs,
                       const std::function<void(Fl_Window&)>& shown) {
  const int list_width = width * 6;
  Fl_Window window(list_width + 10, 570, "Messages");
  Fl_Multi_Browser list(5, 10, list_width, 500);
  Fl_Button quit(250, 530, 50, 30, "Quit");
  Fl_Button save(80, 530, 50, 30, "save");
  window.end();
  window.set_modal();
  window.callback(close_messages);
  for (const String& line : message_lines(text)) {
    // A report line is shown as it is: "@." ends the browser's formatting
    // directives before a line that starts with their "@".
    list.add((line.empty() || line[0] != '@' ? line : "@." + line).c_str());
  }
  window.show();
  if (shown) {
    shown(window);
  }

  bool running = true;
  while (running && window.shown()) {
    Fl::wait();
    // Every widget queued meanwhile is taken, those of other windows without effect.
    while (Fl_Widget* used = Fl::readqueue()) {
      if (used == &quit) {
        running = false;
      } else if (used == &save) {
        const std::optional<String> file = dialogs.chosen_file(message_file_request());
        String why;
        if (file && !save_message_text(*file, text, &why)) {
          dialogs.tell("THE MESSAGES WERE NOT SAVED!\n" + why);
        }
      }
    }
  }
  window.hide();
}

} // namespace pellox
