/*
 * Implements two list editors on top of the generic list dialog: one for a table of signals or
 * variables, one for the list of type names. Each constructor builds its inputs between the
 * dialog's begin and finish and gives the dialog a pair of functions that turn a record into a
 * browser line and back. The add button runs the add method, which puts a new line in the dialog's
 * list. activation runs the dialog's loop and fills result_. The type editor can also be given a
 * check that stops a used type from being deleted or changed.
 */
#include "dialogs/signal_dialogs.hpp"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <cctype>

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
  // Traced: "integer: COUNT" has its colon at 7, giving type "integer" and name "COUNT" from 9; ":
  // A" gives type "" and name "A"; a line with no colon becomes a name with no type.
  const std::size_t colon = line.find(':');
  if (colon == String::npos) {
    return plx_declaration_variables("", line);
  }
  // For a line ending in ":", colon + 2 is past the end, so the name is empty rather than substr
  // throwing.
  const String name = colon + 2 <= line.size() ? line.substr(colon + 2) : String();
  return plx_declaration_variables(line.substr(0, colon), name);
}

// "INPUTS" gives the title "Inputs".
String dialog_title(const String& table) {
  String title = table;
  // Starting at index 1 keeps the first letter as it is; an empty or one-letter title comes back
  // unchanged.
  for (std::size_t i = 1; i < title.size(); ++i) {
    title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
  }
  return title;
}

} // namespace

// ---------------------------------------------------------------- signals

struct OFD_IO_form::widgets {
  widgets(Fl_Window* parent, const pellox::user_dialogs& dialogs)
      : dialog(parent, 590, 360, {signal_line, parse_signal_line}, dialogs) {}
  pellox::list_dialog<plx_declaration_variables> dialog;
  Fl_Input* name = nullptr;
  Fl_Choice* type = nullptr;
  Fl_Button* add = nullptr;
};

OFD_IO_form::OFD_IO_form(Fl_Window* parent, int model, const String& title,
                         const std::vector<plx_declaration_variables>& table,
                         const std::vector<String>& types, pellox::user_dialogs dialogs)
    : parent_(parent), model_(model), dialogs_(std::move(dialogs)), result_(table),
      ui_(std::make_unique<widgets>(parent, dialogs_)) {
  std::vector<String> type_items;
  // In these models item 0 of the choice is "pure", so the declared types sit one item later than
  // in the other models.
  if (model_ == plx_tpen_fichier::model_light_esterel ||
      model_ == plx_tpen_fichier::model_synccharts) {
    type_items.emplace_back("pure");
  }
  type_items.insert(type_items.end(), types.begin(), types.end());

  widgets& ui = *ui_;
  ui.dialog.begin(dialog_title(title), title + " monitor");
  ui.name = pellox::add_input(10, 60, 200, 30);
  ui.type = pellox::add_choice(250, 60, 80, 30, "Type", type_items);
  ui.add = pellox::add_button(40, 150, 80, 40, "add signal");
  // The lambda captures ui by reference; it is valid because ui_ lives as long as the dialog it
  // belongs to.
  ui.dialog.finish(pellox::list_kind::signal, table, ui.name, [this] { add_signal(); });
  ui.dialog.show_selected_with([&ui](const plx_declaration_variables& signal) {
    fl_set_Sinput(ui.name, signal.nom());
    pellox::select_item(*ui.type, signal.typev());
  });
}

OFD_IO_form::~OFD_IO_form() = default;

String OFD_IO_form::nom_type_signal(int item) const {
  return pellox::choice_item_text(*ui_->type, item);
}

void OFD_IO_form::add_signal() {
  widgets& ui = *ui_;
  // An empty optional means the typed name was not accepted, and nothing is added.
  const std::optional<String> name = pellox::typed_name(*ui.name, "variable name", dialogs_);
  // A signal name is written just before a colon: "To" would read back as a keyword.
  if (!name || pellox::refuses_unstorable(plx_field::word_before_colon, *name, dialogs_)) {
    return;
  }
  // With no item chosen, value() is negative and the type is "" (see nom_type_signal).
  const plx_declaration_variables signal(nom_type_signal(ui.type->value()), *name);
  // add_if_new is false for a line already in the list; the user is told with that line, and the
  // name input is still cleared below.
  if (!ui.dialog.add_if_new(signal)) {
    dialogs_.tell(pellox::already_defined_message(signal_line(signal)));
  }
  fl_set_Sinput(ui.name, "");
}

int OFD_IO_form::activation() {
  // The add button is handed over with its action; on OK the loop writes the parsed lines into
  // result_.
  return ui_->dialog.activation({{ui_->add, [this] { add_signal(); }}}, result_);
}

// ---------------------------------------------------------------- types

namespace {

// A type line is the type name itself, so both conversions return their argument.
String type_line(const String& type) {
  return type;
}

String parse_type_line(const String& line) {
  return line;
}

} // namespace

struct OFD_TYPE_form::widgets {
  widgets(Fl_Window* parent, const pellox::user_dialogs& dialogs)
      : dialog(parent, 590, 360, {type_line, parse_type_line}, dialogs) {}
  pellox::list_dialog<String> dialog;
  Fl_Input* name = nullptr;
  Fl_Button* add = nullptr;
};

OFD_TYPE_form::OFD_TYPE_form(Fl_Window* parent, const std::vector<String>& types,
                             pellox::user_dialogs dialogs)
    : parent_(parent), dialogs_(std::move(dialogs)), result_(types),
      ui_(std::make_unique<widgets>(parent, dialogs_)) {
  widgets& ui = *ui_;
  ui.dialog.begin("Types", "Types monitor");
  ui.name = pellox::add_input(10, 60, 200, 30);
  ui.add = pellox::add_button(40, 150, 80, 40, "add type");
  ui.dialog.finish(pellox::list_kind::type, types, ui.name, [this] { add_type(); });
  ui.dialog.show_selected_with([&ui](const String& type) { fl_set_Sinput(ui.name, type); });
}

OFD_TYPE_form::~OFD_TYPE_form() = default;

void OFD_TYPE_form::add_type() {
  widgets& ui = *ui_;
  // A valid name is always a word the chart file can hold.
  const std::optional<String> name = pellox::typed_name(*ui.name, "type name", dialogs_);
  if (!name) {
    return;
  }
  // The input is cleared before the duplicate test, so a refused name is not left for another try.
  fl_set_Sinput(ui.name, "");
  if (!ui.dialog.add_if_new(*name)) {
    dialogs_.tell(pellox::already_defined_message(*name));
  }
}

void OFD_TYPE_form::refuse_deleting_used(
    std::function<std::vector<String>(const String& type)> users) {
  // Returning true lets the removal or change go ahead; false keeps the list as it was.
  ui_->dialog.check_change(
      [this, users = std::move(users)](const String& type, pellox::list_change change) {
        const std::vector<String> found = users(type);
        if (found.empty()) {
          return true;
        }
        // For a type with two users, the text is the quoted type, "cannot be deleted: it is used
        // by", then one indented line per user.
        String text = "\"" + type + "\"\n cannot be " +
                      (change == pellox::list_change::remove ? "deleted" : "changed") +
                      ": it is used by";
        for (const String& user : found) {
          text += "\n " + user;
        }
        dialogs_.tell(text);
        return false;
      });
}

int OFD_TYPE_form::activation() {
  return ui_->dialog.activation({{ui_->add, [this] { add_type(); }}}, result_);
}
