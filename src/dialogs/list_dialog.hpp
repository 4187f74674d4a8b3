// What the list dialogs of the declarations share (signals, types, functions,
// constants, pres, runs): a window of two groups, fields on the left and the list
// of declarations on the right, one text line per declaration; the refusals they
// show; and where their messages go.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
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
  // The window never gets smaller than it was built, so that every button shows.
  void end(Fl_Browser* list);

  Fl_Window& window() { return *window_; }
  int window_height() const;
  // The window's title: what the dialog declares ("Inputs", "Runs").
  void title(const String& text);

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
// Selects the item of `choice` that reads `text`; nothing when none does.
void select_item(Fl_Choice& choice, const String& text);

// The buttons every list dialog has besides its own: "del" takes the selected
// line of `list` away, "modify" puts what the fields say in its place, "OK"
// confirms, "Cancel" cancels.
struct list_buttons {
  Fl_Browser* list;
  Fl_Button* del;
  Fl_Button* modify;
  Fl_Button* ok;
  Fl_Button* cancel;
};
// What a list dialog declares.
enum class list_kind { signal, type, function, constant, pre, run };
// What the user asks of a line.
enum class list_change { remove, modify };
// Builds the common part of a list dialog at its places: its "del" and "modify"
// buttons named after what it declares ("del signal", "modify signal"), "OK" and
// "Cancel" (in the left group), then its right group and the list in it; and ends
// the window.
list_buttons add_list_part(list_dialog_window& frame, list_kind kind);

// What the dialog does when `fired` is one of them; any other widget leaves it open.
dialog_step list_dialog_step(Fl_Widget* fired, const list_buttons& buttons);

// Reads the text of an input without its leading and trailing spaces.
String trimmed_input(const Fl_Input& input);
// The name typed in `input`, trimmed, when it is one: none for an empty field,
// none with the user told why for an incorrect `what` ("variable name").
std::optional<String> typed_name(const Fl_Input& input, const String& what,
                                 const user_dialogs& dialogs);

// Return in `field` fires it (the dialog then adds what was typed); Return
// elsewhere presses `ok`.
void return_keys(Fl_Input& field, Fl_Button& ok);
// Gives the keyboard to `input`.
void take_focus_of(Fl_Input& input);
// Shows that line (counted from 1) of the list, scrolling it into view.
void show_line(Fl_Browser& list, int line);
bool line_in_view(const Fl_Browser& list, int line);

// Whether `fired` is that input or button.
bool is_widget(const Fl_Widget* fired, const Fl_Input* input);
bool is_widget(const Fl_Widget* fired, const Fl_Button* button);
bool is_widget(const Fl_Widget* fired, const Fl_Browser* list);

// Adds a line at the end of a browser.
void add_line(Fl_Browser& list, const String& text);
// Removes that line (counted from 1).
void remove_line(Fl_Browser& list, int line);

// How a list dialog shows its records: `line` gives a record's text in the list;
// `parse` reads such a text back (what the dialog gives is its kept records, so a
// line is never read back to get its record).
template <class Record> struct record_format {
  String (*line)(const Record&);
  Record (*parse)(const String&);
};

// A list dialog: its window, the list of its records, the buttons every one of
// them has ("del", "OK", "cancel"), and the records, kept beside the list's lines
// in the same order, so that what the dialog gives back on "OK" is exactly what
// it was given, plus and minus what the user added and deleted.
// The dialog's own widgets are built in `frame()` between its `begin_left` and
// `end`, then `attach` names the list and the three buttons and fills the list.
template <class Record> class list_dialog {
public:
  list_dialog(Fl_Window* parent, int w, int h, record_format<Record> format, user_dialogs dialogs)
      : parent_(parent), frame_(w, h), format_(format), dialogs_(std::move(dialogs)) {}

  list_dialog_window& frame() { return frame_; }
  // Titles the window and opens its left group, `left_width` wide and as high as
  // the window, with the dialog's caption at its top (returned).
  Fl_Box* begin(const String& title, const String& caption, int left_width = 349) {
    frame_.title(title);
    frame_.begin_left(0, 0, left_width, frame_.window_height());
    return add_caption(caption);
  }
  Fl_Browser& list() { return *buttons_.list; }

  // `name` is the field a new record starts from, `add` adds what was typed
  // there (with its refusals; it empties the field when the record is taken).
  void attach(const list_buttons& buttons, const std::vector<Record>& records, Fl_Input* name,
              std::function<void()> add_typed) {
    buttons_ = buttons;
    name_ = name;
    add_ = std::move(add_typed);
    return_keys(*name_, *buttons_.ok);
    for (const Record& record : records) {
      add(record);
    }
    show_line(*buttons_.list, 1);
    given_ = lines();
  }

  // Builds the common part at its places (see add_list_part) and attaches it.
  void finish(list_kind kind, const std::vector<Record>& records, Fl_Input* name,
              std::function<void()> add_typed) {
    attach(add_list_part(frame_, kind), records, name, std::move(add_typed));
  }

  // Adds the record at the end of the list (while "modify" runs: puts it in the
  // place of the selected one), unless another line reads the same (false).
  bool add_if_new(const Record& record) {
    const String text = format_.line(record);
    const Record* replaced = being_modified();
    for (const Record& kept : records_) {
      if (&kept != replaced && format_.line(kept) == text) {
        return false;
      }
    }
    if (replaced != nullptr) {
      replace_selected(record);
      show_line(*buttons_.list, selected_line(*buttons_.list));
    } else {
      add(record);
    }
    return true;
  }
  const std::vector<Record>& records() const { return records_; }
  // Asked before "del" takes a record away or "modify" replaces it: false keeps
  // it as it is (the check tells why).
  void check_change(std::function<bool(const Record&, list_change)> allowed) {
    change_allowed_ = std::move(allowed);
  }
  // Fills the fields with a record: the line selected in the list, so that it
  // can be changed there and put back with "modify".
  void show_selected_with(std::function<void(const Record&)> show) { show_ = std::move(show); }
  // While "modify" runs, the record it replaces; null otherwise. It is not a
  // duplicate of what replaces it.
  const Record* being_modified() const { return modifying_ ? selected() : nullptr; }
  // The selected record, null when no line is selected.
  const Record* selected() const {
    const int line = selected_line(*buttons_.list);
    return line > 0 ? &records_[static_cast<std::size_t>(line - 1)] : nullptr;
  }
  // Replaces the selected record and its line; nothing when none is selected.
  void replace_selected(const Record& record) {
    const int line = selected_line(*buttons_.list);
    if (line > 0) {
      records_[static_cast<std::size_t>(line - 1)] = record;
      replace_selected_line(*buttons_.list, format_.line(record));
    }
  }

  // The dialog's own buttons and what each does; they leave the dialog open.
  using own_actions = std::vector<std::pair<Fl_Widget*, std::function<void()>>>;

  // Shows the dialog until "OK" (1: `result` gets the records) or "cancel" or the
  // window closed (0: `result` is emptied).
  int activation(const own_actions& own, std::vector<Record>& result) {
    const auto on_widget = [&](Fl_Widget* fired) {
      if (is_widget(fired, name_) && name_typed()) {
        add_();
        return dialog_step::stay;
      }
      if (is_widget(fired, name_) || is_widget(fired, buttons_.ok)) {
        return typed_name_taken() ? dialog_step::confirm : dialog_step::stay;
      }
      // After a button the keyboard goes back to the name field, where the next
      // declaration is typed.
      for (const auto& [button, action] : own) {
        if (fired == button) {
          action();
          back_to_name();
          return dialog_step::stay;
        }
      }
      if (is_widget(fired, buttons_.del)) {
        delete_selected();
        back_to_name();
        return dialog_step::stay;
      }
      if (is_widget(fired, buttons_.modify)) {
        modify_selected();
        back_to_name();
        return dialog_step::stay;
      }
      if (is_widget(fired, buttons_.list)) {
        show_selected();
        return dialog_step::stay;
      }
      return list_dialog_step(fired, buttons_);
    };
    const bool confirmed = run_dialog(
        parent_, frame_.window(), on_widget, [this] { return may_discard(); }, name_);
    result = confirmed ? records_ : std::vector<Record>();
    return confirmed ? 1 : 0;
  }

private:
  void add(const Record& record) {
    records_.push_back(record);
    add_line(*buttons_.list, format_.line(record));
    show_line(*buttons_.list, static_cast<int>(records_.size()));
  }
  std::vector<String> lines() const {
    std::vector<String> texts;
    for (const Record& record : records_) {
      texts.push_back(format_.line(record));
    }
    return texts;
  }
  void back_to_name() { take_focus_of(*name_); }
  // A name in the field that the user typed, not one a selected line put there.
  bool name_typed() const {
    const String name = trimmed_input(*name_);
    return !name.empty() && name != shown_name_;
  }
  // A name typed but not added is added on "OK" as "add" would; a refused one keeps
  // the dialog open.
  bool typed_name_taken() {
    if (name_typed()) {
      add_();
    }
    return !name_typed();
  }
  // Escape or the close control: what was typed or added is lost only when the
  // user says so.
  bool may_discard() {
    if (!name_typed() && lines() == given_) {
      return true;
    }
    return dialogs_.answers_act(
        {"Cancel", "Discard what was typed and added?", "Go on editing", "Discard"});
  }
  void delete_selected() {
    const int line = selected_line(*buttons_.list);
    // A line scrolled out of view is shown first, and deleted by the next "del".
    if (line > 0 && !line_in_view(*buttons_.list, line)) {
      show_line(*buttons_.list, line);
      return;
    }
    if (line > 0 && change_allowed(line, list_change::remove)) {
      records_.erase(records_.begin() + (line - 1));
      remove_line(*buttons_.list, line);
    }
  }
  // What the fields say replaces the selected record, with the refusals of "add".
  void modify_selected() {
    const int line = selected_line(*buttons_.list);
    if (line <= 0 || !change_allowed(line, list_change::modify)) {
      return;
    }
    modifying_ = true;
    add_();
    modifying_ = false;
    if (trimmed_input(*name_).empty()) {
      shown_name_.clear();
    }
  }
  void show_selected() {
    const Record* record = selected();
    if (record != nullptr && show_) {
      show_(*record);
      shown_name_ = trimmed_input(*name_);
    }
  }
  bool change_allowed(int line, list_change change) const {
    return !change_allowed_ ||
           change_allowed_(records_[static_cast<std::size_t>(line - 1)], change);
  }

  Fl_Window* parent_;
  list_dialog_window frame_;
  record_format<Record> format_;
  user_dialogs dialogs_;
  list_buttons buttons_{};
  std::vector<Record> records_;
  std::function<bool(const Record&, list_change)> change_allowed_;
  std::function<void(const Record&)> show_;
  bool modifying_ = false;
  String shown_name_; // the name a selected line put in the field
  Fl_Input* name_ = nullptr;
  std::function<void()> add_;
  std::vector<String> given_; // the lines the dialog opened with
};

} // namespace pellox
