/*
 * Puts a String into a toolkit input field or browser list, doing nothing when the widget is null
 * or of another kind; the last function scans every line before appending.
 */
#include "messages/widget_text.hpp"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Input_.H>
#include <cstring>

void fl_set_Sinput(Fl_Widget* input, const String& text) {
  auto* field = dynamic_cast<Fl_Input_*>(input);
  if (field == nullptr) {
    return;
  }
  // The length is given so that a text holding a NUL byte is not cut short.
  field->value(text.data(), static_cast<int>(text.size()));
}

void fl_add_browser_Sline(Fl_Widget* browser, const String& line) {
  auto* list = dynamic_cast<Fl_Browser*>(browser);
  if (list == nullptr) {
    return;
  }
  // The line goes in as a C string, so it ends at any NUL byte.
  list->add(line.c_str());
}

int fl_add_browser_Sline_if_new(Fl_Browser* browser, const String& line) {
  if (browser == nullptr) {
    return 0;
  }
  // Browser lines are numbered from 1 through size().
  for (int i = 1; i <= browser->size(); ++i) {
    const char* text = browser->text(i);
    if (text != nullptr && line == text) {
      return 0;
    }
  }
  browser->add(line.c_str());
  return 1;
}
