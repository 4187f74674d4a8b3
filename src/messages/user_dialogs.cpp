#include "messages/user_dialogs.hpp"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/filename.H>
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

String chosen_path(const String& typed, const String& folder) {
  if (typed.empty() || typed[0] == '/' || folder.empty()) {
    return typed;
  }
  return folder + (folder.back() == '/' ? "" : "/") + typed;
}

namespace {

// The first widget of `group` (and of its groups, not of other windows) of type T.
template <class T> T* first_of(Fl_Group* group) {
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* child = group->child(i);
    if (auto* found = dynamic_cast<T*>(child)) {
      return found;
    }
    Fl_Group* inner = child->as_group();
    if (inner != nullptr && child->as_window() == nullptr) {
      if (T* found = first_of<T>(inner)) {
        return found;
      }
    }
  }
  return nullptr;
}

// The chooser's own reaction to typing makes every keystroke absolute against the
// folder the program runs in, rewriting the field and moving the cursor: a name
// could not be typed. The field is left as typed; OK is offered while it holds
// something, and Enter reaches OK.
void name_typed(Fl_Widget* field, void* ok) {
  auto* input = static_cast<Fl_Input*>(field);
  if (input->size() > 0) {
    static_cast<Fl_Widget*>(ok)->activate();
  } else {
    static_cast<Fl_Widget*>(ok)->deactivate();
  }
}

} // namespace

std::optional<String> toolkit_choose_file(const file_request& request) {
  Fl_File_Chooser chooser(nullptr, request.pattern.c_str(),
                          request.mode == file_mode::save ? Fl_File_Chooser::CREATE
                                                          : Fl_File_Chooser::SINGLE,
                          request.title.c_str());
  if (!request.preset.empty()) {
    chooser.value(request.preset.c_str());
  }
  Fl_Window* window = chooser.newButton->window();
  auto* field = window != nullptr ? first_of<Fl_File_Input>(window) : nullptr;
  auto* ok = window != nullptr ? first_of<Fl_Return_Button>(window) : nullptr;
  if (field != nullptr && ok != nullptr) {
    field->callback(name_typed, ok);
    field->when(FL_WHEN_CHANGED);
    name_typed(field, ok);
  }
  for (;;) {
    chooser.show();
    while (chooser.shown()) {
      Fl::wait();
    }
    const char* typed = chooser.value();
    if (typed == nullptr || *typed == '\0') {
      return std::nullopt;
    }
    const char* folder = chooser.directory();
    const String path = chosen_path(typed, folder != nullptr ? folder : "");
    // A folder typed and confirmed is opened, as a double click opens it.
    if (!fl_filename_isdir(path.c_str())) {
      return path;
    }
    chooser.directory(path.c_str());
    if (field != nullptr) {
      field->value("");
      name_typed(field, ok);
    }
  }
}

user_dialogs toolkit_user_dialogs() {
  user_dialogs dialogs;
  dialogs.message = [](const String& text) { fl_show_Smessages(text); };
  dialogs.ask = [](const two_answers& question) { return show_question(question); };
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
