#include "messages/user_dialogs.hpp"

#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>

#include "messages/message_windows.hpp"

namespace pellox {

void user_dialogs::tell(const String& text) const {
  if (message) {
    message(text);
  }
}

bool user_dialogs::answers_act(const two_answers& question) const {
  return ask && ask(question);
}

String user_dialogs::answer_prompt(const String& text, const String& initial) const {
  return prompt ? prompt(text, initial) : String();
}

std::optional<String> user_dialogs::chosen_file(const file_request& request) const {
  return choose_file ? choose_file(request) : std::nullopt;
}

std::optional<String> toolkit_choose_file(const file_request& request) {
  // The toolkit's chooser takes a new name as well as an existing one, so the
  // same window serves both modes.
  const char* chosen =
      fl_file_chooser(request.title.c_str(), request.pattern.c_str(), request.preset.c_str());
  if (chosen == nullptr || *chosen == '\0') {
    return std::nullopt;
  }
  return String(chosen);
}

user_dialogs toolkit_user_dialogs() {
  user_dialogs dialogs;
  dialogs.message = [](const String& text) { fl_show_Smessages(text); };
  dialogs.ask = [](const two_answers& question) {
    // The first button is the one Escape and the close control choose.
    fl_message_title(question.title.c_str());
    return fl_choice("%s", question.safe.c_str(), question.act.c_str(), nullptr,
                     question.text.c_str()) == 1;
  };
  dialogs.prompt = [](const String& prompt, const String& initial) {
    return fl_show_Sinput(prompt, initial);
  };
  dialogs.choose_file = toolkit_choose_file;
  dialogs.report = [](const String& report, int width) {
    show_big_messages(report, width, toolkit_user_dialogs());
  };
  return dialogs;
}

} // namespace pellox
