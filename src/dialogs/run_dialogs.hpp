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

struct plx_user_read;

namespace pellox {
// Why the chart `file` gave no chart, naming it: "FILE NOT FOUND!" and the file
// when there is nothing to read there ("NOT A CHART FILE!" and what it is for a
// folder or a device), the reader's reason after the file's name
// otherwise.
String unreadable_chart_text(const String& file, const plx_user_read& read);
// What the user is told of a run whose chart cannot be read, and why.
String run_unreadable_text(const plx_declaration_progs& run, const String& why);
// What the user is told of a pre with no signal to take the previous value of.
String pre_without_signal_text(const String& pre);
} // namespace pellox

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
  // The initial value the check of the pres accepts for the chosen signal: none
  // ("---") for a pure signal, the first constant of its type for a valued one.
  void propose_initial_value();

  Fl_Window* parent_;
  pellox::user_dialogs dialogs_;
  std::vector<plx_declaration_pres> result_;
  std::unique_ptr<widgets> ui_;
};

// The runs of a chart: a module name, a folder and a chart file name without its
// extension. One line per run, such as 'COUNTER --> ../lib:counter'. A run's
// folder is taken from the folder of the chart that declares it (see
// run_chart_path). On "OK" every run's chart is read again for a fresh copy of its
// inputs and outputs; for a run whose chart cannot be read the user is told why
// and chooses to keep the run as it was or to drop it.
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
  // The chart file that declares the runs ("" for a chart never saved: the
  // current folder stands for its folder).
  void declared_in(const String& chart_file) { chart_file_ = chart_file; }

private:
  struct widgets;
  void build_window(const String& title, const std::vector<plx_declaration_progs>& runs);
  void add_run();
  void browse();
  void refresh_interfaces();
  // The absolute folder the runs' relative folders start from.
  String base_folder() const;

  Fl_Window* parent_;
  pellox::user_dialogs dialogs_;
  String chart_file_;
  std::vector<plx_declaration_progs> result_;
  std::unique_ptr<widgets> ui_;
};
