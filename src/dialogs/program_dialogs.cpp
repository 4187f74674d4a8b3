/*
 * Builds the program's user_dialogs from the toolkit's ones and adds the state and transition
 * editors. Each editor looks its entry up by number in the chart's table. It returns false when
 * there is no such entry or when the form's activation does not give 1. Otherwise it copies the
 * form's value into result.
 */
#include "dialogs/program_dialogs.hpp"

#include "dialogs/state_dialogs.hpp"
#include "model/table_entry.hpp"

namespace pellox {

user_dialogs program_dialogs() {
  user_dialogs dialogs = toolkit_user_dialogs();
  dialogs.edit_state = [](Fl_Window* parent, plx_tpen_fichier& chart, int state,
                          plx_tpen_etat& result) {
    const plx_tpen_etat* s = table_entry(chart.ma_table_etats(), state);
    if (s == nullptr) {
      return false;
    }
    OFD_star_form form(parent, *s, chart.ma_table_progs_externes());
    if (form.activation(chart) != 1) {
      return false;
    }
    result = form.value();
    return true;
  };
  dialogs.edit_transition = [](Fl_Window* parent, plx_tpen_fichier& chart, int transition,
                               plx_tpen_transition& result) {
    const plx_tpen_transition* t = table_entry(chart.ma_table_transitions(), transition);
    if (t == nullptr) {
      return false;
    }
    // The dialog works on a copy: the chart changes only once it is confirmed.
    OFD_trans_form form(parent, *t, chart.mon_modele());
    if (form.activation(chart) != 1) {
      return false;
    }
    result = form.value();
    return true;
  };
  return dialogs;
}

} // namespace pellox
