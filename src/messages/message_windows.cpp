#include "messages/message_windows.hpp"

#include <algorithm>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Multi_Browser.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include "util/atomic_file.hpp"

void fl_show_Smessages(const String& text) {
  // A title the user (and a test driving the window) can tell the box by.
  fl_message_title("Message");
  // Through "%s", so that a "%" of the text is shown and never read as a directive.
  fl_message("%s", pellox::wrap_message(text).c_str());
}

String fl_show_Sinput(const String& prompt, const String& initial) {
  fl_message_title("Input");
  const char* answer = fl_input("%s", initial.c_str(), prompt.c_str());
  return answer != nullptr ? String(answer) : String();
}

namespace pellox {

String wrap_message(const String& text, std::size_t width) {
  if (width == 0) {
    return text;
  }
  String out;
  String rest = text;
  bool first = true;
  do {
    String line = next_record(rest, '\n', rest);
    if (!first) {
      out += '\n';
    }
    first = false;
    while (line.size() > width) {
      // The last blank or "/" that keeps the line within the width; a blank is
      // dropped, a "/" stays at the end of its line.
      std::size_t cut = line.find_last_of(" /", width);
      std::size_t next = cut;
      if (cut == String::npos || cut == 0) {
        cut = width;
        next = width;
      } else if (line[cut] == '/') {
        ++cut;
        next = cut;
      } else {
        next = cut + 1;
      }
      out += line.substr(0, cut) + '\n';
      line.erase(0, next);
    }
    out += line;
  } while (!rest.empty());
  if (!text.empty() && text.back() == '\n') {
    out += '\n';
  }
  return out;
}

namespace {

// The answer the question window was closed with.
struct question_state {
  bool act = false;
  bool done = false;
};

void answer_safe(Fl_Widget* /*w*/, void* data) {
  static_cast<question_state*>(data)->done = true;
}

void answer_act(Fl_Widget* /*w*/, void* data) {
  auto* state = static_cast<question_state*>(data);
  state->act = true;
  state->done = true;
}

} // namespace

bool show_question(const two_answers& question, const std::function<void(Fl_Window&)>& shown) {
  const String text = wrap_message(question.text, 70);
  int lines = 1;
  for (char c : text) {
    lines += c == '\n' ? 1 : 0;
  }
  const int text_h = 20 * lines + 10;
  Fl_Window window(460, text_h + 60, question.title.c_str());
  Fl_Box box(10, 10, 440, text_h);
  box.copy_label(text.c_str());
  box.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
  // The safe answer on the right, where the default button stands, and taking
  // Enter; the other one with "&" before its first letter: Alt and that letter.
  Fl_Return_Button safe(330, text_h + 20, 120, 30);
  safe.copy_label(question.safe.c_str());
  Fl_Button act(200, text_h + 20, 120, 30);
  act.copy_label(("&" + question.act).c_str());
  // Each button as wide as its answer needs ("Edit the condition"), the Enter
  // button's arrow counted; the window widens when they need more room.
  const auto needed = [](Fl_Button& button, int arrow) {
    int w = 0;
    int h = 0;
    button.measure_label(w, h);
    return std::max(120, w + 20 + arrow);
  };
  const int safe_w = needed(safe, safe.h());
  const int act_w = needed(act, 0);
  const int width = std::max(460, act_w + safe_w + 30);
  window.size(width, window.h());
  safe.resize(width - 10 - safe_w, safe.y(), safe_w, safe.h());
  act.resize(safe.x() - 10 - act_w, act.y(), act_w, act.h());
  window.end();
  window.set_modal();
  question_state state;
  // Escape and the close control reach the window's callback: the safe answer.
  window.callback(answer_safe, &state);
  safe.callback(answer_safe, &state);
  act.callback(answer_act, &state);
  window.hotspot(&safe);
  window.show();
  // Enter presses the default button; the other one is not focused, so no key
  // but its own (or a click) chooses it.
  safe.take_focus();
  if (shown) {
    shown(window);
  }
  while (!state.done && window.shown()) {
    Fl::wait();
  }
  window.hide();
  return state.act;
}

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
