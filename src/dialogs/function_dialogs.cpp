#include "dialogs/function_dialogs.hpp"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <array>

#include "chartfile/storable.hpp"
#include "messages/widget_text.hpp"

using pellox::dialog_step;

namespace {

const char* const separator = " = ";

const char* const define_types_first = "DEFINE TYPES FIRST!";

// A value the constant line cannot tell apart from its separators: one holding
// " = ", or one starting with "= ", ending with " =" or being "=", which next to a
// separator makes one. Read back, it would shift the values after it.
bool splits_constant_line(const String& value) {
  return (" " + value + " ").find(separator) != String::npos;
}

String constant_value_message(const String& value) {
  return "\"" + value + "\"\n cannot be used as a constant value (\" = \" separates the values)";
}

} // namespace

namespace pellox {

String function_line(const plx_declaration_functions& function) {
  String line = function.result() + " " + function.name() + "(";
  bool first = true;
  for (const String& argument : function.arguments()) {
    line += (first ? "" : ",") + argument;
    first = false;
  }
  return line + ")";
}

plx_declaration_functions parse_function_line(const String& line) {
  const std::size_t space = line.find(' ');
  const String result = line.substr(0, space);
  const String rest = space == String::npos ? String() : line.substr(space + 1);
  const std::size_t open = rest.find('(');
  const String name = rest.substr(0, open);
  String parameters = open == String::npos ? String() : rest.substr(open + 1);
  std::list<String> arguments;
  // "f()" declares no parameter: an empty parameter would be a type the chart
  // file cannot hold.
  if (parameters != ")") {
    parameters = substitute_char(parameters, ')', ',');
    while (!parameters.empty()) {
      const std::size_t comma = parameters.find(',');
      arguments.push_back(parameters.substr(0, comma));
      parameters = comma == String::npos ? String() : parameters.substr(comma + 1);
    }
  }
  return plx_declaration_functions(result, name, arguments);
}

String constant_line(const plx_declaration_constants& constant) {
  String line = constant.typev() + " " + constant.name();
  for (const String& value : constant.values()) {
    line += separator + value;
  }
  return line;
}

plx_declaration_constants parse_constant_line(const String& line) {
  const std::size_t space = line.find(' ');
  const String type = line.substr(0, space);
  const String rest = space == String::npos ? String() : line.substr(space + 1);
  std::size_t at = rest.find(separator);
  plx_declaration_constants constant(type, rest.substr(0, at));
  // Each value runs from the blank after a separator's "=" to the next separator.
  for (int v = 0; v < plx_declaration_constants::nbr_values && at != String::npos; ++v) {
    const std::size_t from = at + 2;
    const std::size_t next =
        v + 1 < plx_declaration_constants::nbr_values ? rest.find(separator, from) : String::npos;
    const String text = next == String::npos ? rest.substr(from) : rest.substr(from, next - from);
    constant.value(v, cancel_begin_end_spaces(text));
    at = next;
  }
  return constant;
}

} // namespace pellox

// ---------------------------------------------------------------- functions

struct OFD_FUNCTION_form::widgets {
  pellox::list_dialog_window frame{690, 360};
  Fl_Input* name = nullptr;
  Fl_Choice* result = nullptr;
  Fl_Button* add_function = nullptr;
  Fl_Button* del_function = nullptr;
  Fl_Choice* parameter = nullptr;
  Fl_Button* add_param = nullptr;
  Fl_Button* del_param = nullptr;
  Fl_Button* ok = nullptr;
  Fl_Button* cancel = nullptr;
  Fl_Browser* list = nullptr;
};

OFD_FUNCTION_form::OFD_FUNCTION_form(Fl_Window* parent, int model,
                                     const std::vector<plx_declaration_functions>& functions,
                                     const std::vector<String>& types, pellox::user_dialogs dialogs)
    : parent_(parent), model_(model), dialogs_(std::move(dialogs)), result_(functions) {
  if (types.empty()) {
    dialogs_.tell(pellox::three_lines("", define_types_first, ""));
    return;
  }
  ui_ = std::make_unique<widgets>();
  widgets& ui = *ui_;
  ui.frame.begin_left(0, 0, 349, 360);
  pellox::add_caption("Functions monitor");
  ui.name = pellox::add_input(120, 60, 190, 30, "Function name");
  ui.result = pellox::add_choice(120, 100, 190, 30, "Return type", types);
  ui.add_function = pellox::add_button(100, 140, 90, 40, "Add function");
  ui.del_function = pellox::add_button(220, 140, 90, 40, "Del function");
  ui.parameter = pellox::add_choice(120, 200, 190, 30, "Param type", types);
  ui.add_param = pellox::add_button(100, 240, 90, 40, "Add param");
  ui.del_param = pellox::add_button(220, 240, 90, 40, "Del param");
  ui.ok = pellox::add_button(120, 300, 40, 40, "OK", true);
  ui.cancel = pellox::add_button(230, 300, 60, 40, "cancel", true);
  // The list reaches from x 340 to 670: its group holds all of it, so that every
  // part of the list takes the pointer.
  ui.frame.begin_right(340, 0, 350, 360);
  ui.list = pellox::add_hold_browser(340, 20, 330, 330);
  ui.frame.end(ui.list);

  for (const plx_declaration_functions& function : functions) {
    fl_add_browser_Sline(ui.list, pellox::function_line(function));
  }
}

OFD_FUNCTION_form::~OFD_FUNCTION_form() = default;

String OFD_FUNCTION_form::nom_type_signal(int item) const {
  return ui_ != nullptr ? pellox::choice_item_text(*ui_->result, item) : String();
}

void OFD_FUNCTION_form::add_function() {
  widgets& ui = *ui_;
  const String name = pellox::trimmed_input(*ui.name);
  if (name.empty()) {
    return;
  }
  if (!checkvarname_with_pre_underscore(name)) {
    dialogs_.tell(pellox::not_correct_message(name, "function name"));
    return;
  }
  const String line = nom_type_signal(ui.result->value()) + " " + name + "()";
  if (fl_add_browser_Sline_if_new(ui.list, line) == 0) {
    dialogs_.tell(pellox::already_defined_message(line));
  }
  fl_set_Sinput(ui.name, "");
}

void OFD_FUNCTION_form::add_param() {
  widgets& ui = *ui_;
  const int selected = pellox::selected_line(*ui.list);
  if (selected == 0) {
    return;
  }
  const String line = ui.list->text(selected);
  String cut = line.substr(0, line.find(')'));
  if (cut.empty() || cut.back() != '(') {
    cut += ",";
  }
  cut += pellox::choice_item_text(*ui.parameter, ui.parameter->value()) + ")";
  pellox::replace_selected_line(*ui.list, cut);
}

// Removes the last parameter of the selected function: "integer add(integer,integer)"
// becomes "integer add(integer)", then "integer add()".
void OFD_FUNCTION_form::del_param() {
  widgets& ui = *ui_;
  const int selected = pellox::selected_line(*ui.list);
  if (selected == 0) {
    return;
  }
  const String line = ui.list->text(selected);
  const std::size_t open = line.find('(');
  const std::size_t close = line.find(')', open == String::npos ? 0 : open);
  if (open == String::npos || close == String::npos || close == open + 1) {
    return;
  }
  const std::size_t comma = line.rfind(',', close);
  const std::size_t keep = comma != String::npos && comma > open ? comma : open + 1;
  pellox::replace_selected_line(*ui.list, line.substr(0, keep) + line.substr(close));
}

dialog_step OFD_FUNCTION_form::on_widget(Fl_Widget* fired) {
  widgets& ui = *ui_;
  if (fired == ui.add_function) {
    add_function();
  } else if (fired == ui.add_param) {
    add_param();
  } else if (fired == ui.del_param) {
    del_param();
  } else {
    return pellox::list_dialog_step(fired, {ui.list, ui.del_function, ui.ok, ui.cancel});
  }
  return dialog_step::stay;
}

int OFD_FUNCTION_form::activation() {
  if (ui_ == nullptr) {
    result_.clear();
    return 0;
  }
  const bool confirmed = pellox::run_dialog(parent_, ui_->frame.window(),
                                            [this](Fl_Widget* w) { return on_widget(w); });
  result_.clear();
  if (!confirmed) {
    return 0;
  }
  for (const String& line : pellox::browser_lines(*ui_->list)) {
    result_.push_back(pellox::parse_function_line(line));
  }
  return 1;
}

// ---------------------------------------------------------------- constants

struct OFD_CONSTANT_form::widgets {
  pellox::list_dialog_window frame{800, 410};
  Fl_Choice* type = nullptr;
  Fl_Input* name = nullptr;
  std::array<Fl_Input*, plx_declaration_constants::nbr_values> values{};
  Fl_Button* add = nullptr;
  Fl_Button* del = nullptr;
  Fl_Button* ok = nullptr;
  Fl_Button* cancel = nullptr;
  Fl_Browser* list = nullptr;
  // The constants the dialog was given, kept as they are: a line left as it was
  // gives back its own constant, whatever its values hold.
  std::vector<plx_declaration_constants> given;
};

OFD_CONSTANT_form::OFD_CONSTANT_form(Fl_Window* parent, int model,
                                     const std::vector<plx_declaration_constants>& constants,
                                     const std::vector<String>& types, pellox::user_dialogs dialogs)
    : parent_(parent), model_(model), dialogs_(std::move(dialogs)), result_(constants) {
  if (types.empty()) {
    dialogs_.tell(pellox::three_lines("", define_types_first, ""));
    return;
  }
  ui_ = std::make_unique<widgets>();
  widgets& ui = *ui_;
  ui.given = constants;
  ui.frame.begin_left(0, 0, 499, 410);
  pellox::add_caption("Constant monitor");
  ui.type = pellox::add_choice(80, 60, 80, 30, "Type", types);
  ui.name = pellox::add_input(170, 60, 200, 30);
  const std::array<const char*, plx_declaration_constants::nbr_values> labels = {
      "Generic value",        "C language value",      "VHDL language value",
      "NUSMV language value", "LUSTRE language value", "ESTEREL language value"};
  for (int v = 0; v < plx_declaration_constants::nbr_values; ++v) {
    ui.values[v] = pellox::add_input(170, 100 + 30 * v, 200, 30, labels[v]);
  }
  ui.add = pellox::add_button(40, 300, 80, 40, "add signal");
  ui.del = pellox::add_button(210, 300, 80, 40, "del signal");
  ui.ok = pellox::add_button(60, 350, 40, 40, "OK", true);
  ui.cancel = pellox::add_button(220, 350, 60, 40, "cancel", true);
  // The list reaches from x 390 to 780: its group holds all of it, so that every
  // part of the list takes the pointer.
  ui.frame.begin_right(390, 0, 410, 410);
  ui.list = pellox::add_hold_browser(390, 20, 390, 350);
  ui.frame.end(ui.list);

  for (const plx_declaration_constants& constant : constants) {
    fl_add_browser_Sline(ui.list, pellox::constant_line(constant));
  }
}

OFD_CONSTANT_form::~OFD_CONSTANT_form() = default;

String OFD_CONSTANT_form::nom_type_signal(int item) const {
  return ui_ != nullptr ? pellox::choice_item_text(*ui_->type, item) : String();
}

void OFD_CONSTANT_form::add_constant() {
  widgets& ui = *ui_;
  const String name = pellox::trimmed_input(*ui.name);
  // A constant without a name would break the LE text: refused like any other
  // incorrect name.
  if (!checkvarname_with_pre_underscore(name)) {
    dialogs_.tell(pellox::not_correct_message(name, "variable name for a constant"));
    return;
  }
  std::array<String, plx_declaration_constants::nbr_values> values;
  for (int v = 0; v < plx_declaration_constants::nbr_values; ++v) {
    values[v] = pellox::trimmed_input(*ui.values[v]);
    if (pellox::refuses_unstorable(plx_field::quoted, values[v], dialogs_)) {
      return;
    }
    if (splits_constant_line(values[v])) {
      dialogs_.tell(constant_value_message(values[v]));
      return;
    }
  }
  String line = nom_type_signal(ui.type->value()) + " " + name;
  for (const String& value : values) {
    line += separator + value;
  }
  fl_set_Sinput(ui.name, "");
  for (Fl_Input* input : ui.values) {
    fl_set_Sinput(input, "");
  }
  if (fl_add_browser_Sline_if_new(ui.list, line) == 0) {
    dialogs_.tell(pellox::already_defined_message(line));
  }
}

dialog_step OFD_CONSTANT_form::on_widget(Fl_Widget* fired) {
  widgets& ui = *ui_;
  if (fired == ui.add) {
    add_constant();
    return dialog_step::stay;
  }
  return pellox::list_dialog_step(fired, {ui.list, ui.del, ui.ok, ui.cancel});
}

int OFD_CONSTANT_form::activation() {
  if (ui_ == nullptr) {
    result_.clear();
    return 0;
  }
  const bool confirmed = pellox::run_dialog(parent_, ui_->frame.window(),
                                            [this](Fl_Widget* w) { return on_widget(w); });
  result_.clear();
  if (!confirmed) {
    return 0;
  }
  for (const String& line : pellox::browser_lines(*ui_->list)) {
    // A constant given to the dialog may hold values its line cannot give back
    // (" = ", blanks at the ends): its own line stands for it as it was.
    const plx_declaration_constants* kept = nullptr;
    for (const plx_declaration_constants& constant : ui_->given) {
      if (pellox::constant_line(constant) == line) {
        kept = &constant;
        break;
      }
    }
    result_.push_back(kept != nullptr ? *kept : pellox::parse_constant_line(line));
  }
  return 1;
}
