// What the list dialogs of the declarations share (signals, types, functions,
// constants, pres, runs): a window of two groups, fields on the left and the list
// of declarations on the right, one text line per declaration; the refusals they
// show; and where their messages go.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "dialogs/dialog_loop.hpp"
#include "util/strings.hpp"

class Fl_Box;
class Fl_Browser;
class Fl_Button;
class Fl_Choice;
class Fl_Group;
class Fl_Input;
class Fl_Widget;
class Fl_Window;

namespace pellox {

// The text of the forms box that shows three lines at once.
String three_lines(const String& first, const String& second, const String& third);

// Refusals: the offending text between double quotes, a line break, then the reason.
// "\"2A\"\n is not a correct variable name" for what = "variable name".
String not_correct_message(const String& text, const String& what);
// "\"integer: A\"\n is already defined..."
String already_defined_message(const String& line);

// The window of a list dialog and its two groups: the left one (fields and
// buttons) keeps its size, the right one (the list) stretches with the window.
// The groups are left open in turn: build the left group's widgets after
// `begin_left`, the right group's after `begin_right`, then call `end`.
class list_dialog_window {
public:
  list_dialog_window(int w, int h);
  ~list_dialog_window();
  list_dialog_window(const list_dialog_window&) = delete;
  list_dialog_window& operator=(const list_dialog_window&) = delete;

  Fl_Group* begin_left(int x, int y, int w, int h);
  // The list's group; it becomes the window's resizable part.
  Fl_Group* begin_right(int x, int y, int w, int h);
  // Closes the groups and the window; `list` (in the right group) is what stretches.
  void end(Fl_Browser* list);

  Fl_Window& window() { return *window_; }

private:
  std::unique_ptr<Fl_Window> window_;
  Fl_Group* left_ = nullptr;
  Fl_Group* right_ = nullptr;
};

// Widgets of the dialogs, in the group being built, with their fonts.
// The caption at (30, 20, 260, 30): Times bold 12, the label inside the box.
Fl_Box* add_caption(const String& text);
// Times 12, or Times bold 12 for the buttons that end the dialog.
Fl_Button* add_button(int x, int y, int w, int h, const char* label, bool bold = false);
// Times 12 label and text; `label` may be null.
Fl_Input* add_input(int x, int y, int w, int h, const char* label = nullptr);
// Times 12; the items shown as they are (a type "_T" keeps its "_"), the first
// one selected when there is one.
Fl_Choice* add_choice(int x, int y, int w, int h, const char* label,
                      const std::vector<String>& items);
// A list that keeps one line selected.
Fl_Browser* add_hold_browser(int x, int y, int w, int h);

// The text of an item of a choice; "" for a negative item or one past the end.
String choice_item_text(const Fl_Choice& choice, int item);

// Lines of a browser, in order.
std::vector<String> browser_lines(const Fl_Browser& list);
// The selected line (counted from 1), 0 when none.
int selected_line(const Fl_Browser& list);
// Removes the selected line; nothing when none is selected.
void delete_selected_line(Fl_Browser& list);
// Replaces the text of the selected line, which stays selected.
void replace_selected_line(Fl_Browser& list, const String& text);

// The buttons every list dialog has besides its own: "del" takes the selected
// line of `list` away, "OK" confirms, "cancel" cancels.
struct list_buttons {
  Fl_Browser* list;
  Fl_Button* del;
  Fl_Button* ok;
  Fl_Button* cancel;
};
// What the dialog does when `fired` is one of them; any other widget leaves it open.
dialog_step list_dialog_step(Fl_Widget* fired, const list_buttons& buttons);

// Reads the text of an input without its leading and trailing spaces.
String trimmed_input(const Fl_Input& input);

} // namespace pellox
