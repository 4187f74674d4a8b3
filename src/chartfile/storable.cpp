/*
 * Decides whether each text and coordinate of a chart can go into a chart file and read back
 * unchanged, and words the reason when it cannot. plx_unstorable_reason judges one text by the
 * kind of field it is written into. Dialogs ask plx_text_storable and plx_refusal_message about
 * single texts. For a whole chart, plx_unstorable_text feeds every table through the check_*
 * walkers into one chart_checker, which keeps only the first fault met. The order of those calls
 * therefore decides which fault the message names.
 */
#include "chartfile/storable.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "chartfile/number_format.hpp"

namespace {

// A byte the scanner takes into a word token. Not util's is_word_byte, which also
// takes the accented bytes users type into conditions.
bool is_scanner_word_byte(char c) {
  // Only ASCII ranges match: a byte above 0x7F is negative as a signed char or outside every range
  // as an unsigned one, so it is refused either way.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// An empty string counts as all digits; word_reason tests for empty first, so that case never
// reaches this call from there.
bool all_digits(const String& s) {
  for (char c : s) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

// A byte as a message shows it: printable ASCII between double quotes, anything
// else by its code.
String describe_byte(char c) {
  // The cast keeps bytes above 0x7F from sign-extending, so 0xE9 prints as "byte 0xE9" rather than
  // a wide negative code.
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) {
    return String("\"") + c + "\"";
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "byte 0x%02X", static_cast<unsigned>(u));
  return buffer;
}

// Tests run in a fixed order and the first failing one gives the reason: empty, then the first
// non-word byte, then all digits, then the keyword test. For example "a-b" gives "\"-\" is
// not...", "12" would read as a number, and "To" fails only when written before a colon. An empty
// result means the word is storable.
String word_reason(const String& text, bool before_colon) {
  if (text.empty()) {
    return "it is empty";
  }
  for (char c : text) {
    if (!is_scanner_word_byte(c)) {
      return describe_byte(c) + " is not an ASCII letter, digit or \"_\"";
    }
  }
  if (all_digits(text)) {
    return "it would read back as a number";
  }
  if (before_colon && plx_is_colon_keyword(text)) {
    return "it would read back as a keyword";
  }
  return "";
}

} // namespace

// Only NUL and line feed are rewritten; every other byte, a double quote included, is shown as it
// stands.
String plx_shown_text(const String& text) {
  String out = "\"";
  for (char c : text) {
    if (c == '\0') {
      out += "\\0";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

namespace {

// Called only after plx_coordinate_storable refused the value, so a finite value here means the
// printed form reads back as a different number.
String coordinate_reason(double value) {
  if (!std::isfinite(value)) {
    return "it is not a finite number";
  }
  return "it does not read back as the same number";
}

// Walks a chart and stops at the first thing a chart file cannot hold.
class chart_checker {
public:
  // Once a message exists, later calls return at once, so the first fault in call order is the one
  // reported. A message reads what, shown text, "(where)", then the tail.
  void text(plx_field kind, const String& value, const String& what, const String& where) {
    if (found()) {
      return;
    }
    const String reason = plx_unstorable_reason(kind, value);
    if (!reason.empty()) {
      message_ = what + " " + plx_shown_text(value) + " (" + where + ") " + tail(reason);
    }
  }
  // The value is shown with plx_format_g rather than the file's coordinate format, so the message
  // names the number that failed.
  void coordinate(double value, const String& what, const String& where) {
    if (found() || plx_coordinate_storable(value)) {
      return;
    }
    message_ =
        what + " " + plx_format_g(value) + " (" + where + ") " + tail(coordinate_reason(value));
  }
  // For structural faults that have no text to quote, such as a state kind or a point count.
  void fail(const String& what, const String& where, const String& reason) {
    if (!found()) {
      message_ = what + " (" + where + ") " + tail(reason);
    }
  }
  // Every message carries the tail, so a recorded fault is never empty and found() cannot miss it.
  bool found() const { return !message_.empty(); }
  std::optional<String> result() const {
    if (found()) {
      return message_;
    }
    return std::nullopt;
  }

private:
  static String tail(const String& reason) { return "cannot be stored in a chart file: " + reason; }
  String message_;
};

// The early stop only saves work, because text() already ignores calls after a fault. Names are
// word_before_colon since the writer puts "name: type".
void check_signals(chart_checker& check, const std::vector<plx_declaration_variables>& table,
                   const String& role) {
  for (std::size_t i = 0; i < table.size() && !check.found(); ++i) {
    const String where = role + " " + std::to_string(i);
    check.text(plx_field::word_before_colon, table[i].nom(), "signal", where);
    check.text(plx_field::signal_type, table[i].typev(), "signal type", where);
  }
}

// The run's index goes into the place, e.g. "input 0 of run 3"; there is no early stop here, so
// text() alone guards it.
void check_interface(chart_checker& check, const std::list<plx_declaration_variables>& list,
                     const String& role, std::size_t run) {
  std::size_t i = 0;
  for (const plx_declaration_variables& signal : list) {
    const String where = role + " " + std::to_string(i++) + " of run " + std::to_string(run);
    check.text(plx_field::word_before_colon, signal.nom(), "signal", where);
    check.text(plx_field::signal_type, signal.typev(), "signal type", where);
  }
}

// A constant's value as the messages name it: "default", "c_assign", ...
String value_label(int v) {
  // The default slot gets no suffix, matching the writer, which prints no label for it.
  String label = plx_declaration_constants::value_names[v];
  if (v != plx_declaration_constants::value_default) {
    label += "_assign";
  }
  return label;
}

} // namespace

// Linear search over the keyword list; comparison is exact, so case matters.
bool plx_is_colon_keyword(const String& word) {
  for (std::string_view keyword : plx_colon_keywords) {
    if (word == keyword) {
      return true;
    }
  }
  return false;
}

// Each kind maps to a rule: quoted texts are refused at their first double quote or NUL, and the
// word kinds go through word_reason. Values outside the enum fall through to "" (storable).
String plx_unstorable_reason(plx_field kind, const String& text) {
  switch (kind) {
  case plx_field::quoted:
    for (char c : text) {
      if (c == '"') {
        return "a double quote would end the text early";
      }
      if (c == '\0') {
        return "the reader does not take a NUL byte inside a text";
      }
    }
    return "";
  case plx_field::word:
    return word_reason(text, false);
  case plx_field::word_before_colon:
    return word_reason(text, true);
  case plx_field::signal_type:
    // An empty signal type is written as nothing after "name: " and reads back as no type.
    return text.empty() ? "" : word_reason(text, false);
  case plx_field::pre_initial:
    // "---" is no word (hyphens), so the pre's "none" marker must be let through before the word
    // test.
    return text == "---" ? "" : word_reason(text, false);
  }
  return "";
}

bool plx_text_storable(plx_field kind, const String& text) {
  return plx_unstorable_reason(kind, text).empty();
}

// word and word_before_colon share the "name" wording. The reason in parentheses is added only
// when there is one, e.g. "\"To\"\n cannot be used as a name (it would read back as a keyword)".
String plx_refusal_message(plx_field kind, const String& text) {
  const String reason = plx_unstorable_reason(kind, text);
  String role;
  switch (kind) {
  case plx_field::quoted:
    role = " cannot be stored in a chart file";
    break;
  case plx_field::word:
  case plx_field::word_before_colon:
    role = " cannot be used as a name";
    break;
  case plx_field::signal_type:
    role = " cannot be used as a type";
    break;
  case plx_field::pre_initial:
    role = " cannot be used as an initial value";
    break;
  }
  return "\"" + text + "\"\n" + role + (reason.empty() ? "" : " (" + reason + ")");
}

namespace {

void check_types(chart_checker& check, const std::vector<String>& types) {
  for (std::size_t i = 0; i < types.size(); ++i) {
    check.text(plx_field::word, types[i], "type", "type " + std::to_string(i));
  }
}

void check_runs(chart_checker& check, const std::vector<plx_declaration_progs>& runs) {
  for (std::size_t i = 0; i < runs.size() && !check.found(); ++i) {
    const String where = "run " + std::to_string(i);
    // The path is quoted while the file and module names are words before a colon, matching the
    // writer's "path": file: module: line.
    check.text(plx_field::quoted, runs[i].chemin(), "run path", where);
    check.text(plx_field::word_before_colon, runs[i].nom_fichier(), "run file name", where);
    check.text(plx_field::word_before_colon, runs[i].nom_module(), "run module name", where);
    // The sensors of a run are never written.
    check_interface(check, runs[i].my_inputs_list(), "input", i);
    check_interface(check, runs[i].my_outputs_list(), "output", i);
  }
}

void check_functions(chart_checker& check,
                     const std::vector<plx_declaration_functions>& functions) {
  for (std::size_t i = 0; i < functions.size() && !check.found(); ++i) {
    const String where = "function " + std::to_string(i);
    check.text(plx_field::word, functions[i].result(), "function result type", where);
    check.text(plx_field::word, functions[i].name(), "function name", where);
    for (const String& argument : functions[i].arguments()) {
      check.text(plx_field::word, argument, "function argument type", where);
    }
  }
}

void check_constants(chart_checker& check,
                     const std::vector<plx_declaration_constants>& constants) {
  for (std::size_t i = 0; i < constants.size() && !check.found(); ++i) {
    const String where = "constant " + std::to_string(i);
    check.text(plx_field::word, constants[i].typev(), "constant type", where);
    check.text(plx_field::word, constants[i].name(), "constant name", where);
    // Every value slot is checked, empty ones included; an empty quoted text always passes, and
    // the writer skips it.
    for (int v = 0; v < plx_declaration_constants::nbr_values; ++v) {
      check.text(plx_field::quoted, constants[i].values()[v], "constant value",
                 where + ", " + value_label(v));
    }
  }
}

void check_pres(chart_checker& check, const std::vector<plx_declaration_pres>& pres) {
  for (std::size_t i = 0; i < pres.size() && !check.found(); ++i) {
    const String where = "pre " + std::to_string(i);
    check.text(plx_field::word, pres[i].prename(), "pre name", where);
    check.text(plx_field::word, pres[i].actualname(), "pre signal", where);
    check.text(plx_field::pre_initial, pres[i].initialname(), "pre initial value", where);
  }
}

void check_actions(chart_checker& check, const std::vector<String>& actions) {
  for (std::size_t i = 0; i < actions.size(); ++i) {
    check.text(plx_field::quoted, actions[i], "action text", "action " + std::to_string(i));
  }
}

void check_states(chart_checker& check, const std::vector<plx_tpen_etat>& states) {
  for (std::size_t i = 0; i < states.size() && !check.found(); ++i) {
    const plx_tpen_etat& s = states[i];
    const String where = "state " + std::to_string(i);
    // After this fault the text and coordinate checks below still run but do nothing, since the
    // checker already holds a message.
    if (s.mon_type() != plx_tpen_etat::kind_normal && s.mon_type() != plx_tpen_etat::kind_final) {
      check.fail("state kind " + std::to_string(s.mon_type()), where,
                 "only normal (1) and final (2) states are written");
    }
    check.text(plx_field::quoted, s.mon_nom(), "state name", where);
    check.coordinate(s.ma_posx(), "x coordinate", where);
    check.coordinate(s.ma_posy(), "y coordinate", where);
    // The renaming text is written only with a run.
    if (s.mon_ident_run() != -1) {
      // Matches the writer, which writes the renaming only when the state has a run.
      check.text(plx_field::quoted, s.mes_renomages_param_run(), "renaming text", where);
    }
  }
}

void check_transitions(chart_checker& check, const std::vector<plx_tpen_transition>& transitions) {
  for (std::size_t i = 0; i < transitions.size() && !check.found(); ++i) {
    const plx_tpen_transition& t = transitions[i];
    const String where = "transition " + std::to_string(i);
    // The writer would drop a trailing lone coordinate, so an odd count is refused instead of
    // losing a value silently.
    if (t.liste_positions().size() % 2 != 0) {
      check.fail("point list", where,
                 "it holds an odd number of coordinates (" +
                     std::to_string(t.liste_positions().size()) + ")");
    }
    for (double p : t.liste_positions()) {
      check.coordinate(p, "point coordinate", where);
    }
    check.coordinate(t.posx_receptivite(), "label x coordinate", where);
    check.coordinate(t.posy_receptivite(), "label y coordinate", where);
    check.text(plx_field::quoted, t.ma_receptivite(), "condition", where);
  }
}

} // namespace

// The tables in the order the file holds them: the first thing at fault in the
// file is the one named.
std::optional<String> plx_unstorable_text(const plx_tpen_fichier& chart, const String& module) {
  chart_checker check;
  // The header writes the module followed by a blank before its colon, so it is checked as a plain
  // word, not as one before a colon.
  check.text(plx_field::word, module, "module name", "header");
  check_types(check, chart.ma_table_types());
  check_signals(check, chart.ma_table_inputs(), "input");
  check_signals(check, chart.ma_table_sensors(), "sensor");
  check_signals(check, chart.ma_table_outputs(), "output");
  check_signals(check, chart.ma_table_locals(), "local");
  check_signals(check, chart.ma_table_variables(), "variable");
  check_runs(check, chart.ma_table_progs_externes());
  check_functions(check, chart.ma_table_functions());
  check_constants(check, chart.ma_table_constants());
  check_pres(check, chart.ma_table_pres());
  check_actions(check, chart.ma_table_actions());
  check_states(check, chart.ma_table_etats());
  check_transitions(check, chart.ma_table_transitions());
  return check.result();
}

// Checks under the module name stored in the chart itself.
std::optional<String> plx_unstorable_text(const plx_tpen_fichier& chart) {
  return plx_unstorable_text(chart, chart.mon_nom_module());
}
