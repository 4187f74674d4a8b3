// The list editors of a chart's functions (result type, name, parameter types)
// and constants (type, name, one value per target language). Both need a
// declared type: without one they only say "DEFINE TYPES FIRST!" and their
// `activation` answers 0 at once. The caller replaces its table with `value` only
// when `activation` returned 1.
#pragma once

#include <memory>
#include <vector>

#include "dialogs/dialog_loop.hpp"
#include "dialogs/list_dialog.hpp"
#include "model/declarations.hpp"
#include "util/strings.hpp"

class Fl_Widget;
class Fl_Window;

namespace pellox {

// A function's line in its list: 'integer add(integer,integer)', 'boolean ready()'.
String function_line(const plx_declaration_functions& function);
// The function a line stands for. The line "boolean ready()" has no parameter.
plx_declaration_functions parse_function_line(const String& line);

// A constant's line: type, name, then " = " and each of the six values in index
// order: 'integer MAX =  = 5 =  =  =  = '.
String constant_line(const plx_declaration_constants& constant);
plx_declaration_constants parse_constant_line(const String& line);

} // namespace pellox

class OFD_FUNCTION_form {
public:
  OFD_FUNCTION_form(Fl_Window* parent, int model,
                    const std::vector<plx_declaration_functions>& functions,
                    const std::vector<String>& types,
                    pellox::user_dialogs dialogs = pellox::toolkit_user_dialogs());
  ~OFD_FUNCTION_form();
  OFD_FUNCTION_form(const OFD_FUNCTION_form&) = delete;
  OFD_FUNCTION_form& operator=(const OFD_FUNCTION_form&) = delete;

  // "OK" (1) or "cancel", the window closed or no type declared (0); on 1 `value`
  // holds one function per line of the list, in order.
  int activation();
  std::vector<plx_declaration_functions> value() const { return result_; }
  // The text of that item of the "Return type" choice; "" for a negative item.
  String nom_type_signal(int item) const;

private:
  struct widgets;
  void build_window(const std::vector<plx_declaration_functions>& functions,
                    const std::vector<String>& types);
  void add_function();
  void add_param();
  void del_param();

  Fl_Window* parent_;
  int model_; // the chart's: a Light Esterel chart calls its functions methods
  pellox::user_dialogs dialogs_;
  std::vector<plx_declaration_functions> result_;
  std::unique_ptr<widgets> ui_; // none without a type
};

class OFD_CONSTANT_form {
public:
  OFD_CONSTANT_form(Fl_Window* parent, int model,
                    const std::vector<plx_declaration_constants>& constants,
                    const std::vector<String>& types,
                    pellox::user_dialogs dialogs = pellox::toolkit_user_dialogs());
  ~OFD_CONSTANT_form();
  OFD_CONSTANT_form(const OFD_CONSTANT_form&) = delete;
  OFD_CONSTANT_form& operator=(const OFD_CONSTANT_form&) = delete;

  int activation();
  std::vector<plx_declaration_constants> value() const { return result_; }
  // The text of that item of the "Type" choice; "" for a negative item.
  String nom_type_signal(int item) const;

private:
  struct widgets;
  void build_window(const std::vector<plx_declaration_constants>& constants,
                    const std::vector<String>& types);
  void add_constant();

  Fl_Window* parent_;
  [[maybe_unused]] int model_; // the chart's; the dialog is the same in every model
  pellox::user_dialogs dialogs_;
  std::vector<plx_declaration_constants> result_;
  std::unique_ptr<widgets> ui_; // none without a type
};
