// Everything the editor, the chart view and the dialogs ask of the user outside
// their own widgets goes through one `user_dialogs`: the program fills it with the
// toolkit's windows, a test with scripted answers that it records. A new kind of
// question is a new member here, a toolkit answer in `toolkit_user_dialogs`, and
// a line in the tests' scripted user.
#pragma once

#include <functional>
#include <optional>

#include "util/strings.hpp"

class Fl_Window;
class plx_tpen_etat;
class plx_tpen_fichier;
class plx_tpen_transition;

namespace pellox {

// Whether the chosen file is to be read or written.
enum class file_mode { open, save };

// What the file chooser shows: its title, the pattern of the names it lists, and
// what it starts on: a name preset, or a folder ending with "/" to open it with no
// name preset.
struct file_request {
  file_mode mode = file_mode::open;
  String title;
  String pattern;
  String preset;
};

// A question with two answers. The first loses nothing: it is also what Escape and
// the window's close control answer.
struct two_answers {
  String title;
  String text;
  String safe;
  String act;
};

struct user_dialogs {
  // A message box; returns when the user closes it.
  std::function<void(const String& text)> message;
  // True when the user chose `act`.
  std::function<bool(const two_answers& question)> ask;
  // A one-line prompt with `initial` preset; "" when cancelled.
  std::function<String(const String& prompt, const String& initial)> prompt;
  // The file chosen, or none when cancelled.
  std::function<std::optional<String>(const file_request& request)> choose_file;
  // The long-message window with a report, `width` characters wide.
  std::function<void(const String& report, int width)> report;
  // The state and transition dialogs over `parent`: true on confirmation, with the
  // edited object in `result`; they may append new action names to `chart`'s
  // action table, and only when they confirm.
  std::function<bool(Fl_Window* parent, plx_tpen_fichier& chart, int state, plx_tpen_etat& result)>
      edit_state;
  std::function<bool(Fl_Window* parent, plx_tpen_fichier& chart, int transition,
                     plx_tpen_transition& result)>
      edit_transition;

  // The same questions, for callers that go on when a member was left empty (a
  // test that scripts only some of them): nothing shown, the safe answer taken.
  void tell(const String& text) const;
  bool answers_act(const two_answers& question) const;
  String answer_prompt(const String& prompt, const String& initial) const;
  std::optional<String> chosen_file(const file_request& request) const;
};

// The toolkit's message box, two-button question, one-line prompt, file chooser
// and long-message window. The state and transition dialogs live a floor higher:
// `program_dialogs` (dialogs/) adds them.
user_dialogs toolkit_user_dialogs();

// The toolkit's file chooser; the one place the program calls it. What the user
// types is taken as it is: an absolute path, or a name or relative path within the
// folder the chooser shows.
std::optional<String> toolkit_choose_file(const file_request& request);

// The file a typed text names: `typed` itself when absolute (or when there is no
// folder), else `typed` within `folder`.
String chosen_path(const String& typed, const String& folder);

} // namespace pellox
