// Helpers of the chart file reader's tests: reading a chart from a text, and a
// plain-text account of everything a chart read holds (its generated state names
// aside, which are new at every read), so that a test states in one literal what
// a file must read back as.
#pragma once

#include <sstream>
#include <string>

#include "chartfile/reader.hpp"
#include "model/plx_tpen_fichier.hpp"

namespace reader_test {

// Paths are built on the PELLOX_TEST_DATA macro, e.g. "reader_v0.plx" becomes PELLOX_TEST_DATA +
// "/chartfile/data/reader_v0.plx".
inline std::string data_file(const std::string& name) {
  return std::string(PELLOX_TEST_DATA) + "/chartfile/data/" + name;
}

// Reads a chart from the text; the messages and the trace are returned through
// the pointers when given.
inline std::unique_ptr<plx_tpen_fichier>
read_text(const std::string& text, std::string* err = nullptr, std::string* log = nullptr) {
  std::istringstream in(text);
  std::ostringstream log_stream;
  std::ostringstream err_stream;
  // The chart is read from memory; "chart.plx" is handed to parse_stream as the name of the
  // source.
  std::unique_ptr<plx_tpen_fichier> chart = parse_stream(in, log_stream, err_stream, "chart.plx");
  // Both streams are copied out only when the caller asked for them, and even when parsing failed,
  // so a failed read can still show its messages.
  if (err != nullptr) {
    *err = err_stream.str();
  }
  if (log != nullptr) {
    *log = log_stream.str();
  }
  return chart;
}

// Writes a signal list as "[name:type ...]". The separator is empty before the first element, so
// two signals give "[tick:boolean reset:boolean]", and an empty list gives "[]".
inline void put_signals(std::ostream& out, const std::list<plx_declaration_variables>& list) {
  out << "[";
  const char* sep = "";
  for (const plx_declaration_variables& v : list) {
    out << sep << v.nom() << ":" << v.typev();
    sep = " ";
  }
  out << "]";
}

// Accepts any iterable of streamable values: state and action indices, or the doubles of a
// transition's points, e.g. "[22 6 25 6.25]".
template <typename Table> void put_ids(std::ostream& out, const Table& ids) {
  out << "[";
  const char* sep = "";
  for (auto id : ids) {
    out << sep << id;
    sep = " ";
  }
  out << "]";
}

// One line per element, in table order.
inline std::string describe(const plx_tpen_fichier& c) {
  // Numbers go through the stream's default format of six significant digits. A diameter of 35/17
  // prints as 2.05882, and 12345678901 prints as 1.23457e+10. Tests needing exact values check
  // them separately.
  std::ostringstream out;
  out << "module " << c.mon_nom_module() << " model " << c.mon_modele() << " encapsulated "
      << c.encapsulated() << "\n";
  out << "types";
  for (const String& t : c.ma_table_types()) {
    out << " " << t;
  }
  out << "\n";
  // Each declared signal gets its own line, prefixed by its role, so a missing or moved signal
  // shows up as a line difference.
  const auto signals = [&](const char* role, const std::vector<plx_declaration_variables>& table) {
    for (const plx_declaration_variables& v : table) {
      out << role << " " << v.nom() << ":" << v.typev() << "\n";
    }
  };
  signals("input", c.ma_table_inputs());
  signals("sensor", c.ma_table_sensors());
  signals("output", c.ma_table_outputs());
  signals("local", c.ma_table_locals());
  signals("variable", c.ma_table_variables());
  for (const plx_declaration_progs& r : c.ma_table_progs_externes()) {
    out << "run \"" << r.chemin() << "\" \"" << r.nom_fichier() << "\" \"" << r.nom_module()
        << "\" in ";
    put_signals(out, r.my_inputs_list());
    out << " sensors ";
    put_signals(out, r.my_sensors_list());
    out << " out ";
    put_signals(out, r.my_outputs_list());
    out << "\n";
  }
  for (const plx_declaration_functions& f : c.ma_table_functions()) {
    out << "function " << f.result() << " " << f.name() << "(";
    const char* sep = "";
    for (const String& a : f.arguments()) {
      out << sep << a;
      sep = ",";
    }
    out << ")\n";
  }
  for (const plx_declaration_constants& k : c.ma_table_constants()) {
    out << "constant " << k.typev() << " " << k.name();
    for (const String& v : k.values()) {
      out << " \"" << v << "\"";
    }
    out << "\n";
  }
  for (const plx_declaration_pres& p : c.ma_table_pres()) {
    out << "pre " << p.prename() << " " << p.actualname() << " " << p.initialname() << "\n";
  }
  for (const String& a : c.ma_table_actions()) {
    out << "action \"" << a << "\"\n";
  }
  // The printed index is the state's position in the table, which is what transitions and
  // components refer to.
  for (int i = 0; i < c.nbr_etats(); ++i) {
    const plx_tpen_etat& s = c.ma_table_etats()[i];
    out << "state " << i << " kind " << s.mon_type() << " \"" << s.mon_nom() << "\" at "
        << s.ma_posx() << "," << s.ma_posy() << " d " << s.mon_diametre() << " run "
        << s.mon_ident_run() << " \"" << s.mes_renomages_param_run() << "\" actions ";
    put_ids(out, s.mes_actions());
    out << " post ";
    put_ids(out, s.mes_transitions_post());
    out << " pre ";
    put_ids(out, s.mes_transitions_pre());
    out << "\n";
  }
  for (int j = 0; j < c.nbr_transitions(); ++j) {
    const plx_tpen_transition& t = c.ma_table_transitions()[j];
    // Endpoints are printed raw, so the -1 seen in the expected charts shows as e.g. "-1->0".
    out << "transition " << j << " " << t.mon_ident_etat_amont() << "->" << t.mon_ident_etat_aval()
        << " kind " << t.mon_type_trans() << " priority " << t.ma_priorite() << " \""
        << t.ma_receptivite() << "\" label " << t.posx_receptivite() << "," << t.posy_receptivite()
        << " points ";
    put_ids(out, t.liste_positions());
    out << " actions ";
    put_ids(out, t.mes_actions());
    out << "\n";
  }
  // Every component is one bracketed list of state indices. With no components the line is just
  // "components", as the interface-only and oldest charts expect.
  out << "components";
  for (const std::vector<int>& component : c.mes_composantes()) {
    out << " ";
    put_ids(out, component);
  }
  out << "\n";
  return out.str();
}

} // namespace reader_test
