/*
 * Shared parts of the list dialogs: message texts, a window split into a left group of fields and
 * a right group holding a list, factories for widgets in one font, and the list part laid out per
 * `list_kind` from a table. `list_dialog_window` must be used in the order `begin_left`,
 * `begin_right` (which `add_list_part` calls) and `end`. `list_dialog_step` turns a fired widget
 * of the list part into a `dialog_step`. The other functions read and change a list's lines,
 * numbered from 1 with 0 meaning no selection, and the items of the choices.
 */
#include "dialogs/list_dialog.hpp"

#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

namespace pellox {

String three_lines(const String& first, const String& second, const String& third) {
  return first + "\n" + second + "\n" + third;
}

String not_correct_message(const String& text, const String& what) {
  return "\"" + text + "\"\n is not a correct " + what;
}

String already_defined_message(const String& line) {
  return "\"" + line + "\"\n is already defined...";
}

list_dialog_window::list_dialog_window(int w, int h) : window_(std::make_unique<Fl_Window>(w, h)) {
  // Without a maximum, the starting size is the smallest the window can have; it can only grow.
  window_->size_range(w, h);
}

int list_dialog_window::window_height() const {
  return window_->h();
}

void list_dialog_window::title(const String& text) {
  window_->copy_label(text.c_str());
}

list_dialog_window::~list_dialog_window() = default;

Fl_Group* list_dialog_window::begin_left(int x, int y, int w, int h) {
  window_->begin();
  left_ = new Fl_Group(x, y, w, h);
  // No resizable child: the fields keep their places and sizes.
  left_->resizable(nullptr);
  return left_;
}

Fl_Group* list_dialog_window::begin_right(int x, int y, int w, int h) {
  if (left_ != nullptr) {
    // Closes the left group, so the widgets created after this go into the right group.
    left_->end();
  }
  window_->begin();
  right_ = new Fl_Group(x, y, w, h);
  return right_;
}

void list_dialog_window::end(Fl_Browser* list) {
  if (right_ != nullptr) {
    // Only the list stretches inside the right group, and only that group stretches inside the
    // window, so a larger window enlarges the list alone. Without a right group the window gets no
    // resizable child.
    right_->resizable(list);
    right_->end();
    window_->resizable(right_);
  }
  window_->end();
}

Fl_Box* add_caption(const String& text) {
  auto* box = new Fl_Box(FL_UP_BOX, 30, 20, 260, 30, nullptr);
  box->copy_label(text.c_str());
  box->labelfont(FL_TIMES_BOLD);
  box->labelsize(12);
  box->align(FL_ALIGN_INSIDE | FL_ALIGN_CENTER);
  return box;
}

Fl_Button* add_button(int x, int y, int w, int h, const char* label, bool bold) {
  auto* button = new Fl_Button(x, y, w, h, label);
  button->labelfont(bold ? FL_TIMES_BOLD : FL_TIMES);
  button->labelsize(12);
  return button;
}

Fl_Input* add_input(int x, int y, int w, int h, const char* label) {
  auto* input = new Fl_Input(x, y, w, h, label);
  input->labelfont(FL_TIMES);
  input->labelsize(12);
  input->textfont(FL_TIMES);
  input->textsize(12);
  return input;
}

Fl_Choice* add_choice(int x, int y, int w, int h, const char* label,
                      const std::vector<String>& items) {
  auto* choice = new Fl_Choice(x, y, w, h, label);
  choice->labelfont(FL_TIMES);
  choice->labelsize(12);
  choice->textfont(FL_TIMES);
  choice->textsize(12);
  for (const String& item : items) {
    // `add` reads "/", "&", "\" and a leading "_" as menu directions; the real
    // text is put in afterwards, taken as it is.
    const int index = choice->add("item");
    choice->replace(index, item.c_str());
  }
  if (!items.empty()) {
    // The first item is chosen so that `value()` names an item from the start.
    choice->value(0);
  }
  return choice;
}

namespace {

// A list that knows which lines it shows from where it is scrolled to now: the
// toolkit's own answer is brought up to date only when the list is drawn, and a
// line scrolled to since would still read as out of view.
class list_browser : public Fl_Hold_Browser {
public:
  using Fl_Hold_Browser::Fl_Hold_Browser;

  bool shows_whole(int line) const {
    if (line < 1 || line > size()) {
      return false;
    }
    // `top` is the line's offset in pixels from the top of the whole list, found by adding the
    // heights of the lines above it.
    int top = 0;
    void* item = item_first();
    for (int i = 1; i < line && item != nullptr; ++i) {
      top += item_height(item);
      item = item_next(item);
    }
    int x = 0, y = 0, w = 0, h = 0;
    bbox(x, y, w, h);
    return item != nullptr && top >= position() && top + item_height(item) <= position() + h;
  }
};

} // namespace

Fl_Browser* add_hold_browser(int x, int y, int w, int h) {
  auto* list = new list_browser(x, y, w, h);
  // Lines are shown as typed: no "@" formatting.
  list->format_char(0);
  return list;
}

String choice_item_text(const Fl_Choice& choice, int item) {
  // The menu's size counts its terminating item.
  const int items = choice.size() > 0 ? choice.size() - 1 : 0;
  if (item < 0 || item >= items) {
    return "";
  }
  const char* text = choice.text(item);
  return text != nullptr ? String(text) : String();
}

std::vector<String> browser_lines(const Fl_Browser& list) {
  std::vector<String> lines;
  for (int i = 1; i <= list.size(); ++i) {
    const char* text = list.text(i);
    // A line with no text is read as "", keeping one entry for each line.
    lines.emplace_back(text != nullptr ? text : "");
  }
  return lines;
}

int selected_line(const Fl_Browser& list) {
  // 0 when no line is selected.
  return list.value();
}

void delete_selected_line(Fl_Browser& list) {
  const int line = list.value();
  // Without a selection the list is left unchanged.
  if (line > 0) {
    list.remove(line);
  }
}

void replace_selected_line(Fl_Browser& list, const String& text) {
  const int line = list.value();
  if (line > 0) {
    list.text(line, text.c_str());
  }
}

void select_item(Fl_Choice& choice, const String& text) {
  const int items = choice.size() > 0 ? choice.size() - 1 : 0;
  for (int item = 0; item < items; ++item) {
    // When no item matches, the choice keeps its current item.
    if (choice_item_text(choice, item) == text) {
      choice.value(item);
      return;
    }
  }
}

namespace {

// The labels and places (x, y, w, h) of the common part of each list dialog.
struct list_layout {
  const char* del_label;
  const char* modify_label;
  // Each array holds x, y, w and h.
  int del[4];
  int modify[4];
  int ok[4];
  int cancel[4];
  int right[4];
  int list[4];
};

// In the order of list_kind. The function, constant and run lists reach as far
// right as their groups, so that every part of a list takes the pointer.
// "modify" goes where the left group has room, beside "add" and "del".
const list_layout layouts[] = {
    {"del signal",
     "modify signal",
     {160, 150, 80, 40},
     {100, 200, 80, 40},
     {60, 250, 40, 40},
     {170, 250, 60, 40},
     {350, 0, 240, 360},
     {350, 20, 230, 330}},
    {"del type",
     "modify type",
     {160, 150, 80, 40},
     {100, 200, 80, 40},
     {60, 280, 40, 40},
     {170, 280, 60, 40},
     {350, 0, 240, 360},
     {350, 20, 230, 330}},
    {"Del function",
     "Modify function",
     {220, 140, 90, 40},
     {10, 140, 85, 40},
     {120, 300, 40, 40},
     {230, 300, 60, 40},
     {340, 0, 350, 360},
     {340, 20, 330, 330}},
    {"del constant",
     "modify constant",
     {210, 300, 80, 40},
     {300, 300, 85, 40},
     {60, 350, 40, 40},
     {220, 350, 60, 40},
     {390, 0, 410, 410},
     {390, 20, 390, 350}},
    {"del pre",
     "modify pre",
     {240, 200, 80, 40},
     {180, 250, 80, 40},
     {140, 300, 40, 40},
     {250, 300, 60, 40},
     {400, 20, 230, 330},
     {400, 20, 230, 330}},
    {"del run",
     "modify run",
     {270, 160, 80, 40},
     {10, 230, 80, 40},
     {120, 230, 40, 40},
     {240, 230, 60, 40},
     {400, 0, 250, 300},
     {400, 20, 250, 270}},
};

} // namespace

list_buttons add_list_part(list_dialog_window& frame, list_kind kind) {
  // The table is indexed by the enumerator's value, so its entries must stay in `list_kind` order.
  const list_layout& at = layouts[static_cast<int>(kind)];
  list_buttons buttons{};
  buttons.del = add_button(at.del[0], at.del[1], at.del[2], at.del[3], at.del_label);
  buttons.modify =
      add_button(at.modify[0], at.modify[1], at.modify[2], at.modify[3], at.modify_label);
  // A label wider than its button goes on two lines rather than over its neighbours.
  for (Fl_Button* button : {buttons.del, buttons.modify}) {
    button->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  }
  buttons.ok = add_button(at.ok[0], at.ok[1], at.ok[2], at.ok[3], "OK", true);
  buttons.cancel =
      add_button(at.cancel[0], at.cancel[1], at.cancel[2], at.cancel[3], "Cancel", true);
  // Everything above goes into the left group; this closes it, and the list goes into the right
  // group.
  frame.begin_right(at.right[0], at.right[1], at.right[2], at.right[3]);
  buttons.list = add_hold_browser(at.list[0], at.list[1], at.list[2], at.list[3]);
  frame.end(buttons.list);
  return buttons;
}

// "del" removes the selected line and keeps the dialog open; any other widget, "modify" included,
// answers stay.
dialog_step list_dialog_step(Fl_Widget* fired, const list_buttons& buttons) {
  if (fired == buttons.del) {
    delete_selected_line(*buttons.list);
  } else if (fired == buttons.ok) {
    return dialog_step::confirm;
  } else if (fired == buttons.cancel) {
    return dialog_step::cancel;
  }
  return dialog_step::stay;
}

std::optional<String> typed_name(const Fl_Input& input, const String& what,
                                 const user_dialogs& dialogs) {
  const String name = trimmed_input(input);
  // An empty name is refused without telling the user.
  if (name.empty()) {
    return std::nullopt;
  }
  if (!checkvarname_with_pre_underscore(name)) {
    dialogs.tell(not_correct_message(name, what));
    return std::nullopt;
  }
  return name;
}

bool is_widget(const Fl_Widget* fired, const Fl_Input* input) {
  return fired == input;
}

bool is_widget(const Fl_Widget* fired, const Fl_Button* button) {
  return fired == button;
}

bool is_widget(const Fl_Widget* fired, const Fl_Browser* list) {
  return fired == list;
}

void return_keys(Fl_Input& field, Fl_Button& ok) {
  // The field reports Enter even when its text did not change, and Enter also presses OK.
  field.when(FL_WHEN_ENTER_KEY_ALWAYS);
  ok.shortcut(FL_Enter);
}

void take_focus_of(Fl_Input& input) {
  input.take_focus();
}

void show_line(Fl_Browser& list, int line) {
  // Line numbers outside 1 to the size are ignored.
  if (line > 0 && line <= list.size()) {
    list.make_visible(line);
  }
}

bool line_in_view(const Fl_Browser& list, int line) {
  // Lists made by `add_hold_browser` answer from their scroll position; any other list falls back
  // on the toolkit's own answer.
  if (const auto* ours = dynamic_cast<const list_browser*>(&list)) {
    return ours->shows_whole(line);
  }
  return list.displayed(line) != 0;
}

void add_line(Fl_Browser& list, const String& text) {
  list.add(text.c_str());
}

void remove_line(Fl_Browser& list, int line) {
  list.remove(line);
}

String trimmed_input(const Fl_Input& input) {
  const char* text = input.value();
  // The text is read up to the field's size, so characters after an embedded NUL are kept.
  return cancel_begin_end_spaces(text != nullptr ? String(text, input.size()) : String());
}

} // namespace pellox
