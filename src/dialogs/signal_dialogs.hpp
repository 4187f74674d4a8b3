// The list editors of a chart's simple declarations: one table of signals or
// variables (name and type) per call, and the list of type names. Each works on
// a copy; the caller replaces its table with `value` only when `activation`
// returned 1.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "dialogs/dialog_loop.hpp"
#include "dialogs/list_dialog.hpp"
#include "model/declarations.hpp"
#include "util/strings.hpp"

class Fl_Widget;
class Fl_Window;

class OFD_IO_form {
public:
  // `title` names the table ("INPUTS", "OUTPUTS", ...); the "Type" choice offers
  // "pure" first in the Light Esterel and SyncCharts models, then `types`.
  OFD_IO_form(Fl_Window* parent, int model, const String& title,
              const std::vector<plx_declaration_variables>& table, const std::vector<String>& types,
              pellox::user_dialogs dialogs = pellox::toolkit_user_dialogs());
  ~OFD_IO_form();
  OFD_IO_form(const OFD_IO_form&) = delete;
  OFD_IO_form& operator=(const OFD_IO_form&) = delete;

  // Shows the dialog over its parent until "OK" (1) or "cancel" or the window
  // closed (0). On 1 `value` holds one declaration per line of the list, in order;
  // on 0 it is empty.
  int activation();
  std::vector<plx_declaration_variables> value() const { return result_; }
  // The text of that item of the "Type" choice; "" for a negative item.
  String nom_type_signal(int item) const;

private:
  struct widgets;
  void add_signal();

  Fl_Window* parent_;
  int model_;
  pellox::user_dialogs dialogs_;
  std::vector<plx_declaration_variables> result_;
  std::unique_ptr<widgets> ui_;
};

class OFD_TYPE_form {
public:
  OFD_TYPE_form(Fl_Window* parent, const std::vector<String>& types,
                pellox::user_dialogs dialogs = pellox::toolkit_user_dialogs());
  ~OFD_TYPE_form();
  OFD_TYPE_form(const OFD_TYPE_form&) = delete;
  OFD_TYPE_form& operator=(const OFD_TYPE_form&) = delete;

  int activation();
  std::vector<String> value() const { return result_; }
  // What uses a type, by name: a type in use is not deleted; the user is told
  // what uses it.
  void refuse_deleting_used(std::function<std::vector<String>(const String& type)> users);

private:
  struct widgets;
  void add_type();

  Fl_Window* parent_;
  pellox::user_dialogs dialogs_;
  std::vector<String> result_;
  std::unique_ptr<widgets> ui_;
};
