// The dialogs that edit a chart's pre declarations and its runs (other charts
// used as sub-modules). Each keeps its working list as text lines in a browser
// and turns them back into records on "OK"; the caller replaces its table with
// `value` only when `activation` returned 1.
#pragma once

#include <memory>
#include <vector>

#include "dialogs/list_dialog.hpp"
#include "messages/user_dialogs.hpp"
#include "model/declarations.hpp"
#include "util/strings.hpp"
#include "util/text_sink.hpp"

class Fl_Window;

// The pres of a chart: a name, the signal whose previous value it denotes and an
// initial value among the chart's constants ("---" for none). One line per pre,
// such as 'preA : A $ ZERO'.
class OFD_PRE_form {
public:
  OFD_PRE_form(Fl_Window* parent, const std::vector<plx_declaration_pres>& pres,
               const std::vector<plx_declaration_variables>& inputs,
               const std::vector<plx_declaration_variables>& outputs,
               const std::vector<plx_declaration_variables>& locals,
               const std::vector<plx_declaration_constants>& constants,
               pellox::user_dialogs dialogs = pellox::toolkit_user_dialogs());
  ~OFD_PRE_form();
  OFD_PRE_form(const OFD_PRE_form&) = delete;
  OFD_PRE_form& operator=(const OFD_PRE_form&) = delete;

  // Shows the dialog over its parent until "OK" (1) or "cancel" or the window
  // closed (0, with an empty value).
  int activation();
  std::vector<plx_declaration_pres> value() const { return result_; }
  // Where the lines about a list line it cannot read go (standard error by default).
  void use_diagnostics(plx_warning_sink sink) { diagnostics_ = std::move(sink); }

  // The text of an item of the signal choice or of the initial value choice; ""
  // for a negative item or one past the end.
  String nom_signal_select(int item) const;
  String nom_constant_select(int item) const;

private:
  struct widgets;
  void build_window(const std::vector<plx_declaration_pres>& pres,
                    const std::vector<plx_declaration_variables>& inputs,
                    const std::vector<plx_declaration_variables>& outputs,
                    const std::vector<plx_declaration_variables>& locals,
                    const std::vector<plx_declaration_constants>& constants);
  void add_pre();
  void read_lines();

  Fl_Window* parent_;
  pellox::user_dialogs dialogs_;
  plx_warning_sink diagnostics_ = plx_warning_sink_cerr();
  std::vector<plx_declaration_pres> result_;
  std::unique_ptr<widgets> ui_;
};

// The runs of a chart: a module name, a folder and a chart file name without its
// extension. One line per run, such as 'COUNTER --> ../lib:counter'. On "OK"
// every run's chart is read again for a fresh copy of its inputs and outputs;
// a run whose chart cannot be read is dropped with a message.
class OFD_PROG_form {
public:
  OFD_PROG_form(Fl_Window* parent, const String& title,
                const std::vector<plx_declaration_progs>& runs,
                pellox::user_dialogs dialogs = pellox::toolkit_user_dialogs());
  ~OFD_PROG_form();
  OFD_PROG_form(const OFD_PROG_form&) = delete;
  OFD_PROG_form& operator=(const OFD_PROG_form&) = delete;

  int activation();
  std::vector<plx_declaration_progs> value() const { return result_; }
  void use_diagnostics(plx_warning_sink sink) { diagnostics_ = std::move(sink); }

private:
  struct widgets;
  void build_window(const String& title, const std::vector<plx_declaration_progs>& runs);
  void add_run();
  void browse();
  void read_lines();

  Fl_Window* parent_;
  pellox::user_dialogs dialogs_;
  plx_warning_sink diagnostics_ = plx_warning_sink_cerr();
  std::vector<plx_declaration_progs> result_;
  std::unique_ptr<widgets> ui_;
};
