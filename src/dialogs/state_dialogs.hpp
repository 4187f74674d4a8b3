// The dialogs that edit one state or one transition of a chart. Each works on a
// private copy of its object; the caller takes `value` only when `activation`
// returned 1. New action names typed in a dialog join the chart's action table
// only on confirmation.
//
// Texts a chart file could not hold (a double quote in a name, a condition or an
// action) are refused at "Ok" with a message naming the text, and the dialog stays
// open. However many actions an object has, its dialog shows all of them and keeps
// all of them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "dialogs/dialog_loop.hpp"
#include "model/declarations.hpp"
#include "model/plx_tpen_etat.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "model/plx_tpen_transition.hpp"
#include "util/strings.hpp"
#include "util/text_sink.hpp"

class Fl_Window;

namespace pellox {

// The labels of the transition dialog's menu buttons, spaces included: kinds 0 to
// 3, and priorities -1 ("Default"), 0 and 1 to 10. Empty for a value outside.
const char* transition_kind_label(int kind);
const char* transition_priority_label(int priority);

} // namespace pellox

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

  // Where the lines about a run table that changed since construction go
  // (standard error by default).
  void use_diagnostics(plx_warning_sink sink) { diagnostics_ = std::move(sink); }
  void use_dialogs(pellox::user_dialogs dialogs) { dialogs_ = std::move(dialogs); }

private:
  struct widgets;
  void build_window();
  void fill(int model, const plx_tpen_fichier& chart);
  bool refuses_unstorable_text(int model);
  void write_back(int model, plx_tpen_fichier& chart);

  Fl_Window* parent_;
  plx_tpen_etat state_;
  std::vector<plx_declaration_progs> runs_;
  std::unique_ptr<widgets> ui_;
  plx_warning_sink diagnostics_;
  pellox::user_dialogs dialogs_;
};

class OFD_trans_form {
public:
  OFD_trans_form(Fl_Window* parent, const plx_tpen_transition& transition, int model);
  ~OFD_trans_form();
  OFD_trans_form(const OFD_trans_form&) = delete;
  OFD_trans_form& operator=(const OFD_trans_form&) = delete;

  // Edits the copy taken at construction (the caller takes `value` on 1). New
  // actions join `chart` on 1 only.
  int activation(plx_tpen_fichier& chart);
  plx_tpen_transition value() const;

  void use_dialogs(pellox::user_dialogs dialogs) { dialogs_ = std::move(dialogs); }

private:
  // True when the condition reads, or the user keeps it anyway.
  bool condition_accepted(const plx_tpen_fichier& chart);
  struct widgets;
  void build_window();
  void fill(const plx_tpen_fichier& chart);
  bool refuses_unstorable_text();
  void write_back(plx_tpen_fichier& chart);

  Fl_Window* parent_;
  plx_tpen_transition transition_;
  int model_;
  std::unique_ptr<widgets> ui_;
  pellox::user_dialogs dialogs_;
};
