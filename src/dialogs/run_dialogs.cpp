#include "dialogs/run_dialogs.hpp"

#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <list>

#include "chartfile/plx_name.hpp"
#include "chartfile/storable.hpp"
#include "chartfile/user_read.hpp"
#include "dialogs/dialog_loop.hpp"
#include "dialogs/list_dialog.hpp"
#include "messages/widget_text.hpp"

using pellox::dialog_step;

namespace {

// The family's caption, placed where these two dialogs have it.
void add_caption_at(int x, int y, const String& text) {
  pellox::add_caption(text)->position(x, y);
}

} // namespace

// ---------------------------------------------------------------- pres

struct OFD_PRE_form::widgets {
  pellox::list_dialog_window frame{640, 360};
  Fl_Input* name = nullptr;
  Fl_Choice* signal = nullptr;
  Fl_Choice* initial = nullptr;
  Fl_Button* add = nullptr;
  Fl_Button* del = nullptr;
  Fl_Button* ok = nullptr;
  Fl_Button* cancel = nullptr;
  Fl_Browser* browser = nullptr;
};

OFD_PRE_form::OFD_PRE_form(Fl_Window* parent, const std::vector<plx_declaration_pres>& pres,
                           const std::vector<plx_declaration_variables>& inputs,
                           const std::vector<plx_declaration_variables>& outputs,
                           const std::vector<plx_declaration_variables>& locals,
                           const std::vector<plx_declaration_constants>& constants,
                           pellox::user_dialogs dialogs)
    : parent_(parent), dialogs_(std::move(dialogs)), ui_(std::make_unique<widgets>()) {
  build_window(pres, inputs, outputs, locals, constants);
}

OFD_PRE_form::~OFD_PRE_form() = default;

void OFD_PRE_form::build_window(const std::vector<plx_declaration_pres>& pres,
                                const std::vector<plx_declaration_variables>& inputs,
                                const std::vector<plx_declaration_variables>& outputs,
                                const std::vector<plx_declaration_variables>& locals,
                                const std::vector<plx_declaration_constants>& constants) {
  using namespace pellox;
  widgets& ui = *ui_;
  std::vector<String> signals;
  for (const auto* table : {&inputs, &outputs, &locals}) {
    for (const plx_declaration_variables& signal : *table) {
      signals.push_back(signal.nom());
    }
  }
  std::vector<String> initial_values;
  for (const plx_declaration_constants& constant : constants) {
    initial_values.push_back(constant.name());
  }
  initial_values.emplace_back("---");
  ui.frame.begin_left(0, 0, 349, 360);
  add_caption_at(120, 20, "Pres monitor");
  ui.name = add_input(180, 60, 190, 30, "Pre name");
  ui.signal = add_choice(180, 100, 190, 30, "Associated signal name", signals);
  ui.initial = add_choice(180, 140, 190, 30, "Initial constant value", initial_values);
  ui.add = add_button(120, 200, 80, 40, "add signal");
  ui.del = add_button(240, 200, 80, 40, "del signal");
  ui.ok = add_button(140, 300, 40, 40, "OK", true);
  ui.cancel = add_button(250, 300, 60, 40, "cancel", true);
  ui.frame.begin_right(400, 20, 230, 330);
  ui.browser = add_hold_browser(400, 20, 230, 330);
  ui.frame.end(ui.browser);
  for (const plx_declaration_pres& pre : pres) {
    fl_add_browser_Sline(ui.browser,
                         pre.prename() + " : " + pre.actualname() + " $ " + pre.initialname());
  }
}

String OFD_PRE_form::nom_signal_select(int item) const {
  return pellox::choice_item_text(*ui_->signal, item);
}

String OFD_PRE_form::nom_constant_select(int item) const {
  return pellox::choice_item_text(*ui_->initial, item);
}

void OFD_PRE_form::add_pre() {
  widgets& ui = *ui_;
  const String name = pellox::trimmed_input(*ui.name);
  if (!checkvarname_with_pre_underscore(name)) {
    dialogs_.tell(pellox::not_correct_message(name, "name"));
    return;
  }
  if (pellox::refuses_unstorable(plx_field::word, name, dialogs_)) {
    return;
  }
  // Without a signal the pre could not be written to the chart file.
  const String signal = nom_signal_select(ui.signal->value());
  if (pellox::refuses_unstorable(plx_field::word, signal, dialogs_)) {
    return;
  }
  bool known = false;
  for (const String& line : pellox::browser_lines(*ui.browser)) {
    const std::size_t colon = line.find(" : ");
    if (colon != String::npos && line.substr(0, colon) == name) {
      known = true;
      break;
    }
  }
  if (known) {
    dialogs_.tell(pellox::already_defined_message(name));
  } else {
    fl_add_browser_Sline(ui.browser,
                         name + " : " + signal + " $ " + nom_constant_select(ui.initial->value()));
  }
  fl_set_Sinput(ui.name, "");
}

void OFD_PRE_form::read_lines() {
  result_.clear();
  for (const String& line : pellox::browser_lines(*ui_->browser)) {
    const std::size_t colon = line.find(" : ");
    if (colon == String::npos) {
      diagnostics_("internal error 1 in \"OFD_PRE_form::activation()\"");
      continue;
    }
    const String rest = line.substr(colon + 3);
    const std::size_t dollar = rest.find(" $ ");
    if (dollar == String::npos) {
      diagnostics_("internal error 2 in \"OFD_PRE_form::activation()\"");
      continue;
    }
    result_.emplace_back(line.substr(0, colon), rest.substr(0, dollar), rest.substr(dollar + 3));
  }
}

int OFD_PRE_form::activation() {
  widgets& ui = *ui_;
  result_.clear();
  ui.signal->value(0);
  ui.initial->value(0);
  const bool confirmed = pellox::run_dialog(parent_, ui.frame.window(), [&](Fl_Widget* w) {
    if (w == ui.add) {
      add_pre();
      return dialog_step::stay;
    }
    return pellox::list_dialog_step(w, {ui.browser, ui.del, ui.ok, ui.cancel});
  });
  if (!confirmed) {
    return 0;
  }
  read_lines();
  return 1;
}

// ---------------------------------------------------------------- runs

struct OFD_PROG_form::widgets {
  pellox::list_dialog_window frame{660, 300};
  Fl_Input* module = nullptr;
  Fl_Input* file = nullptr;
  Fl_Input* path = nullptr;
  Fl_Button* browse = nullptr;
  Fl_Button* add = nullptr;
  Fl_Button* del = nullptr;
  Fl_Button* ok = nullptr;
  Fl_Button* cancel = nullptr;
  Fl_Browser* browser = nullptr;
};

OFD_PROG_form::OFD_PROG_form(Fl_Window* parent, const String& title,
                             const std::vector<plx_declaration_progs>& runs,
                             pellox::user_dialogs dialogs)
    : parent_(parent), dialogs_(std::move(dialogs)), result_(runs),
      ui_(std::make_unique<widgets>()) {
  build_window(title, runs);
}

OFD_PROG_form::~OFD_PROG_form() = default;

void OFD_PROG_form::build_window(const String& title,
                                 const std::vector<plx_declaration_progs>& runs) {
  using namespace pellox;
  widgets& ui = *ui_;
  // The fields stretch with the window; the buttons keep their places.
  auto* fields = new Fl_Group(0, 0, 350, 149);
  ui.module = add_input(100, 60, 250, 30, "Module name");
  ui.file = add_input(100, 90, 250, 30, "File name");
  ui.path = add_input(100, 120, 250, 30, "Path");
  fields->end();
  ui.frame.begin_left(0, 150, 349, 150);
  add_caption_at(60, 25, title + " monitor");
  ui.browse = add_button(70, 160, 80, 40, "browse");
  ui.add = add_button(170, 160, 80, 40, "add run");
  ui.del = add_button(270, 160, 80, 40, "del run");
  ui.ok = add_button(120, 230, 40, 40, "OK", true);
  ui.cancel = add_button(240, 230, 60, 40, "cancel", true);
  ui.frame.begin_right(400, 0, 250, 300);
  ui.browser = add_hold_browser(400, 20, 250, 270);
  ui.frame.end(ui.browser);
  for (const plx_declaration_progs& run : runs) {
    fl_add_browser_Sline(ui.browser,
                         run.nom_module() + " --> " + run.chemin() + ":" + run.nom_fichier());
  }
}

void OFD_PROG_form::add_run() {
  widgets& ui = *ui_;
  const String module = pellox::trimmed_input(*ui.module);
  String file = clever_substitute_space(ui.file->value(), '_');
  String directory = pellox::trimmed_input(*ui.path);
  if (module.empty()) {
    return;
  }
  if (!checkvarname_with_pre_underscore(module)) {
    dialogs_.tell(pellox::not_correct_message(module, "RUN name"));
    return;
  }
  if (file.empty()) {
    file = module;
  }
  if (directory.empty()) {
    // g++ 12 at -O2 warns falsely that assigning the literal "." may overlap.
    directory.assign(1, '.');
  }
  // What the chart file could not give back is refused now rather than at Save.
  const std::pair<plx_field, const String*> texts[] = {{plx_field::word_before_colon, &module},
                                                       {plx_field::word_before_colon, &file},
                                                       {plx_field::quoted, &directory}};
  for (const auto& [kind, text] : texts) {
    if (pellox::refuses_unstorable(kind, *text, dialogs_)) {
      return;
    }
  }
  const String line = module + " --> " + directory + ":" + file;
  if (fl_add_browser_Sline_if_new(ui.browser, line) == 0) {
    dialogs_.tell(pellox::already_defined_message(line));
  }
  fl_set_Sinput(ui.module, "");
  fl_set_Sinput(ui.file, "");
  fl_set_Sinput(ui.path, "");
}

void OFD_PROG_form::browse() {
  widgets& ui = *ui_;
  // The chooser opens in the current folder, with no name preset.
  const String folder = my_current_directory();
  const std::optional<String> chosen =
      dialogs_.chosen_file({pellox::file_mode::open, "plx file selection", "*.plx",
                            folder.empty() ? String() : folder + "/"});
  if (!chosen) {
    return;
  }
  const String name = without_plx_suffix(*chosen);
  String file;
  const String directory = relative_directory_path(last_record(name, '/', file), "");
  fl_set_Sinput(ui.path, directory);
  fl_set_Sinput(ui.file, file);
  const plx_user_read read = plx_read_for_user(name + ".plx");
  if (read.chart != nullptr) {
    fl_set_Sinput(ui.module, read.chart->mon_nom_module());
  } else {
    fl_set_Sinput(ui.module, file);
    dialogs_.tell("Parsing Error about file: " + name + ".plx !\n" + read.message);
  }
}

void OFD_PROG_form::read_lines() {
  result_.clear();
  for (const String& line : pellox::browser_lines(*ui_->browser)) {
    const std::size_t arrow = line.find(" --> ");
    if (arrow == String::npos) {
      diagnostics_("error in \"OFD_PROG_form::activation()\"");
      continue;
    }
    const String module = line.substr(0, arrow);
    const String rest = line.substr(arrow + 5);
    // A file name never holds a ":", a folder may ("C:/lib").
    String directory = ".";
    String file = rest;
    const std::size_t colon = rest.rfind(':');
    if (colon != String::npos) {
      directory = rest.substr(0, colon);
      file = rest.substr(colon + 1);
    }
    const String chart_file = directory + "/" + file + ".plx";
    const plx_user_read read = plx_read_for_user(chart_file);
    if (read.chart == nullptr) {
      dialogs_.tell("Parsing Error about file: " + chart_file +
                    " !\n  cancelling in Run Table ...\n" + read.message);
      continue;
    }
    const auto& inputs = read.chart->ma_table_inputs();
    const auto& outputs = read.chart->ma_table_outputs();
    result_.emplace_back(directory, file, module,
                         std::list<plx_declaration_variables>(inputs.begin(), inputs.end()),
                         std::list<plx_declaration_variables>(),
                         std::list<plx_declaration_variables>(outputs.begin(), outputs.end()));
  }
}

int OFD_PROG_form::activation() {
  widgets& ui = *ui_;
  const bool confirmed = pellox::run_dialog(parent_, ui.frame.window(), [&](Fl_Widget* w) {
    if (w == ui.add) {
      add_run();
    } else if (w == ui.browse) {
      browse();
    } else {
      return pellox::list_dialog_step(w, {ui.browser, ui.del, ui.ok, ui.cancel});
    }
    return dialog_step::stay;
  });
  if (!confirmed) {
    result_.clear();
    return 0;
  }
  read_lines();
  return 1;
}
