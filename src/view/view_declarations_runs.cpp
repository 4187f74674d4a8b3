// Declaration commands on the pre and run tables.
#include <utility>

#include "dialogs/run_dialogs.hpp"
#include "view/visusynccharts.hpp"

void visusynccharts::pres_handling() {
  OFD_PRE_form dialog(window(), ma_table_pres(), ma_table_inputs(), ma_table_outputs(),
                      ma_table_locals(), ma_table_constants(), dialogs_);
  if (dialog.activation() != 1) {
    return;
  }
  // A confirmed dialog is a change even when nothing was edited: one undo step.
  change_modif_signature();
  ma_table_pres() = dialog.value();
}

void visusynccharts::progs_handling() {
  OFD_PROG_form dialog(window(), "EXTERNAL RUNS", ma_table_progs_externes(), dialogs_);
  dialog.declared_in(chart_file());
  if (dialog.activation() != 1) {
    return;
  }
  change_modif_signature();
  std::vector<plx_declaration_progs> old_runs =
      std::exchange(ma_table_progs_externes(), dialog.value());
  const std::vector<plx_declaration_progs>& new_runs = ma_table_progs_externes();
  // Where each old run went: the last equal new run (the interfaces, read again,
  // do not count), or nowhere.
  std::vector<int> moved(old_runs.size(), -1);
  for (std::size_t i = 0; i < old_runs.size(); ++i) {
    for (std::size_t j = 0; j < new_runs.size(); ++j) {
      if (new_runs[j] == old_runs[i]) {
        moved[i] = static_cast<int>(j);
      }
    }
  }
  for (plx_tpen_etat& state : ma_table_etats()) {
    const int run = state.mon_ident_run();
    if (run >= 0 && static_cast<std::size_t>(run) < moved.size()) {
      state.change_ident_run(moved[static_cast<std::size_t>(run)]);
    } else if (run != -1) {
      state.change_ident_run(-1);
    }
  }
}
