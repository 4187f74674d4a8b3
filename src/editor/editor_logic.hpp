// The editor's rules that need no window: the zoom table and the slider scaling
// it implies, the menu texts and codes, the menus of each model, the title line
// and the file names of Save and the exports.
#pragma once

#include <array>
#include <vector>

#include <FL/Enumerations.H>

#include "messages/user_dialogs.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "util/strings.hpp"

namespace pellox {

// Zoom levels in pixels per chart unit; the editor starts at index 6 (30).
inline constexpr std::array<int, 9> zoom_scales = {5, 8, 10, 15, 20, 25, 30, 40, 50};
inline constexpr int zoom_start_index = 6;

// One press of "+" or "-": the new index and the factor the four sliders are
// multiplied by so that the view stays on the same part of the chart (1 when the
// index is already at its end and nothing changes).
struct zoom_step {
  int index;
  double factor;
};
zoom_step zoom_in(int index);
zoom_step zoom_out(int index);

// One entry of a menu: its label as the toolkit reads it ("/" puts it in a
// sub-menu), its shortcut (0 for none) and the code its command is known by. The
// code travels with the entry, whatever its place in the menu.
struct menu_entry {
  const char* label;
  int shortcut;
  int code;
};

// Codes of the File menu.
enum file_code : int {
  file_new_first = 1, // 1 to 4: New with the models 0 to 3
  file_new_last = 4,
  file_name,
  file_load,
  file_save,
  file_export_xfig,
  file_change_model_first, // then 4 codes: Change model to the models 0 to 3
  file_change_model_last = file_change_model_first + 3,
  file_about,
  file_quit,
  file_save_as,        // beside Save in the menu; codes of their own after the others
  file_export_picture, // beside Export xfig
  file_export_c,       // after Export picture
};

// The Check menu's codes beyond the places in `checks_for_model`: the proof, and
// the replay in Sim of each trace the last proof wrote (replay_first + its place).
inline constexpr int check_reachability = 50;
inline constexpr int check_replay_first = 60;

// Codes of the Edit menu.
enum edit_code : int {
  edit_arrange = 1,
  edit_arrange_selection,
  edit_direction_top_to_bottom,
  edit_direction_left_to_right,
};

// The menus, in order. The I/O menu's codes are `io_command_kind`s; the Check
// menu's are places in `checks_for_model`, then "Reachability"; the Types menu's
// only entry has the code of `io_command_kind::types`.
const std::vector<menu_entry>& file_menu_entries();
const std::vector<menu_entry>& types_menu_entries();
const std::vector<menu_entry>& edit_menu_entries();
std::vector<menu_entry> io_menu_entries(int model);
std::vector<menu_entry> check_menu_entries(int model);
// The labels joined with "|", as the toolkit's one-string menus write them.
String menu_text(const std::vector<menu_entry>& entries);

// "Basic Automaton", "Parallel Automata", "Light Esterel", "SyncCharts"; "No model"
// for -1 or any other number.
String model_display_name(int model);
// The types a model's I/O menu adds to the chart when it is set up.
std::vector<String> types_added_for_model(int model);

// The declaration commands of the I/O and Types menus.
enum class io_command_kind {
  none,
  types, // the Types menu's " Modify "
  inputs,
  outputs,
  locals,
  runs,
  functions,
  constants,
  pres,
  variables,
  sensors
};
// The command of the I/O menu's entry at `entry` (from 1) in a model; none past the end.
io_command_kind io_command_for_entry(int entry, int model);

// The title bar: "pellox" for a chart never saved, "pellox — lift.plx" once it has
// a file, and " *" while it holds changes not saved.
String editor_title(const String& file, bool unsaved);

// Why the Name prompt refuses `module`, as the end of the refusal message; empty
// when it takes it. The chart file's rule for a module name (a word), and a
// length whose proposed file, module + ".plx", Save can write: a file name holds
// at most 255 bytes, and the write goes through a temporary file of a longer name.
inline constexpr std::size_t longest_module_name = 200;
String module_name_refusal(const String& module);

// The file Save proposes: the chart's own file when it came from one (or was
// saved to one), else the module's name with ".plx".
String save_proposal(const String& file, const String& module);

// File names as Save and the exports write them.
String plx_file_name(const String& chosen);   // ".plx" appended when missing
String module_for_save(const String& module); // a final ".plx" dropped
String le_file_name(const String& chosen);    // ".plx" dropped, ".le" appended when missing
String fig_file_name(const String& chosen);   // ".plx" dropped, ".fig" appended when missing
// The picture Export proposes: the module's name with ".svg"; the extension the
// user types chooses the format.
String picture_proposal(const String& module);

// The right and bottom ends of everything drawn for a chart (states, bend points,
// labels with their text box of ten units by one), in chart units; 0 for an empty
// chart. The left and top ends likewise, never above 0: a chart read from a file
// may lie partly at negative coordinates, and the sliders must reach it there.
struct chart_extent {
  double right = 0;
  double bottom = 0;
  double left = 0;
  double top = 0;
};
chart_extent extent_of(const plx_tpen_fichier& chart);
// The largest scroll offset the coarse slider offers: the chart's extent at the
// scale less what the sheet shows, and never less than `minimum`.
int scroll_range(double extent_units, int scale, int sheet_pixels, int minimum);
// The smallest scroll offset the coarse slider offers: 0, or less to reach what
// lies left of or above the origin (`extent_units` ≤ 0).
int scroll_start(double extent_units, int scale);

// The question asked before New, Load or Quit throws away unsaved changes.
inline constexpr const char* unsaved_question = "The chart has unsaved changes. Discard them?";
two_answers unsaved_changes_question();
// The question asked before a Save, an export or a trace writes over an existing
// file that is not the chart's own.
two_answers replace_file_question(const String& file);

// The runs of a chart saved from `old_file` ("" for one never saved) into
// `new_file`: each relative run folder rewritten so that it names the same chart
// file from the new folder (runs are found from the folder of the chart that
// declares them). `moved` says which were rewritten ("" for none), as the status
// line shows it; `lost` names the runs no folder can reach ("" for none).
struct runs_for_save {
  std::vector<plx_declaration_progs> runs;
  String moved;
  String lost;
};
runs_for_save runs_saved_elsewhere(const std::vector<plx_declaration_progs>& runs,
                                   const String& old_file, const String& new_file);
// The question asked before saving into a folder from which some runs' charts
// cannot be named.
two_answers lost_runs_question(const String& file, const String& lost);

} // namespace pellox
