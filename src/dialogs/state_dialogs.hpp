// The dialogs that edit one state or one transition of a chart. Each works on a
// private copy of its object; the caller takes `value` only when `activation`
// returned 1. New action names typed in a dialog join the chart's action table
// only on confirmation.
#pragma once

#include <memory>
#include <vector>

#include "model/declarations.hpp"
#include "model/plx_tpen_etat.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "model/plx_tpen_transition.hpp"

class Fl_Window;

class OFD_star_form {
public:
  // `runs` is the chart's run table when the dialog is built.
  OFD_star_form(Fl_Window* parent, const plx_tpen_etat& state,
                const std::vector<plx_declaration_progs>& runs);
  ~OFD_star_form();
  OFD_star_form(const OFD_star_form&) = delete;
  OFD_star_form& operator=(const OFD_star_form&) = delete;

  // Shows the dialog over its parent until "Ok" (1) or "Cancel" or the window
  // closed (0); on 1 the copy holds the edit and `chart` may hold new actions.
  int activation(plx_tpen_fichier& chart);
  plx_tpen_etat value() const;

private:
  struct widgets;
  Fl_Window* parent_;
  plx_tpen_etat state_;
  std::vector<plx_declaration_progs> runs_;
  std::unique_ptr<widgets> ui_;
};

class OFD_trans_form {
public:
  OFD_trans_form(Fl_Window* parent, const plx_tpen_transition& transition, int model);
  ~OFD_trans_form();
  OFD_trans_form(const OFD_trans_form&) = delete;
  OFD_trans_form& operator=(const OFD_trans_form&) = delete;

  int activation(plx_tpen_fichier& chart, plx_tpen_transition& transition);
  plx_tpen_transition value() const;

private:
  struct widgets;
  Fl_Window* parent_;
  plx_tpen_transition transition_;
  int model_;
  std::unique_ptr<widgets> ui_;
};
