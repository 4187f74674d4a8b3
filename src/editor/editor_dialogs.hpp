// What the editor asks the user outside its own window: message boxes, the
// module-name prompt, the file chooser, the unsaved-changes question and the
// long-message window. The toolkit's dialogs in the program; a test gives its own
// answers and records what was shown.
#pragma once

#include <functional>
#include <optional>

#include "util/strings.hpp"

namespace pellox {

struct editor_dialogs {
  // A message box; returns when the user closes it.
  std::function<void(const String& text)> message;
  // The one-line prompt; "" when cancelled.
  std::function<String(const String& prompt, const String& initial)> input;
  // The file chooser with its title, pattern and preset name; none when cancelled.
  std::function<std::optional<String>(const String& title, const String& pattern,
                                      const String& preset)>
      choose_file;
  // The question before changes are thrown away: true to discard, false to go back.
  std::function<bool(const String& question)> discard;
  // The long-message window with a report, `width` characters wide.
  std::function<void(const String& report, int width)> report;
};

// The toolkit's dialogs.
editor_dialogs toolkit_dialogs();

// The question asked before New, Load or Quit throws away unsaved changes.
inline constexpr const char* unsaved_question = "The chart has unsaved changes. Discard them?";

} // namespace pellox
