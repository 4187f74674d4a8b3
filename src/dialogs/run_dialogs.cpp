/*
 * Implements the pres and runs list dialogs on top of list_dialog: the text each record shows as a
 * line and how that line is cut back into a record, the refusal texts, and each dialog's add,
 * browse and refresh steps. Each form keeps its widgets in a widgets struct held by ui_ and builds
 * its window in the constructor, before activation can run. A new pre or run passes through
 * trimming, name and storability checks, and only then reaches add_if_new. On "OK", the runs form
 * rereads every run's chart so the run carries that chart's inputs and outputs.
 */
#include "dialogs/run_dialogs.hpp"

#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <list>

#include "chartfile/plx_name.hpp"
#include "chartfile/run_path.hpp"
#include "chartfile/storable.hpp"
#include "chartfile/user_read.hpp"
#include "dialogs/dialog_loop.hpp"
#include "dialogs/list_dialog.hpp"
#include "messages/widget_text.hpp"

using pellox::dialog_step;

namespace {

// The family's caption, placed where these two dialogs have it.
void add_caption_at(int x, int y, const String& text) {
  // add_caption places the caption at (30, 20); it is then moved to (x, y).
  pellox::add_caption(text)->position(x, y);
}

} // namespace

// ---------------------------------------------------------------- pres

namespace {

// For prename p, signal s and initial constant c the line reads "p : s $ c"; parse_pre_line cuts
// it back into the same three parts.
String pre_line(const plx_declaration_pres& pre) {
  return pre.prename() + " : " + pre.actualname() + " $ " + pre.initialname();
}

// Cut at the first " : " and the " $ " after it.
plx_declaration_pres parse_pre_line(const String& line) {
  // Example "p : s $ c": colon is 1, rest is "s $ c", dollar is 1, which gives "p", "s", "c". A
  // line without " : " gives the whole line as prename and two empty names, because substr(0,
  // npos) takes everything and rest is empty.
  const std::size_t colon = line.find(" : ");
  const String rest = colon == String::npos ? String() : line.substr(colon + 3);
  const std::size_t dollar = rest.find(" $ ");
  return plx_declaration_pres(line.substr(0, colon), rest.substr(0, dollar),
                              dollar == String::npos ? String() : rest.substr(dollar + 3));
}

// Example "M --> C:/lib:f" for module M, path "C:/lib", file f; parse_run_line cuts it back.
String run_line(const plx_declaration_progs& run) {
  return run.nom_module() + " --> " + run.chemin() + ":" + run.nom_fichier();
}

// Cut at the first " --> "; a file name never holds a ":", a folder may ("C:/lib").
plx_declaration_progs parse_run_line(const String& line) {
  const std::size_t arrow = line.find(" --> ");
  const String rest = arrow == String::npos ? String() : line.substr(arrow + 5);
  // The last ':' is taken: for rest "C:/lib:f" that gives directory "C:/lib" and file "f". Without
  // any ':' the directory defaults to "." and the whole rest is the file.
  const std::size_t colon = rest.rfind(':');
  const String directory = colon == String::npos ? String(".") : rest.substr(0, colon);
  const String file = colon == String::npos ? rest : rest.substr(colon + 1);
  // The three interface lists stay empty because a line does not carry them; refresh_interfaces
  // fills them after "OK".
  return plx_declaration_progs(directory, file, line.substr(0, arrow), {}, {}, {});
}

} // namespace

namespace pellox {

String unreadable_chart_text(const String& file, const plx_user_read& read) {
  // The message of a file that cannot be opened says "FILE NOT FOUND!" (or, for a
  // folder or a device, "NOT A CHART FILE!") and names it.
  if (read.failure == plx_read_failure::unreadable) {
    // Any other failure is shown as a parsing error that names the file, with the read's message
    // on the next line.
    return read.message;
  }
  return "Parsing Error about file: " + file + " !\n" + read.message;
}

String run_unreadable_text(const plx_declaration_progs& run, const String& why) {
  return "The chart of run \"" + run.nom_module() + "\" cannot be read:\n" + why;
}

String pre_without_signal_text(const String& pre) {
  return "\"" + pre + "\"\n needs a signal: declare an input, an output or a local first";
}

} // namespace pellox

// The pres dialog is 640 by 360 and shows its records through pre_line and parse_pre_line.
struct OFD_PRE_form::widgets {
  widgets(Fl_Window* parent, const pellox::user_dialogs& dialogs)
      : dialog(parent, 640, 360, {pre_line, parse_pre_line}, dialogs) {}
  pellox::list_dialog<plx_declaration_pres> dialog;
  Fl_Input* name = nullptr;
  Fl_Choice* signal = nullptr;
  Fl_Choice* initial = nullptr;
  Fl_Button* add = nullptr;
  // The signals in the order the check of the pres looks a name up: inputs,
  // locals, outputs; and the constants.
  std::vector<plx_declaration_variables> signals;
  std::vector<plx_declaration_constants> constants;
};

OFD_PRE_form::OFD_PRE_form(Fl_Window* parent, const std::vector<plx_declaration_pres>& pres,
                           const std::vector<plx_declaration_variables>& inputs,
                           const std::vector<plx_declaration_variables>& outputs,
                           const std::vector<plx_declaration_variables>& locals,
                           const std::vector<plx_declaration_constants>& constants,
                           pellox::user_dialogs dialogs)
    : parent_(parent), dialogs_(std::move(dialogs)),
      ui_(std::make_unique<widgets>(parent, dialogs_)) {
  // The widgets are given dialogs_, not the parameter, which has already been moved from.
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
  // The signal choice lists inputs, then outputs, then locals; ui.signals, filled below, keeps the
  // lookup order instead.
  for (const auto* table : {&inputs, &outputs, &locals}) {
    for (const plx_declaration_variables& signal : *table) {
      signals.push_back(signal.nom());
    }
  }
  std::vector<String> initial_values;
  for (const plx_declaration_constants& constant : constants) {
    initial_values.push_back(constant.name());
  }
  // "---" comes after every constant, so it is always an item and is the proposal when no constant
  // fits.
  initial_values.emplace_back("---");
  // Titles the window, opens the left group 349 wide and moves the caption to (120, 20).
  ui.dialog.begin("Pres", "Pres monitor")->position(120, 20);
  ui.name = add_input(180, 60, 190, 30, "Pre name");
  ui.signal = add_choice(180, 100, 190, 30, "Associated signal name", signals);
  ui.initial = add_choice(180, 140, 190, 30, "Initial constant value", initial_values);
  ui.add = add_button(120, 200, 80, 40, "add pre");
  // Adds del/modify/OK/Cancel and the list, closes the window and lists the given pres; Return in
  // the name field runs add_pre.
  ui.dialog.finish(pellox::list_kind::pre, pres, ui.name, [this] { add_pre(); });
  // ui is *ui_, which lives as long as the form, so the reference the lambda captures outlives the
  // dialog's runs.
  ui.dialog.show_selected_with([&ui](const plx_declaration_pres& pre) {
    fl_set_Sinput(ui.name, pre.prename());
    select_item(*ui.signal, pre.actualname());
    select_item(*ui.initial, pre.initialname());
  });
  for (const auto* table : {&inputs, &locals, &outputs}) {
    ui.signals.insert(ui.signals.end(), table->begin(), table->end());
  }
  ui.constants = constants;
}

// Looks the selected signal up by name; the first match in inputs, locals, outputs order decides.
// A signal whose type is not "pure" gets the first constant of the same type. Example: an integer
// signal with constants A (boolean) and B (integer) proposes "B". A pure signal, an unknown name
// or no matching constant leaves "---".
void OFD_PRE_form::propose_initial_value() {
  widgets& ui = *ui_;
  const String signal = nom_signal_select(ui.signal->value());
  String proposal = "---";
  for (const plx_declaration_variables& declared : ui.signals) {
    if (declared.nom() != signal) {
      continue;
    }
    if (declared.typev() != "pure") {
      for (const plx_declaration_constants& constant : ui.constants) {
        if (constant.typev() == declared.typev()) {
          proposal = constant.name();
          break;
        }
      }
    }
    break;
  }
  pellox::select_item(*ui.initial, proposal);
}

// choice_item_text gives "" for an item out of range, and add_pre takes that as no signal.
String OFD_PRE_form::nom_signal_select(int item) const {
  return pellox::choice_item_text(*ui_->signal, item);
}

String OFD_PRE_form::nom_constant_select(int item) const {
  return pellox::choice_item_text(*ui_->initial, item);
}

// Checks run in this order: name form, storable name, a signal, storable signal, unique name. The
// early refusals keep the field so the user can correct it. After the last check the field is
// emptied whether the pre was taken or refused as already defined.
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
  if (signal.empty()) {
    dialogs_.tell(pellox::pre_without_signal_text(name));
    return;
  }
  if (pellox::refuses_unstorable(plx_field::word, signal, dialogs_)) {
    return;
  }
  // Only the name counts; a pre being modified may keep its own.
  bool known = false;
  for (const plx_declaration_pres& pre : ui.dialog.records()) {
    // Example: with pres "a" and "b" and "a" being modified, typing "a" finds no other pre of that
    // name and is accepted.
    known = known || (pre.prename() == name && &pre != ui.dialog.being_modified());
  }
  if (known) {
    dialogs_.tell(pellox::already_defined_message(name));
  } else {
    // The third part is the text of the selected initial item, "---" included.
    ui.dialog.add_if_new({name, signal, nom_constant_select(ui.initial->value())});
  }
  fl_set_Sinput(ui.name, "");
}

int OFD_PRE_form::activation() {
  widgets& ui = *ui_;
  // Both choices go back to their first item and the initial value is proposed again each time the
  // dialog opens, whatever was left from an earlier run.
  ui.signal->value(0);
  ui.initial->value(0);
  propose_initial_value();
  // The "add pre" button adds like Return in the name field does, and picking another signal
  // proposes its initial value again.
  return ui.dialog.activation(
      {{ui.add, [this] { add_pre(); }}, {ui.signal, [this] { propose_initial_value(); }}}, result_);
}

// ---------------------------------------------------------------- runs

struct OFD_PROG_form::widgets {
  // The runs dialog is 660 by 300 and shows its records through run_line and parse_run_line.
  widgets(Fl_Window* parent, const pellox::user_dialogs& dialogs)
      : dialog(parent, 660, 300, {run_line, parse_run_line}, dialogs) {}
  pellox::list_dialog<plx_declaration_progs> dialog;
  Fl_Input* module = nullptr;
  Fl_Input* file = nullptr;
  Fl_Input* path = nullptr;
  Fl_Button* browse = nullptr;
  Fl_Button* add = nullptr;
};

// result_ starts as the given runs; activation replaces it with the confirmed records, or empties
// it.
OFD_PROG_form::OFD_PROG_form(Fl_Window* parent, const String& title,
                             const std::vector<plx_declaration_progs>& runs,
                             pellox::user_dialogs dialogs)
    : parent_(parent), dialogs_(std::move(dialogs)), result_(runs),
      ui_(std::make_unique<widgets>(parent, dialogs_)) {
  build_window(title, runs);
}

OFD_PROG_form::~OFD_PROG_form() = default;

void OFD_PROG_form::build_window(const String& title,
                                 const std::vector<plx_declaration_progs>& runs) {
  using namespace pellox;
  widgets& ui = *ui_;
  list_dialog_window& frame = ui.dialog.frame();
  frame.title("Runs");
  // The fields group is built straight in the window, outside begin, because it spans the top 149
  // pixels above the left group.
  frame.window().begin();
  // The fields stretch with the window, and the caption above them with them (a
  // caption that kept its place would end up over the first field); the buttons
  // keep their places.
  auto* fields = new Fl_Group(0, 0, 350, 149);
  add_caption_at(60, 25, title + " monitor");
  ui.module = add_input(100, 60, 250, 30, "Module name");
  ui.file = add_input(100, 90, 250, 30, "File name");
  ui.path = add_input(100, 120, 250, 30, "Path");
  fields->end();
  // The left group starts below the fields, is 150 high, and holds browse, add run and the common
  // buttons added by finish.
  frame.begin_left(0, 150, 349, 150);
  ui.browse = add_button(70, 160, 80, 40, "browse");
  ui.add = add_button(170, 160, 80, 40, "add run");
  // The module field is where a new run starts: Return there runs add_run.
  ui.dialog.finish(pellox::list_kind::run, runs, ui.module, [this] { add_run(); });
  ui.dialog.show_selected_with([&ui](const plx_declaration_progs& run) {
    fl_set_Sinput(ui.module, run.nom_module());
    fl_set_Sinput(ui.file, run.nom_fichier());
    fl_set_Sinput(ui.path, run.chemin());
  });
}

// An empty module does nothing and says nothing. An empty file takes the module's name and an
// empty path takes ".", so module "M" alone gives "M --> .:M". The three fields are emptied after
// an add or a duplicate refusal, not after the earlier refusals.
void OFD_PROG_form::add_run() {
  widgets& ui = *ui_;
  const String module = pellox::trimmed_input(*ui.module);
  // The file field is not trimmed; clever_substitute_space with '_' is applied to its raw text.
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
  const plx_declaration_progs run(directory, file, module, {}, {}, {});
  // add_if_new refuses when another line reads the same, which means the same module, path and
  // file; the message quotes that whole line.
  if (!ui.dialog.add_if_new(run)) {
    dialogs_.tell(pellox::already_defined_message(run_line(run)));
  }
  fl_set_Sinput(ui.module, "");
  fl_set_Sinput(ui.file, "");
  fl_set_Sinput(ui.path, "");
}

// An empty parent path, as for a bare file name, falls back to my_current_directory. Otherwise the
// folder is made absolute and normalized, or kept as it is if that fails.
String OFD_PROG_form::base_folder() const {
  const std::filesystem::path folder = std::filesystem::path(chart_file_).parent_path();
  if (folder.empty()) {
    return my_current_directory();
  }
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  return (ec ? folder : absolute.lexically_normal()).string();
}

void OFD_PROG_form::browse() {
  widgets& ui = *ui_;
  // The chooser opens in the folder the run's path is taken from, with no name preset.
  String folder = base_folder();
  // Example: "/a/b//" becomes "/a/b", and the chooser gets "/a/b/" as its preset. A lone "/" is
  // kept as it is.
  while (folder.size() > 1 && folder.back() == '/') {
    folder.pop_back();
  }
  const std::optional<String> chosen =
      dialogs_.chosen_file({pellox::file_mode::open, "plx file selection", "*.plx",
                            folder.empty() ? String() : folder + "/"});
  if (!chosen) {
    return;
  }
  // The path field gets relative_directory_path of what last_record returns, taken against the
  // folder the chooser opened in; last_record fills file.
  const String name = without_plx_suffix(*chosen);
  String file;
  const String directory = relative_directory_path(last_record(name, '/', file), folder);
  fl_set_Sinput(ui.path, directory);
  fl_set_Sinput(ui.file, file);
  // The chart is read to fill the module field with its module name. If it cannot be read, the
  // path and file fields stay filled, the module field gets the file name and the user is told
  // why.
  const plx_user_read read = plx_read_for_user(name + ".plx");
  if (read.chart != nullptr) {
    fl_set_Sinput(ui.module, read.chart->mon_nom_module());
  } else {
    fl_set_Sinput(ui.module, file);
    dialogs_.tell(pellox::unreadable_chart_text(name + ".plx", read));
  }
}

// Goes through result_ in order and builds a new list from it. Each run's chart is found through
// run_chart_path from chart_file_. A readable chart replaces the run with one of the same path,
// file and module that carries the chart's inputs and outputs. An unreadable chart is kept
// unchanged or dropped, whichever the user answers.
void OFD_PROG_form::refresh_interfaces() {
  std::vector<plx_declaration_progs> kept;
  for (const plx_declaration_progs& run : result_) {
    const String chart_file = run_chart_path(chart_file_, run);
    const plx_user_read read = plx_read_for_user(chart_file);
    if (read.chart == nullptr) {
      // The run stays as it was unless the user drops it: its states and their
      // renamings go with it.
      const pellox::two_answers question{
          "Run chart not read",
          pellox::run_unreadable_text(run, pellox::unreadable_chart_text(chart_file, read)),
          "Keep the run", "Drop the run"};
      // answers_act is true for the second answer, "Drop the run", so false keeps the run.
      if (!dialogs_.answers_act(question)) {
        kept.push_back(run);
      }
      continue;
    }
    const auto& inputs = read.chart->ma_table_inputs();
    const auto& outputs = read.chart->ma_table_outputs();
    // The middle list stays empty; only the inputs and outputs are copied from the chart,
    // replacing whatever the run carried before.
    kept.emplace_back(run.chemin(), run.nom_fichier(), run.nom_module(),
                      std::list<plx_declaration_variables>(inputs.begin(), inputs.end()),
                      std::list<plx_declaration_variables>(),
                      std::list<plx_declaration_variables>(outputs.begin(), outputs.end()));
  }
  result_ = std::move(kept);
}

int OFD_PROG_form::activation() {
  widgets& ui = *ui_;
  const int answer = ui.dialog.activation(
      {{ui.add, [this] { add_run(); }}, {ui.browse, [this] { browse(); }}}, result_);
  // Only confirmed runs are refreshed; on cancel or close result_ is already empty.
  if (answer == 1) {
    refresh_interfaces();
  }
  return answer;
}
