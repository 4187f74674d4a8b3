#include "editor/editor_dialogs.hpp"

#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>

#include "messages/message_windows.hpp"

namespace pellox {

editor_dialogs toolkit_dialogs() {
  editor_dialogs dialogs;
  dialogs.message = [](const String& text) { fl_show_Smessages(text); };
  dialogs.input = [](const String& prompt, const String& initial) {
    return fl_show_Sinput(prompt, initial);
  };
  dialogs.choose_file = [](const String& title, const String& pattern,
                           const String& preset) -> std::optional<String> {
    const char* chosen = fl_file_chooser(title.c_str(), pattern.c_str(), preset.c_str());
    if (chosen == nullptr || *chosen == '\0') {
      return std::nullopt;
    }
    return String(chosen);
  };
  dialogs.discard = [](const String& question) {
    // The first button is the one Escape and the close control choose: going back
    // is the answer that loses nothing.
    fl_message_title("Unsaved changes");
    return fl_choice("%s", "Go back", "Discard", nullptr, question.c_str()) == 1;
  };
  dialogs.report = [](const String& report, int width) { fl_show_Sbigmessages(report, width); };
  return dialogs;
}

} // namespace pellox
