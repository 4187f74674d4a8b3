#include "dialogs/signal_dialogs.hpp"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include "chartfile/storable.hpp"
#include "messages/widget_text.hpp"
#include "model/plx_tpen_fichier.hpp"

using pellox::dialog_step;

namespace {

// A signal line: "integer: COUNT", or ": A" for a signal without type.
String signal_line(const plx_declaration_variables& signal) {
  return signal.typev() + ": " + signal.nom();
}

// Cut at the first ":": the type before it, the name two characters after it.
plx_declaration_variables parse_signal_line(const String& line) {
  const std::size_t colon = line.find(':');
  if (colon == String::npos) {
    return plx_declaration_variables("", line);
  }
  const String name = colon + 2 <= line.size() ? line.substr(colon + 2) : String();
  return plx_declaration_variables(line.substr(0, colon), name);
}

} // namespace

// ---------------------------------------------------------------- signals

struct OFD_IO_form::widgets {
  pellox::list_dialog_window frame{590, 360};
  Fl_Input* name = nullptr;
  Fl_Choice* type = nullptr;
  Fl_Button* add = nullptr;
  Fl_Button* del = nullptr;
  Fl_Button* ok = nullptr;
  Fl_Button* cancel = nullptr;
  Fl_Browser* list = nullptr;
};

OFD_IO_form::OFD_IO_form(Fl_Window* parent, int model, const String& title,
                         const std::vector<plx_declaration_variables>& table,
                         const std::vector<String>& types, pellox::user_dialogs dialogs)
    : parent_(parent), model_(model), dialogs_(std::move(dialogs)), result_(table),
      ui_(std::make_unique<widgets>()) {
  std::vector<String> type_items;
  if (model_ == plx_tpen_fichier::model_light_esterel ||
      model_ == plx_tpen_fichier::model_synccharts) {
    type_items.emplace_back("pure");
  }
  type_items.insert(type_items.end(), types.begin(), types.end());

  widgets& ui = *ui_;
  ui.frame.begin_left(0, 0, 349, 360);
  pellox::add_caption(title + " monitor");
  ui.name = pellox::add_input(10, 60, 200, 30);
  ui.type = pellox::add_choice(250, 60, 80, 30, "Type", type_items);
  ui.add = pellox::add_button(40, 150, 80, 40, "add signal");
  ui.del = pellox::add_button(160, 150, 80, 40, "del signal");
  ui.ok = pellox::add_button(60, 250, 40, 40, "OK", true);
  ui.cancel = pellox::add_button(170, 250, 60, 40, "cancel", true);
  ui.frame.begin_right(350, 0, 240, 360);
  ui.list = pellox::add_hold_browser(350, 20, 230, 330);
  ui.frame.end(ui.list);

  for (const plx_declaration_variables& signal : table) {
    fl_add_browser_Sline(ui.list, signal_line(signal));
  }
}

OFD_IO_form::~OFD_IO_form() = default;

String OFD_IO_form::nom_type_signal(int item) const {
  return pellox::choice_item_text(*ui_->type, item);
}

void OFD_IO_form::add_signal() {
  widgets& ui = *ui_;
  const String name = pellox::trimmed_input(*ui.name);
  if (name.empty()) {
    return;
  }
  if (!checkvarname_with_pre_underscore(name)) {
    dialogs_.tell(pellox::not_correct_message(name, "variable name"));
    return;
  }
  // A signal name is written just before a colon: "To" would read back as a keyword.
  if (pellox::refuses_unstorable(plx_field::word_before_colon, name, dialogs_)) {
    return;
  }
  const String line = nom_type_signal(ui.type->value()) + ": " + name;
  if (fl_add_browser_Sline_if_new(ui.list, line) == 0) {
    dialogs_.tell(pellox::already_defined_message(line));
  }
  fl_set_Sinput(ui.name, "");
}

dialog_step OFD_IO_form::on_widget(Fl_Widget* fired) {
  widgets& ui = *ui_;
  if (fired == ui.add) {
    add_signal();
    return dialog_step::stay;
  }
  return pellox::list_dialog_step(fired, {ui.list, ui.del, ui.ok, ui.cancel});
}

int OFD_IO_form::activation() {
  const bool confirmed = pellox::run_dialog(parent_, ui_->frame.window(),
                                            [this](Fl_Widget* w) { return on_widget(w); });
  result_.clear();
  if (!confirmed) {
    return 0;
  }
  for (const String& line : pellox::browser_lines(*ui_->list)) {
    result_.push_back(parse_signal_line(line));
  }
  return 1;
}

// ---------------------------------------------------------------- types

struct OFD_TYPE_form::widgets {
  pellox::list_dialog_window frame{590, 360};
  Fl_Input* name = nullptr;
  Fl_Button* add = nullptr;
  Fl_Button* del = nullptr;
  Fl_Button* ok = nullptr;
  Fl_Button* cancel = nullptr;
  Fl_Browser* list = nullptr;
};

OFD_TYPE_form::OFD_TYPE_form(Fl_Window* parent, const std::vector<String>& types,
                             pellox::user_dialogs dialogs)
    : parent_(parent), dialogs_(std::move(dialogs)), result_(types),
      ui_(std::make_unique<widgets>()) {
  widgets& ui = *ui_;
  ui.frame.begin_left(0, 0, 349, 360);
  pellox::add_caption("Types monitor");
  ui.name = pellox::add_input(10, 60, 200, 30);
  ui.add = pellox::add_button(40, 150, 80, 40, "add type");
  ui.del = pellox::add_button(160, 150, 80, 40, "del type");
  ui.ok = pellox::add_button(60, 280, 40, 40, "OK", true);
  ui.cancel = pellox::add_button(170, 280, 60, 40, "cancel", true);
  ui.frame.begin_right(350, 0, 240, 360);
  ui.list = pellox::add_hold_browser(350, 20, 230, 330);
  ui.frame.end(ui.list);

  for (const String& type : types) {
    fl_add_browser_Sline(ui.list, type);
  }
}

OFD_TYPE_form::~OFD_TYPE_form() = default;

void OFD_TYPE_form::add_type() {
  widgets& ui = *ui_;
  const String name = pellox::trimmed_input(*ui.name);
  if (name.empty()) {
    return;
  }
  // A valid name is always a word the chart file can hold.
  if (!checkvarname_with_pre_underscore(name)) {
    dialogs_.tell(pellox::not_correct_message(name, "type name"));
    return;
  }
  fl_set_Sinput(ui.name, "");
  if (fl_add_browser_Sline_if_new(ui.list, name) == 0) {
    dialogs_.tell(pellox::already_defined_message(name));
  }
}

dialog_step OFD_TYPE_form::on_widget(Fl_Widget* fired) {
  widgets& ui = *ui_;
  if (fired == ui.add) {
    add_type();
    return dialog_step::stay;
  }
  return pellox::list_dialog_step(fired, {ui.list, ui.del, ui.ok, ui.cancel});
}

int OFD_TYPE_form::activation() {
  const bool confirmed = pellox::run_dialog(parent_, ui_->frame.window(),
                                            [this](Fl_Widget* w) { return on_widget(w); });
  result_.clear();
  if (!confirmed) {
    return 0;
  }
  result_ = pellox::browser_lines(*ui_->list);
  return 1;
}
