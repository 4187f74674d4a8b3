/*
 * Converts function and constant declarations to and from the one-line texts their lists show, and
 * builds the two list editors that add, modify and delete them. Each form builds its widgets only
 * when a type is declared; otherwise `ui_` stays null and `activation` answers 0. Its
 * `list_dialog` is given the line and parse functions so that it can show declarations as lines
 * and read them back. `activation` passes the form's own buttons, each with its action, plus
 * `result_`, which starts as the given table and is what `value()` returns. The add actions read
 * the list dialog's current selection or the entry being modified.
 */
#include "dialogs/function_dialogs.hpp"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <array>

#include "chartfile/storable.hpp"
#include "messages/widget_text.hpp"
#include "model/plx_tpen_fichier.hpp"

using pellox::dialog_step;

namespace {

// Comes after the name and before each value, the empty ones included, so a value's place in the
// line gives its index.
const char* const separator = " = ";

const char* const define_types_first = "DEFINE TYPES FIRST!";

// A value the constant line cannot tell apart from its separators: one holding
// " = ", or one starting with "= ", ending with " =" or being "=", which next to a
// separator makes one. Read back, it would shift the values after it.
bool splits_constant_line(const String& value) {
  // The blanks added at both ends play the part of a neighbouring separator's blanks: "= 5"
  // becomes " = 5 ", which holds " = ", while "a=b" becomes " a=b " and passes.
  return (" " + value + " ").find(separator) != String::npos;
}

// Without a type neither a function nor a constant can be declared: the user is
// told, and the dialog does not open.
bool types_declared(const std::vector<String>& types, const pellox::user_dialogs& dialogs) {
  // The warning is told before false is returned, so the constructor that asked builds no window.
  if (types.empty()) {
    dialogs.tell(pellox::three_lines("", define_types_first, ""));
  }
  return !types.empty();
}

String constant_value_message(const String& value) {
  return "\"" + value + "\"\n cannot be used as a constant value (\" = \" separates the values)";
}

} // namespace

namespace pellox {

// For result "integer", name "add" and arguments "integer", "integer", this gives "integer add("
// and then "integer", ",integer" and ")": the `first` flag keeps a comma off the first argument.
String function_line(const plx_declaration_functions& function) {
  String line = function.result() + " " + function.name() + "(";
  bool first = true;
  for (const String& argument : function.arguments()) {
    line += (first ? "" : ",") + argument;
    first = false;
  }
  return line + ")";
}

// "integer add(integer,integer)" gives result "integer", rest "add(integer,integer)", name "add"
// and parameters "integer,integer)". A line with no blank is all result, with an empty name; a
// line with no "(" has no parameters.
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
    // Turning the ")" into a comma ends every parameter with one: "integer,integer," yields
    // "integer", then "integer", then leaves nothing. A piece without a trailing comma is taken
    // whole by the npos branch.
    parameters = substitute_char(parameters, ')', ',');
    while (!parameters.empty()) {
      const std::size_t comma = parameters.find(',');
      arguments.push_back(parameters.substr(0, comma));
      parameters = comma == String::npos ? String() : parameters.substr(comma + 1);
    }
  }
  return plx_declaration_functions(result, name, arguments);
}

// Every value gets its separator even when empty, so the line always holds `nbr_values` separators
// after the name.
String constant_line(const plx_declaration_constants& constant) {
  String line = constant.typev() + " " + constant.name();
  for (const String& value : constant.values()) {
    line += separator + value;
  }
  return line;
}

// The type runs to the first blank and the name up to the first separator. With no separator the
// whole rest is the name and no value is set.
plx_declaration_constants parse_constant_line(const String& line) {
  const std::size_t space = line.find(' ');
  const String type = line.substr(0, space);
  const String rest = space == String::npos ? String() : line.substr(space + 1);
  std::size_t at = rest.find(separator);
  plx_declaration_constants constant(type, rest.substr(0, at));
  // Each value runs from the blank after a separator's "=" to the next separator.
  for (int v = 0; v < plx_declaration_constants::nbr_values && at != String::npos; ++v) {
    // `at + 2` skips the separator's blank and "=", so each piece begins with the separator's
    // trailing blank, which trimming removes. In "MAX =  = 5" the first value is " " (read as "")
    // and the second " 5" (read as "5").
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
  // The list dialog gets this window size and the function line and parse pair.
  widgets(Fl_Window* parent, const pellox::user_dialogs& dialogs)
      : dialog(parent, 690, 360, {pellox::function_line, pellox::parse_function_line}, dialogs) {}
  pellox::list_dialog<plx_declaration_functions> dialog;
  // Each widget pointer stays null until `build_window` sets it.
  Fl_Input* name = nullptr;
  Fl_Choice* result = nullptr;
  Fl_Button* add_function = nullptr;
  Fl_Choice* parameter = nullptr;
  Fl_Button* add_param = nullptr;
  Fl_Button* del_param = nullptr;
};

OFD_FUNCTION_form::OFD_FUNCTION_form(Fl_Window* parent, int model,
                                     const std::vector<plx_declaration_functions>& functions,
                                     const std::vector<String>& types, pellox::user_dialogs dialogs)
    : parent_(parent), model_(model), dialogs_(std::move(dialogs)), result_(functions) {
  if (types_declared(types, dialogs_)) {
    build_window(functions, types);
  }
}

OFD_FUNCTION_form::~OFD_FUNCTION_form() = default;

void OFD_FUNCTION_form::build_window(const std::vector<plx_declaration_functions>& functions,
                                     const std::vector<String>& types) {
  // The fields created by the `add_*` calls go into the toolkit's current group, so they must come
  // after `begin` and before `finish`.
  ui_ = std::make_unique<widgets>(parent_, dialogs_);
  widgets& ui = *ui_;
  // The Light Esterel menu calls them methods: so do the title and the caption.
  const bool methods = model_ == plx_tpen_fichier::model_light_esterel;
  ui.dialog.begin(methods ? "Methods" : "Functions",
                  methods ? "Methods monitor" : "Functions monitor");
  ui.name = pellox::add_input(120, 60, 190, 30, "Function name");
  ui.result = pellox::add_choice(120, 100, 190, 30, "Return type", types);
  ui.add_function = pellox::add_button(100, 140, 90, 40, "Add function");
  ui.parameter = pellox::add_choice(120, 200, 190, 30, "Param type", types);
  ui.add_param = pellox::add_button(100, 240, 90, 40, "Add param");
  ui.del_param = pellox::add_button(220, 240, 90, 40, "Del param");
  ui.dialog.finish(pellox::list_kind::function, functions, ui.name, [this] { add_function(); });
  // The lambda keeps a reference to `*ui_`, which lives as long as the form. Only the name and
  // return type are put back into fields; the parameters are seen in the list line alone.
  ui.dialog.show_selected_with([&ui](const plx_declaration_functions& function) {
    fl_set_Sinput(ui.name, function.name());
    pellox::select_item(*ui.result, function.result());
  });
}

String OFD_FUNCTION_form::nom_type_signal(int item) const {
  // A negative item, or a form built without a type, gives "".
  return ui_ != nullptr ? pellox::choice_item_text(*ui_->result, item) : String();
}

void OFD_FUNCTION_form::add_function() {
  widgets& ui = *ui_;
  // An empty name yields nothing silently; an incorrect one yields nothing after the user is told.
  const std::optional<String> name = pellox::typed_name(*ui.name, "function name", dialogs_);
  if (!name) {
    return;
  }
  // "modify" changes the name and the result type; the parameters stay.
  const plx_declaration_functions* modified = ui.dialog.being_modified();
  const plx_declaration_functions function(nom_type_signal(ui.result->value()), *name,
                                           modified != nullptr ? modified->arguments()
                                                               : std::list<String>());
  // A declaration already in the list is not added again; the user sees its line.
  if (!ui.dialog.add_if_new(function)) {
    dialogs_.tell(pellox::already_defined_message(pellox::function_line(function)));
  }
  // The name field is cleared whether or not the function was added.
  fl_set_Sinput(ui.name, "");
}

void OFD_FUNCTION_form::add_param() {
  widgets& ui = *ui_;
  // Without a selected line the button does nothing.
  const plx_declaration_functions* selected = ui.dialog.selected();
  if (selected == nullptr) {
    return;
  }
  std::list<String> arguments = selected->arguments();
  // The chosen type goes last: "integer add(integer)" with "boolean" chosen becomes "integer
  // add(integer,boolean)".
  arguments.push_back(pellox::choice_item_text(*ui.parameter, ui.parameter->value()));
  // The replacement is built from `selected` before the call, while that pointer still points at
  // the list's entry.
  ui.dialog.replace_selected({selected->result(), selected->name(), arguments});
}

// Removes the last parameter of the selected function: "integer add(integer,integer)"
// becomes "integer add(integer)", then "integer add()".
void OFD_FUNCTION_form::del_param() {
  widgets& ui = *ui_;
  const plx_declaration_functions* selected = ui.dialog.selected();
  if (selected == nullptr || selected->arguments().empty()) {
    return;
  }
  std::list<String> arguments = selected->arguments();
  arguments.pop_back();
  ui.dialog.replace_selected({selected->result(), selected->name(), arguments});
}

int OFD_FUNCTION_form::activation() {
  if (ui_ == nullptr) {
    // With no window the table is emptied, but the 0 returned tells the caller not to read it.
    result_.clear();
    return 0;
  }
  // Each form-specific button is paired with the action it runs.
  return ui_->dialog.activation({{ui_->add_function, [this] { add_function(); }},
                                 {ui_->add_param, [this] { add_param(); }},
                                 {ui_->del_param, [this] { del_param(); }}},
                                result_);
}

// ---------------------------------------------------------------- constants

struct OFD_CONSTANT_form::widgets {
  widgets(Fl_Window* parent, const pellox::user_dialogs& dialogs)
      : dialog(parent, 800, 410, {pellox::constant_line, pellox::parse_constant_line}, dialogs) {}
  pellox::list_dialog<plx_declaration_constants> dialog;
  std::array<Fl_Input*, plx_declaration_constants::nbr_values> values{}; // in index order
  Fl_Choice* type = nullptr;
  Fl_Input* name = nullptr;
  Fl_Button* add = nullptr;
};

OFD_CONSTANT_form::OFD_CONSTANT_form(Fl_Window* parent, int model,
                                     const std::vector<plx_declaration_constants>& constants,
                                     const std::vector<String>& types, pellox::user_dialogs dialogs)
    : parent_(parent), model_(model), dialogs_(std::move(dialogs)), result_(constants),
      ui_(types_declared(types, dialogs_) ? std::make_unique<widgets>(parent, dialogs_) : nullptr) {
  if (ui_ != nullptr) {
    build_window(constants, types);
  }
}

OFD_CONSTANT_form::~OFD_CONSTANT_form() = default;

void OFD_CONSTANT_form::build_window(const std::vector<plx_declaration_constants>& constants,
                                     const std::vector<String>& types) {
  widgets& ui = *ui_;
  ui.dialog.begin("Constants", "Constant monitor", 499);
  ui.type = pellox::add_choice(80, 60, 80, 30, "Type", types);
  // The name field has no label of its own; the "Type" choice beside it is labelled.
  ui.name = pellox::add_input(170, 60, 200, 30);
  // The labels are in value index order, matching the order of `values`.
  const std::array<const char*, plx_declaration_constants::nbr_values> labels = {
      "Generic value",        "C language value",      "VHDL language value",
      "NUSMV language value", "LUSTRE language value", "ESTEREL language value"};
  for (int v = 0; v < plx_declaration_constants::nbr_values; ++v) {
    // The fields are stacked 30 pixels apart from y 100, so the sixth value sits at y 250.
    ui.values[v] = pellox::add_input(170, 100 + 30 * v, 200, 30, labels[v]);
  }
  ui.add = pellox::add_button(30, 300, 90, 40, "add constant");
  ui.dialog.finish(pellox::list_kind::constant, constants, ui.name, [this] { add_constant(); });
  ui.dialog.show_selected_with([&ui](const plx_declaration_constants& constant) {
    pellox::select_item(*ui.type, constant.typev());
    fl_set_Sinput(ui.name, constant.name());
    for (int v = 0; v < plx_declaration_constants::nbr_values; ++v) {
      fl_set_Sinput(ui.values[v], constant.values()[v]);
    }
  });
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
  plx_declaration_constants constant(nom_type_signal(ui.type->value()), name);
  // The values are checked in index order; the first refused one ends the action, and nothing is
  // added or cleared.
  for (int v = 0; v < plx_declaration_constants::nbr_values; ++v) {
    const String value = pellox::trimmed_input(*ui.values[v]);
    if (pellox::refuses_unstorable(plx_field::quoted, value, dialogs_)) {
      return;
    }
    // Such a value would shift every later value when the line is read back.
    if (splits_constant_line(value)) {
      dialogs_.tell(constant_value_message(value));
      return;
    }
    constant.value(v, value);
  }
  // The fields are cleared before adding, so a duplicate also leaves them empty.
  fl_set_Sinput(ui.name, "");
  for (Fl_Input* input : ui.values) {
    fl_set_Sinput(input, "");
  }
  if (!ui.dialog.add_if_new(constant)) {
    dialogs_.tell(pellox::already_defined_message(pellox::constant_line(constant)));
  }
}

String OFD_CONSTANT_form::nom_type_signal(int item) const {
  return ui_ != nullptr ? pellox::choice_item_text(*ui_->type, item) : String();
}

int OFD_CONSTANT_form::activation() {
  if (ui_ == nullptr) {
    result_.clear();
    return 0;
  }
  // Only the "add constant" button is added to the list part's buttons.
  return ui_->dialog.activation({{ui_->add, [this] { add_constant(); }}}, result_);
}
