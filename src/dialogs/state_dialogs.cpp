// Not built yet: both dialogs answer "Cancel" without showing anything.
#include "dialogs/state_dialogs.hpp"

struct OFD_star_form::widgets {};
struct OFD_trans_form::widgets {};

OFD_star_form::OFD_star_form(Fl_Window* parent, const plx_tpen_etat& state,
                             const std::vector<plx_declaration_progs>& runs)
    : parent_(parent), state_(state), runs_(runs) {}
OFD_star_form::~OFD_star_form() = default;
int OFD_star_form::activation(plx_tpen_fichier& /*chart*/) {
  return 0;
}
plx_tpen_etat OFD_star_form::value() const {
  return state_;
}

OFD_trans_form::OFD_trans_form(Fl_Window* parent, const plx_tpen_transition& transition, int model)
    : parent_(parent), transition_(transition), model_(model) {}
OFD_trans_form::~OFD_trans_form() = default;
int OFD_trans_form::activation(plx_tpen_fichier& /*chart*/, plx_tpen_transition& /*transition*/) {
  return 0;
}
plx_tpen_transition OFD_trans_form::value() const {
  return transition_;
}
