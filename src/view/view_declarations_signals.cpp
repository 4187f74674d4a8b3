// Declaration commands on the signal, type, function and constant tables: the
// dialog works on copies of the tables, and a confirmed dialog replaces its table
// after a new change stamp, so that the editor records one undo step even when
// nothing was changed. None repaints: the drawing shows none of these tables.
#include "dialogs/function_dialogs.hpp"
#include "dialogs/signal_dialogs.hpp"
#include "view/visusynccharts.hpp"

namespace {

// Replaces `table` with what a confirmed dialog gives back.
template <typename Dialog, typename Table>
void replace_if_confirmed(visusynccharts& view, Dialog& dialog, Table& table) {
  if (dialog.activation() != 1) {
    return;
  }
  view.change_modif_signature();
  table = dialog.value();
}

void signal_command(visusynccharts& view, const String& title,
                    std::vector<plx_declaration_variables>& table) {
  OFD_IO_form dialog(view.window(), view.mon_modele(), title, table, view.ma_table_types(),
                     view.dialogs());
  replace_if_confirmed(view, dialog, table);
}

} // namespace

void visusynccharts::inputs_handling() {
  signal_command(*this, "INPUTS", ma_table_inputs());
}

void visusynccharts::outputs_handling() {
  signal_command(*this, "OUTPUTS", ma_table_outputs());
}

void visusynccharts::locals_handling() {
  signal_command(*this, "LOCALS", ma_table_locals());
}

void visusynccharts::variables_handling() {
  signal_command(*this, "VARIABLES", ma_table_variables());
}

void visusynccharts::sensors_handling() {
  signal_command(*this, "SENSORS", ma_table_sensors());
}

void visusynccharts::types_handling() {
  OFD_TYPE_form dialog(window(), ma_table_types(), dialogs_);
  dialog.refuse_deleting_used([this](const String& type) { return type_users(type); });
  replace_if_confirmed(*this, dialog, ma_table_types());
}

void visusynccharts::functions_handling() {
  OFD_FUNCTION_form dialog(window(), mon_modele(), ma_table_functions(), ma_table_types(),
                           dialogs_);
  replace_if_confirmed(*this, dialog, ma_table_functions());
}

void visusynccharts::constants_handling() {
  OFD_CONSTANT_form dialog(window(), mon_modele(), ma_table_constants(), ma_table_types(),
                           dialogs_);
  replace_if_confirmed(*this, dialog, ma_table_constants());
}
