/*
 * Pure helpers for the editor window, taking values and returning values with no widget involved,
 * so the window and the tests share one rule for each. They cover zoom steps along zoom_scales,
 * the menus each model offers and the codes their entries carry, the title and file names proposed
 * or derived on save and export, and the extent of a chart with the scroll ranges that follow from
 * it. The rest is the wording of the two-answer questions and the rewrite of run folders when a
 * chart is saved somewhere else.
 */
#include "editor/editor_logic.hpp"

#include <algorithm>
#include <cmath>

#include "chartfile/plx_name.hpp"
#include "chartfile/run_path.hpp"
#include "chartfile/storable.hpp"
#include "model/geometry.hpp"

namespace pellox {

namespace {

// The size test comes first so compare never starts before the text; an empty end is always true.
bool ends_with(const String& text, const String& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// Gives the next index and the factor that takes the current scale to it; at the last index or
// outside the table it returns the same index and 1.0, so multiplying by it changes nothing. With
// neighbouring scales of 10 and 20 the factor is 2.0.
zoom_step zoom_in(int index) {
  if (index < 0 || index >= static_cast<int>(zoom_scales.size()) - 1) {
    return {index, 1.0};
  }
  return {index + 1, static_cast<double>(zoom_scales[index + 1]) / zoom_scales[index]};
}

// Mirror of zoom_in: at index 0 or outside the table nothing moves, otherwise the factor is the
// lower scale over the current one, 0.5 for 20 down to 10.
zoom_step zoom_out(int index) {
  if (index <= 0 || index >= static_cast<int>(zoom_scales.size())) {
    return {index, 1.0};
  }
  return {index - 1, static_cast<double>(zoom_scales[index - 1]) / zoom_scales[index]};
}

// Any number outside the four names, negative included, is shown as "No model".
String model_display_name(int model) {
  static const std::array<const char*, 4> table_modeles_possibles = {
      "Basic Automaton", "Parallel Automata", "Light Esterel", "SyncCharts"};
  if (model < 0 || model >= static_cast<int>(table_modeles_possibles.size())) {
    return "No model";
  }
  return table_modeles_possibles[model];
}

// Built once and kept for the program's life; the New and Change model entries carry a base code
// plus the model number, so the handler gets the model back by subtracting that base, and the
// slash in a label nests it in a submenu.
const std::vector<menu_entry>& file_menu_entries() {
  static const std::vector<menu_entry> entries = {
      {"  New/basic automaton ", 0, file_new_first + plx_tpen_fichier::model_basic},
      {"  New/parallel automata ", 0, file_new_first + plx_tpen_fichier::model_parallel},
      {"  New/LightEsterel ", 0, file_new_first + plx_tpen_fichier::model_light_esterel},
      {"  New/SyncCharts ", 0, file_new_first + plx_tpen_fichier::model_synccharts},
      {"  Name ", 0, file_name},
      {"  Load  ", FL_CTRL + 'o', file_load},
      {"  Save  ", FL_CTRL + 's', file_save},
      {"  Save as ", FL_CTRL + FL_SHIFT + 's', file_save_as},
      {"  Export/ xfig: graphical format ", 0, file_export_xfig},
      {"  Export/ picture: SVG, PDF or PNG ", 0, file_export_picture},
      {"  Export/ C code: module and trace driver ", 0, file_export_c},
      {"  Change model/basic automaton ", 0,
       file_change_model_first + plx_tpen_fichier::model_basic},
      {"  Change model/parallel automata ", 0,
       file_change_model_first + plx_tpen_fichier::model_parallel},
      {"  Change model/LightEsterel ", 0,
       file_change_model_first + plx_tpen_fichier::model_light_esterel},
      {"  Change model/SyncCharts ", 0,
       file_change_model_first + plx_tpen_fichier::model_synccharts},
      {"  About ", 0, file_about},
      {"  Quit  ", FL_CTRL + 'q', file_quit},
  };
  return entries;
}

const std::vector<menu_entry>& edit_menu_entries() {
  static const std::vector<menu_entry> entries = {
      {"  Arrange  ", FL_CTRL + 'l', edit_arrange},
      {"  Arrange selection  ", FL_CTRL + FL_SHIFT + 'l', edit_arrange_selection},
      {"  Arrange direction/top to bottom ", 0, edit_direction_top_to_bottom},
      {"  Arrange direction/left to right ", 0, edit_direction_left_to_right},
  };
  return entries;
}

const std::vector<menu_entry>& types_menu_entries() {
  static const std::vector<menu_entry> entries = {
      {" Modify ", 0, static_cast<int>(io_command_kind::types)}};
  return entries;
}

// The entry codes are io_command_kind values; model_none shares the basic list, and every model
// not named here gets the last, longest list.
std::vector<menu_entry> io_menu_entries(int model) {
  auto entry = [](const char* label, io_command_kind command) {
    return menu_entry{label, 0, static_cast<int>(command)};
  };
  using k = io_command_kind;
  switch (model) {
  case plx_tpen_fichier::model_none:
  case plx_tpen_fichier::model_basic:
    return {entry("  Inputs  ", k::inputs), entry("  Outputs ", k::outputs)};
  case plx_tpen_fichier::model_parallel:
    return {entry("  Inputs  ", k::inputs), entry("  Outputs  ", k::outputs),
            entry("  Locals", k::locals)};
  case plx_tpen_fichier::model_light_esterel:
    return {entry("  Inputs  ", k::inputs),    entry("  Outputs ", k::outputs),
            entry("  Locals ", k::locals),     entry("  Runs  ", k::runs),
            entry("  Methods ", k::functions), entry("  Constants ", k::constants),
            entry("  Pres ", k::pres)};
  default:
    return {entry("  Inputs  ", k::inputs),      entry("  Outputs ", k::outputs),
            entry("  Locals ", k::locals),       entry("  Runs  ", k::runs),
            entry("  Functions ", k::functions), entry("  Constants ", k::constants),
            entry("  Variables ", k::variables), entry("  Sensors ", k::sensors)};
  }
}

// IO Run is left out for the basic and parallel models, so the position of Reachability shifts,
// but its code stays check_reachability and the handler goes by code.
std::vector<menu_entry> check_menu_entries(int model) {
  std::vector<menu_entry> entries = {{" IO and other signals ", 0, 0}, {" Determinism ", 0, 1}};
  if (model != plx_tpen_fichier::model_basic && model != plx_tpen_fichier::model_parallel) {
    entries.push_back({" IO Run ", 0, 2});
  }
  entries.push_back({" Reachability ", 0, check_reachability});
  return entries;
}

// Labels are joined by '|', the separator of the toolkit's menu string; an empty list gives "".
String menu_text(const std::vector<menu_entry>& entries) {
  String text;
  for (const menu_entry& entry : entries) {
    // Appended piece by piece: g++ 12 warns falsely about `"literal" + String`.
    if (!text.empty()) {
      text += '|';
    }
    text += entry.label;
  }
  return text;
}

// Basic and parallel charts get "bool", Light Esterel none, and every other model the five named
// types.
std::vector<String> types_added_for_model(int model) {
  switch (model) {
  case plx_tpen_fichier::model_basic:
  case plx_tpen_fichier::model_parallel:
    return {"bool"};
  case plx_tpen_fichier::model_light_esterel:
    return {};
  default:
    return {"boolean", "integer", "float", "double", "string"};
  }
}

// `entry` counts from 1 over the list rebuilt for the same model, so it matches the menu as shown;
// 0 or a number past the last entry gives none.
io_command_kind io_command_for_entry(int entry, int model) {
  const std::vector<menu_entry> entries = io_menu_entries(model);
  if (entry < 1 || entry > static_cast<int>(entries.size())) {
    return io_command_kind::none;
  }
  return static_cast<io_command_kind>(entries[entry - 1].code);
}

// Only the part after the last '/' is shown: "dir/a.plx" with changes gives "pellox", the
// separator, "a.plx *"; with no file the title is "pellox" alone.
String editor_title(const String& file, bool unsaved) {
  String title = "pellox";
  if (!file.empty()) {
    const auto slash = file.find_last_of('/');
    title += " \xE2\x80\x94 " + (slash == String::npos ? file : file.substr(slash + 1));
  }
  if (unsaved) {
    title += " *";
  }
  return title;
}

// The first failing rule gives the message and "" means accepted; the too-long message shows only
// the first 20 characters followed by "...".
String module_name_refusal(const String& module) {
  if (!plx_text_storable(plx_field::word, module)) {
    return plx_refusal_message(plx_field::word, module);
  }
  if (module.size() > longest_module_name) {
    return plx_shown_text(module.substr(0, 20) + "...") +
           "\n cannot be used as a name (it is longer than " + std::to_string(longest_module_name) +
           " characters: its file could not be written)";
  }
  return "";
}

String picture_proposal(const String& module) {
  return without_plx_suffix(module) + ".svg";
}

// A chart never saved is proposed under its module name with the chart suffix; otherwise its own
// file is kept.
String save_proposal(const String& file, const String& module) {
  return file.empty() ? module + plx_suffix : file;
}

String plx_file_name(const String& chosen) {
  return with_plx_suffix(chosen);
}

String module_for_save(const String& module) {
  return without_plx_suffix(module);
}

// The chart suffix is dropped first, then ".le" is added unless the name already ends with it, so
// it is never doubled.
String le_file_name(const String& chosen) {
  const String base = without_plx_suffix(chosen);
  return ends_with(base, ".le") ? base : base + ".le";
}

String fig_file_name(const String& chosen) {
  const String base = without_plx_suffix(chosen);
  return ends_with(base, ".fig") ? base : base + ".fig";
}

// Every state adds two corners, its disc widened for the name above it and the actions to its
// right. Every transition adds its bend points and a box 10 wide and 1 tall from its label
// position. A coordinate that is not finite is skipped on its own axis.
chart_extent extent_of(const plx_tpen_fichier& chart) {
  chart_extent extent;
  const auto take = [&extent](double x, double y) {
    if (std::isfinite(x)) {
      extent.right = std::max(extent.right, x);
      extent.left = std::min(extent.left, x);
    }
    if (std::isfinite(y)) {
      extent.bottom = std::max(extent.bottom, y);
      extent.top = std::min(extent.top, y);
    }
  };
  for (const plx_tpen_etat& state : chart.ma_table_etats()) {
    // The name is drawn above the disc and the actions to its right.
    const double d = state.mon_diametre();
    take(state.ma_posx() + d / 2 + 3, state.ma_posy() + d / 2 + 0.5 * state.mes_actions().size());
    take(state.ma_posx() - d / 2, state.ma_posy() - d / 2 - 1);
  }
  for (const plx_tpen_transition& transition : chart.ma_table_transitions()) {
    for (const chart_point& p : bend_points(transition)) {
      take(p.x, p.y);
    }
    take(transition.posx_receptivite(), transition.posy_receptivite());
    take(transition.posx_receptivite() + 10, transition.posy_receptivite() + 1);
  }
  return extent;
}

// The chart's size in pixels, rounded up, less the sheet, and never below `minimum`; NaN fails the
// test and also gives `minimum`, and a huge result is capped to fit an int. Example: 50 units at
// scale 20 is 1000, less an 800-pixel sheet gives 200.
int scroll_range(double extent_units, int scale, int sheet_pixels, int minimum) {
  const double needed = std::ceil(extent_units * scale) - sheet_pixels;
  if (!(needed > minimum)) {
    return minimum;
  }
  return needed > 1e9 ? 1000000000 : static_cast<int>(needed);
}

// Only a chart reaching above or left of the origin starts below 0: -2.5 units at scale 10 gives
// -25, while 0, positive values and NaN give 0.
int scroll_start(double extent_units, int scale) {
  const double start = std::floor(extent_units * scale);
  if (!(start < 0)) {
    return 0;
  }
  return start < -1e9 ? -1000000000 : static_cast<int>(start);
}

two_answers unsaved_changes_question() {
  return {"Unsaved changes", unsaved_question, "Go back", "Discard"};
}

two_answers replace_file_question(const String& file) {
  return {"Replace file", file + " already exists. Replace it?", "Go back", "Replace"};
}

// Works on a copy of the runs. A run whose folder cannot be reached from the new file is named in
// `lost` with its old chart path; a run whose folder changes is rebuilt with the new folder and
// named in `moved`. Others stay as they are, and `moved` gets its leading sentence only when
// something moved.
runs_for_save runs_saved_elsewhere(const std::vector<plx_declaration_progs>& runs,
                                   const String& old_file, const String& new_file) {
  runs_for_save result{runs, "", ""};
  for (plx_declaration_progs& run : result.runs) {
    const std::optional<String> folder = moved_run_folder(old_file, new_file, run);
    if (!folder) {
      result.lost += (result.lost.empty() ? "" : ", ") + run.nom_module() + " (" +
                     run_chart_path(old_file, run) + ")";
    } else if (*folder != run.chemin()) {
      run =
          plx_declaration_progs(*folder, run.nom_fichier(), run.nom_module(), run.my_inputs_list(),
                                run.my_sensors_list(), run.my_outputs_list());
      result.moved +=
          (result.moved.empty() ? "" : ", ") + run.nom_module() + " in \"" + *folder + "\"";
    }
  }
  if (!result.moved.empty()) {
    result.moved = "Saved; runs now found from here: " + result.moved;
  }
  return result;
}

// `lost` is the comma-joined list built by runs_saved_elsewhere; the second answer saves anyway.
two_answers lost_runs_question(const String& file, const String& lost) {
  return {"Runs",
          "Saved as " + file + ", the chart could not find the chart of " + lost +
              ": no run folder it can hold names it from there. Save anyway?",
          "Go back", "Save"};
}

} // namespace pellox
