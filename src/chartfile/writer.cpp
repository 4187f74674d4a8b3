/*
 * Turns a chart into chart file text and writes it to disk. Each record's put_plx writes one item.
 * put_section and put_interface frame the lists, and plx_write_chart emits the header and the
 * sections in a fixed order. plx_tpen_fichier::put_plx first refuses a chart with no known model,
 * with a text or coordinate storable.cpp rejects, or with invalid identifiers; only then does it
 * write. The item writers escape nothing, so those checks are what keep the output readable.
 */
#include "chartfile/writer.hpp"

#include <cstddef>
#include <ostream>
#include <vector>

#include "chartfile/number_format.hpp"
#include "chartfile/storable.hpp"
#include "util/atomic_file.hpp"

namespace {

// A section: its keyword alone on a line, the items one per line with a comma
// after every item but the last, then ";" alone on a line.
template <typename Table, typename Write>
void put_section(std::ostream& out, const char* keyword, const Table& table, Write write_item) {
  // Three items a, b, c give "keyword\na,\nb,\nc\n;\n"; an empty table gives "keyword\n;\n". Table
  // must offer size() as well as iteration.
  out << keyword << "\n";
  std::size_t i = 0;
  for (const auto& item : table) {
    write_item(item);
    out << (++i < table.size() ? ",\n" : "\n");
  }
  out << ";\n";
}

// A run's interface list: the signals separated by "," and a line end, the last
// followed by ";"; a lone ";" when empty.
void put_interface(std::ostream& out, const char* keyword,
                   const std::list<plx_declaration_variables>& signals) {
  // Unlike put_section, no line end follows the closing ";": two signals give "Input:\nx: t,\ny:
  // u;", none gives "Input:\n;", and the caller adds what comes next.
  out << keyword << "\n";
  std::size_t i = 0;
  for (const plx_declaration_variables& signal : signals) {
    signal.put_plx(out);
    if (++i < signals.size()) {
      out << ",\n";
    }
  }
  out << ";";
}

} // namespace

// ---------------------------------------------------------------- records

void plx_declaration_variables::put_plx(std::ostream& out) const {
  // An empty type leaves "name: " with nothing after it, which the signal_type rule allows.
  out << nom_ << ": " << typev_;
}

void plx_declaration_pres::put_plx(std::ostream& out) const {
  // The initial value is written as held, "---" when there is none.
  out << prename_ << " " << actualname_ << " " << initialname_;
}

void plx_declaration_functions::put_plx(std::ostream& out) const {
  // Argument types are joined by "," with no blanks, e.g. "T f(A,B)"; no arguments give "T f()".
  out << result_ << " " << name_ << "(";
  bool first = true;
  for (const String& argument : arguments_) {
    out << (first ? "" : ",") << argument;
    first = false;
  }
  out << ")";
}

void plx_declaration_constants::put_plx(std::ostream& out) const {
  // Index order; the default value has no label.
  out << typev_ << " " << name_;
  // Empty slots are skipped, so an empty value and an absent one write the same. Others appear in
  // index order as "<name>_assign: \"v\"", except the default, which has no label.
  for (int i = 0; i < nbr_values; ++i) {
    if (!values_[i].empty()) {
      out << " ";
      if (i != value_default) {
        out << value_names[i] << "_assign: ";
      }
      out << "\"" << values_[i] << "\"";
    }
  }
}

void plx_declaration_progs::put_plx(std::ostream& out) const {
  // Ends with a blank then a line end, so the Input interface starts on its own line.
  out << "\"" << chemin_ << "\": " << nom_fichier_ << ": " << nom_module_ << ": \n";
  put_interface(out, "Input:", inputs_);
  // The sensors of a run are never written.
  out << "\nSensor:\n;\n";
  // The Output interface ends at its ";" with no line end; plx_write_chart writes the run
  // separator after it.
  put_interface(out, "Output:", outputs_);
}

void plx_tpen_etat::put_plx(std::ostream& out, const plx_tpen_fichier& /*chart*/) const {
  // Layout is kind: "name" x y : run [renaming] : actions. Run ident -1 means no run, and then no
  // renaming is written.
  out << convert_type() << ": \"" << nom_ << "\" " << plx_format_coordinate(posx_) << " "
      << plx_format_coordinate(posy_) << " : " << run_.ident();
  if (run_.ident() != -1 && !run_.renaming().empty()) {
    out << " \"" << run_.renaming() << "\"";
  }
  out << " : ";
  // Each action index is followed by a blank, and one more blank closes the state.
  for (int action : actions_) {
    out << action << " ";
  }
  out << " ";
}

void plx_tpen_transition::put_plx(std::ostream& out, int model) const {
  // Source and target are written as state indices; the Type field exists only in the light
  // Esterel and SyncCharts models.
  out << "From: " << amont_ << " To: " << aval_;
  if (model == plx_tpen_fichier::model_light_esterel ||
      model == plx_tpen_fichier::model_synccharts) {
    out << " Type: " << type_trans_;
  }
  out << " By:";
  for (auto it = positions_.begin(); it != positions_.end(); ++it) {
    const double x = *it;
    // The iterator moves twice per point, so {1,2,3} writes " 1,2" and drops 3; the storable check
    // refuses an odd list before put_plx writes.
    if (++it == positions_.end()) {
      break; // a lone coordinate is no point
    }
    out << " " << plx_format_coordinate(x) << "," << plx_format_coordinate(*it);
  }
  // Label position, priority, the quoted condition, then "/" and the action indices separated by
  // single blanks.
  out << " : " << plx_format_coordinate(posx_receptivite_) << " "
      << plx_format_coordinate(posy_receptivite_) << " " << priorite_ << " \"" << receptivite_
      << "\" / ";
  bool first = true;
  for (int action : actions_) {
    out << (first ? "" : " ") << action;
    first = false;
  }
}

// ---------------------------------------------------------------- the file

String plx_model_keyword(int model) {
  switch (model) {
  case plx_tpen_fichier::model_basic:
    return "basic_model:";
  case plx_tpen_fichier::model_parallel:
    return "par_automata_model:";
  case plx_tpen_fichier::model_light_esterel:
    return "light_esterel_model:";
  case plx_tpen_fichier::model_synccharts:
    return "synccharts_model:";
  default:
    // model_none and unknown numbers both give "", which put_plx uses to refuse the chart.
    return "";
  }
}

void plx_write_chart(std::ostream& out, const plx_tpen_fichier& chart, const String& module) {
  out << "Name: " << module << " : " << plx_model_keyword(chart.mon_modele()) << ";\n\n";

  put_section(out, "Type:", chart.ma_table_types(), [&](const String& type) { out << type; });
  out << "\n";
  const auto signal = [&](const plx_declaration_variables& s) { s.put_plx(out); };
  put_section(out, "Input:", chart.ma_table_inputs(), signal);
  out << "\n";
  put_section(out, "Sensor:", chart.ma_table_sensors(), signal);
  out << "\n";
  put_section(out, "Output:", chart.ma_table_outputs(), signal);
  out << "\n";
  put_section(out, "Local:", chart.ma_table_locals(), signal);
  out << "\n";
  put_section(out, "Variable:", chart.ma_table_variables(), signal);
  out << "\n";

  // Runs span several lines: after each run a line "," or, after the last, an
  // empty line, then the section's ";".
  out << "Run:\n";
  const std::vector<plx_declaration_progs>& runs = chart.ma_table_progs_externes();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    runs[i].put_plx(out);
    // With two runs: first run, "\n,\n", second run, "\n\n", then ";\n\n", so each run's final ";"
    // ends its line.
    out << (i + 1 < runs.size() ? "\n,\n" : "\n\n");
  }
  out << ";\n\n";

  put_section(out, "Function:", chart.ma_table_functions(),
              [&](const plx_declaration_functions& f) { f.put_plx(out); });
  out << "\n";
  put_section(out, "Constant:", chart.ma_table_constants(),
              [&](const plx_declaration_constants& c) { c.put_plx(out); });
  out << "\n";
  put_section(out, "Pre:", chart.ma_table_pres(),
              [&](const plx_declaration_pres& p) { p.put_plx(out); });
  out << "\n";
  put_section(out, "Action:", chart.ma_table_actions(),
              [&](const String& action) { out << "\"" << action << "\""; });
  out << "\n";
  put_section(out, "Star:", chart.ma_table_etats(),
              [&](const plx_tpen_etat& s) { s.put_plx(out, chart); });
  out << "\n";
  const int model = chart.mon_modele();
  put_section(out, "Transition:", chart.ma_table_transitions(),
              [&](const plx_tpen_transition& t) { t.put_plx(out, model); });
}

bool plx_tpen_fichier::put_plx(const String& file, const String& module, String* why) const {
  // Stores the reason when the caller asked for one, and always yields false.
  const auto refuse = [&](const String& reason) {
    if (why != nullptr) {
      *why = reason;
    }
    return false;
  };
  if (plx_model_keyword(mon_modele()).empty()) {
    return refuse(mon_modele() == model_none
                      ? "the chart has no model yet: nothing is written to " + file
                      : "the chart has an unknown model (" + std::to_string(mon_modele()) +
                            "): nothing is written to " + file);
  }
  // Texts are checked before identifiers, so a chart with both faults reports the text.
  if (const std::optional<String> problem = plx_unstorable_text(*this, module)) {
    return refuse(*problem);
  }
  String bad_identifier;
  if (!identifiers_valid(&bad_identifier)) {
    return refuse(bad_identifier + ": nothing is written to " + file);
  }
  // The lambda always reports success, so the result is that of write_file_atomically, which also
  // receives why.
  return pellox::write_file_atomically(
      file,
      [&](std::ostream& out) {
        plx_write_chart(out, *this, module);
        return true;
      },
      why);
}
