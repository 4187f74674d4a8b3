// Whatever put_plx writes reads back the same. On thousands of random charts of
// the four models, with hostile texts (keywords as signal names, words of digits,
// empty words, double quotes, NUL, backslashes, line feeds, carriage returns,
// tabs, bytes 128 to 255) and hostile coordinates (huge, tiny, negative zero, NaN,
// infinities, values around the limits of int), every save either
//   - is refused: put_plx returns false with a message naming the text (or the
//     number) at fault and its element, and the file on disk keeps its bytes; or
//   - writes a file that the reader reads back equal to the chart (everything the
//     file stores), and the chart read, saved again, gives the same bytes.
// The texts are judged by the real scanner and the numbers by the real reader,
// independently of the storability rules: a save is refused exactly when some
// written text does not scan back as itself or some number does not read back
// as itself.
//
// The seed is printed at the start; PELLOX_PROPERTY_SEED=<n> replays a run and
// PELLOX_PROPERTY_COUNT=<n> changes the number of charts (long hunts for
// counterexamples run a Release build with a few hundred thousand).
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "chartfile/number_format.hpp"
#include "chartfile/plx_scanner.hpp"
#include "chartfile/reader.hpp"
#include "chartfile/storable.hpp"
#include "chartfile/writer.hpp"
#include "plx_parser.hpp"
#include "random_chart.hpp"
#include "reader_support.hpp"
#include "writer_charts.hpp"
#include "writer_round_trip.hpp"

namespace {

using token = pellox::plx_parser::token;
using tokens = std::vector<std::pair<int, String>>;

// ------------------------------------------------------------ the oracle

// The tokens the scanner makes of a text; false when it skipped a byte. One
// scanner serves every text: a new one per text would spend most of the test's
// time allocating its buffer.
bool scan(const String& text, tokens& out) {
  static std::istringstream in;
  static std::ostringstream skipped;
  static plxFlexLexer scanner(in, skipped);
  in.clear();
  in.str(text);
  skipped.str("");
  scanner.yyrestart(in);
  for (int code = scanner.yylex(); code != 0; code = scanner.yylex()) {
    out.emplace_back(code, String(scanner.YYText(), static_cast<std::size_t>(scanner.YYLeng())));
  }
  return skipped.str().empty();
}

// A word written in front of a colon (signal names, run file and module names)
// or in front of a blank, comma, parenthesis, semicolon or line end (the other
// words): it reads back when the scanner gives that one word, then the colon.
bool word_reads_back(const String& text, bool before_colon) {
  tokens got;
  const bool clean = scan(text + (before_colon ? ":" : " "), got);
  tokens expected{{token::WORD_TOKEN, text}};
  if (before_colon) {
    expected.emplace_back(token::DEUX_POINTS_TOKEN, ":");
  }
  return clean && got == expected;
}

bool quoted_reads_back(const String& text) {
  tokens got;
  const String written = "\"" + text + "\"";
  return scan(written, got) && got == tokens{{token::STRING_TOKEN, written}};
}

// Which coordinates read back: the reader itself, given a chart that holds their
// texts as the x of its states, reads values that are written with the same texts
// again. One read judges them all; when it fails, one read each finds the culprits.
std::vector<bool> coordinates_read_back(const std::vector<double>& values) {
  const auto read = [](const std::vector<String>& texts) -> std::vector<bool> {
    String states;
    for (const String& text : texts) {
      states += (states.empty() ? "NS: \"\" " : ",\nNS: \"\" ") + text + " 0";
    }
    std::istringstream in("Name: m : synccharts_model:;\nType:\n;\nInput:\n;\nSensor:\n;\n"
                          "Output:\n;\nLocal:\n;\nVariable:\n;\nRun:\n;\nFunction:\n;\n"
                          "Constant:\n;\nPre:\n;\nAction:\n;\nStar:\n" +
                          states + "\n;\nTransition:\n;\n");
    std::ostringstream log;
    std::ostringstream err;
    const std::unique_ptr<plx_tpen_fichier> back = parse_stream(in, log, err, "numbers.plx");
    std::vector<bool> ok(texts.size(), false);
    if (back == nullptr || back->nbr_etats() != static_cast<int>(texts.size())) {
      return ok;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
      ok[i] = plx_format_coordinate(back->ma_table_etats()[i].ma_posx()) == texts[i];
    }
    return ok;
  };
  std::vector<String> texts;
  for (double value : values) {
    texts.push_back(plx_format_coordinate(value));
  }
  if (texts.empty()) {
    return {};
  }
  std::vector<bool> ok = read(texts);
  if (texts.size() > 1 && std::find(ok.begin(), ok.end(), true) == ok.end()) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      ok[i] = read({texts[i]})[0];
    }
  }
  return ok;
}

// Everything of a chart that its file would not hold, each as the part of a
// refusal message that names it: the text (or number) and, in parentheses, its
// element.
class oracle {
public:
  std::vector<String> problems;

  void word(const String& text, bool before_colon, const String& where) {
    if (!word_reads_back(text, before_colon)) {
      add(plx_shown_text(text), where);
    }
  }
  void signal_type(const String& text, const String& where) {
    if (!text.empty()) {
      word(text, false, where);
    }
  }
  void pre_initial(const String& text, const String& where) {
    if (text != "---") {
      word(text, false, where);
    }
  }
  void quoted(const String& text, const String& where) {
    if (!quoted_reads_back(text)) {
      add(plx_shown_text(text), where);
    }
  }
  // Coordinates are judged together by finish().
  void coordinate(double value, const String& where) { coordinates_.emplace_back(value, where); }
  void finish() {
    std::vector<double> values;
    for (const auto& c : coordinates_) {
      values.push_back(c.first);
    }
    const std::vector<bool> ok = coordinates_read_back(values);
    for (std::size_t i = 0; i < coordinates_.size(); ++i) {
      if (!ok[i]) {
        add(plx_format_g(coordinates_[i].first), coordinates_[i].second);
      }
    }
    coordinates_.clear();
  }
  void add(const String& named, const String& where) {
    problems.push_back(named + " (" + where + ")");
  }

private:
  std::vector<std::pair<double, String>> coordinates_;
};

void judge_signals(oracle& o, const std::vector<plx_declaration_variables>& table,
                   const String& role) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    o.word(table[i].nom(), true, role + " " + std::to_string(i));
    o.signal_type(table[i].typev(), role + " " + std::to_string(i));
  }
}

void judge_interface(oracle& o, const std::list<plx_declaration_variables>& list,
                     const String& role, std::size_t run) {
  std::size_t i = 0;
  for (const plx_declaration_variables& s : list) {
    const String where = role + " " + std::to_string(i++) + " of run " + std::to_string(run);
    o.word(s.nom(), true, where);
    o.signal_type(s.typev(), where);
  }
}

std::vector<String> problems_of(const plx_tpen_fichier& chart, const String& module) {
  static const char* const labels[] = {"default",      "c_assign",      "vhdl_assign",
                                       "nusmv_assign", "lustre_assign", "esterel_assign"};
  oracle o;
  o.word(module, false, "header");
  for (std::size_t i = 0; i < chart.ma_table_types().size(); ++i) {
    o.word(chart.ma_table_types()[i], false, "type " + std::to_string(i));
  }
  judge_signals(o, chart.ma_table_inputs(), "input");
  judge_signals(o, chart.ma_table_sensors(), "sensor");
  judge_signals(o, chart.ma_table_outputs(), "output");
  judge_signals(o, chart.ma_table_locals(), "local");
  judge_signals(o, chart.ma_table_variables(), "variable");
  const auto& runs = chart.ma_table_progs_externes();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const String where = "run " + std::to_string(i);
    o.quoted(runs[i].chemin(), where);
    o.word(runs[i].nom_fichier(), true, where);
    o.word(runs[i].nom_module(), true, where);
    judge_interface(o, runs[i].my_inputs_list(), "input", i);
    judge_interface(o, runs[i].my_outputs_list(), "output", i);
  }
  const auto& functions = chart.ma_table_functions();
  for (std::size_t i = 0; i < functions.size(); ++i) {
    const String where = "function " + std::to_string(i);
    o.word(functions[i].result(), false, where);
    o.word(functions[i].name(), false, where);
    for (const String& argument : functions[i].arguments()) {
      o.word(argument, false, where);
    }
  }
  const auto& constants = chart.ma_table_constants();
  for (std::size_t i = 0; i < constants.size(); ++i) {
    const String where = "constant " + std::to_string(i);
    o.word(constants[i].typev(), false, where);
    o.word(constants[i].name(), false, where);
    for (int v = 0; v < plx_declaration_constants::nbr_values; ++v) {
      o.quoted(constants[i].values()[v], where + ", " + labels[v]);
    }
  }
  const auto& pres = chart.ma_table_pres();
  for (std::size_t i = 0; i < pres.size(); ++i) {
    const String where = "pre " + std::to_string(i);
    o.word(pres[i].prename(), false, where);
    o.word(pres[i].actualname(), false, where);
    o.pre_initial(pres[i].initialname(), where);
  }
  for (std::size_t i = 0; i < chart.ma_table_actions().size(); ++i) {
    o.quoted(chart.ma_table_actions()[i], "action " + std::to_string(i));
  }
  const auto& states = chart.ma_table_etats();
  for (std::size_t i = 0; i < states.size(); ++i) {
    const String where = "state " + std::to_string(i);
    const int kind = states[i].mon_type();
    if (kind != plx_tpen_etat::kind_normal && kind != plx_tpen_etat::kind_final) {
      o.add("state kind " + std::to_string(kind), where);
    }
    o.quoted(states[i].mon_nom(), where);
    o.coordinate(states[i].ma_posx(), where);
    o.coordinate(states[i].ma_posy(), where);
    if (states[i].mon_ident_run() != -1) {
      o.quoted(states[i].mes_renomages_param_run(), where);
    }
  }
  const auto& transitions = chart.ma_table_transitions();
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const String where = "transition " + std::to_string(i);
    if (transitions[i].liste_positions().size() % 2 != 0) {
      o.add("point list", where);
    }
    for (double p : transitions[i].liste_positions()) {
      o.coordinate(p, where);
    }
    o.coordinate(transitions[i].posx_receptivite(), where);
    o.coordinate(transitions[i].posy_receptivite(), where);
    o.quoted(transitions[i].ma_receptivite(), where);
  }
  o.finish();
  return o.problems;
}

// ------------------------------------------------------------ hostile charts

// Replaces the texts and numbers of a random chart, each with some probability,
// by hostile ones built from pieces of the file's syntax.
class spoiler {
public:
  spoiler(std::uint32_t seed, double rate) : engine_(seed), rate_(rate) {}

  bool now() { return unit() < rate_; }
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }

  // A word: a keyword, digits, an empty word or a mix of pieces; now and then a
  // harmless one.
  String word() {
    static const char* const pieces[] = {"0",  "12", "007", "2147483648", "-1", "---", " ", "\t",
                                         "\n", "\r", "\"",  "\\",         ":",  ",",   ";", "(",
                                         ")",  "/",  ".",   "-",          "e5", "_",   "x", "a1"};
    switch (below(8)) {
    case 0:
    case 1:
      return String(plx_colon_keywords[below(static_cast<int>(plx_colon_keywords.size()))]);
    case 2: {
      String digits;
      for (int i = below(4) + 1; i > 0; --i) {
        digits += static_cast<char>('0' + below(10));
      }
      return digits;
    }
    case 3:
      return below(3) == 0 ? String() : String("ok_") + static_cast<char>('a' + below(26));
    default: {
      String w;
      for (int i = below(3) + 1; i > 0; --i) {
        const int pick = below(10);
        if (pick < 3) {
          w += String(plx_colon_keywords[below(static_cast<int>(plx_colon_keywords.size()))]);
        } else if (pick < 8) {
          w += pieces[below(static_cast<int>(std::size(pieces)))];
        } else if (pick < 9) {
          w += static_cast<char>(128 + below(128));
        } else {
          w += '\0';
        }
      }
      return w;
    }
    }
  }

  // A word written in front of a colon: a keyword half of the time.
  String name() {
    return below(2) == 0
               ? String(plx_colon_keywords[below(static_cast<int>(plx_colon_keywords.size()))])
               : word();
  }

  // A quoted text: any bytes, the double quote and NUL among them, or pieces of
  // the file's own syntax.
  String text() {
    static const char* const pieces[] = {"\"",       "\\",      "\\\"",    "\n",
                                         "\r\n",     "\t",      " / ",     "Name: x :",
                                         "To: 1",    "\n;\n\n", "Star:\n", "NS: \"s\" 1 2",
                                         "---",      ",",       ":",       "emit X;",
                                         "\xC3\xA9", "\xFF",    "\x80",    "synccharts_model:"};
    String t;
    if (below(200) == 0) {
      // Longer than the scanner's buffer.
      t.assign(static_cast<std::size_t>(16384 + below(40000)), 'x');
      t[static_cast<std::size_t>(below(static_cast<int>(t.size())))] = '\n';
    }
    for (int i = below(5); i > 0; --i) {
      const int pick = below(10);
      if (pick < 4) {
        t += pieces[below(static_cast<int>(std::size(pieces)))];
      } else if (pick < 8) {
        t += static_cast<char>(' ' + below(95));
      } else if (pick < 9) {
        t += static_cast<char>(128 + below(128));
      } else {
        t += static_cast<char>(below(32));
      }
    }
    return t;
  }

  // A coordinate at an edge of the format.
  double coordinate() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    static const double edges[] = {0.0,
                                   -0.0,
                                   1e-7,
                                   -1e-7,
                                   1e7,
                                   0.0001,
                                   0.00009999995,
                                   0.000099999949,
                                   999999.4999,
                                   999999.5,
                                   9999995.0,
                                   12.3456789,
                                   -0.5,
                                   2147483647.0,
                                   2147483647.5,
                                   2147483648.0,
                                   2147484999.99,
                                   2147485000.0,
                                   -2147483648.0,
                                   -2147483649.0,
                                   -2147484999.0,
                                   -2147485000.0,
                                   4294967296.0,
                                   9007199254740993.0,
                                   1e15,
                                   1e-15,
                                   1e300,
                                   -1e-300,
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::lowest(),
                                   std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::denorm_min(),
                                   -std::numeric_limits<double>::denorm_min(),
                                   inf,
                                   -inf,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   -std::numeric_limits<double>::quiet_NaN()};
    switch (below(4)) {
    case 0:
      return edges[below(static_cast<int>(std::size(edges)))];
    case 1: {
      // Any bit pattern: denormals, NaNs with payloads, every exponent.
      const std::uint64_t bits = (static_cast<std::uint64_t>(engine_()) << 32) | engine_();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 2:
      // Any magnitude, binary exponent from -1074 to 1023.
      return std::ldexp((below(2) == 0 ? 1 : -1) * (1 + unit()), below(2098) - 1075);
    default:
      // Around the limits of int and of the six significant digits.
      return (below(2) == 0 ? 1 : -1) * (2147480000.0 + below(20000) + unit());
    }
  }

  // Kinds and priorities are plain integers in the file: any int reads back.
  int integer() {
    static const int edges[] = {INT_MIN, INT_MIN + 1, -2, -1, 0, 1, 2, 3, 4, 10, 11, INT_MAX};
    return below(2) == 0 ? edges[below(static_cast<int>(std::size(edges)))]
                         : static_cast<int>(engine_());
  }

private:
  double unit() { return engine_() / 4294967296.0; }

  std::mt19937 engine_;
  double rate_;
};

std::list<plx_declaration_variables> spoiled(spoiler& s,
                                             const std::list<plx_declaration_variables>& list) {
  std::list<plx_declaration_variables> out;
  for (const plx_declaration_variables& v : list) {
    out.emplace_back(s.now() ? (s.below(3) == 0 ? String() : s.word()) : v.typev(),
                     s.now() ? s.name() : v.nom());
  }
  return out;
}

void spoil_signals(spoiler& s, std::vector<plx_declaration_variables>& table) {
  for (plx_declaration_variables& v : table) {
    v = plx_declaration_variables(s.now() ? (s.below(3) == 0 ? String() : s.word()) : v.typev(),
                                  s.now() ? s.name() : v.nom());
  }
}

void spoil(spoiler& s, plx_tpen_fichier& chart) {
  if (s.now()) {
    chart.def_nom_module(s.word());
  }
  // Declarations the chart's model does not use are written all the same.
  if (s.now()) {
    chart.ma_table_sensors().emplace_back("boolean", "s_extra");
    chart.ma_table_locals().emplace_back("", "l_extra");
    chart.ma_table_variables().emplace_back("integer", "v_extra");
    chart.ma_table_pres().emplace_back("p_extra", "l_extra");
  }
  for (String& type : chart.ma_table_types()) {
    type = s.now() ? s.word() : type;
  }
  spoil_signals(s, chart.ma_table_inputs());
  spoil_signals(s, chart.ma_table_sensors());
  spoil_signals(s, chart.ma_table_outputs());
  spoil_signals(s, chart.ma_table_locals());
  spoil_signals(s, chart.ma_table_variables());
  for (plx_declaration_progs& run : chart.ma_table_progs_externes()) {
    const String path = s.now() ? s.text() : run.chemin();
    const String file = s.now() ? s.name() : run.nom_fichier();
    const String module = s.now() ? s.name() : run.nom_module();
    const auto inputs = spoiled(s, run.my_inputs_list());
    const auto outputs = spoiled(s, run.my_outputs_list());
    // Sensors of a run are not written: whatever they hold does not matter.
    std::list<plx_declaration_variables> sensors;
    if (s.now()) {
      sensors.emplace_back(s.word(), s.word());
    }
    run = plx_declaration_progs(path, file, module, inputs, sensors, outputs);
  }
  for (plx_declaration_functions& f : chart.ma_table_functions()) {
    std::list<String> arguments;
    for (const String& a : f.arguments()) {
      arguments.push_back(s.now() ? s.word() : a);
    }
    const String result = s.now() ? s.word() : f.result();
    const String name = s.now() ? s.word() : f.name();
    f = plx_declaration_functions(result, name, arguments);
  }
  for (plx_declaration_constants& c : chart.ma_table_constants()) {
    std::list<std::pair<int, String>> values;
    for (int v = 0; v < plx_declaration_constants::nbr_values; ++v) {
      values.emplace_back(v, s.now() ? s.text() : c.values()[v]);
    }
    const String type = s.now() ? s.word() : c.typev();
    const String name = s.now() ? s.word() : c.name();
    c = plx_declaration_constants(type, name, values);
  }
  for (plx_declaration_pres& p : chart.ma_table_pres()) {
    const String prename = s.now() ? s.word() : p.prename();
    const String actualname = s.now() ? s.word() : p.actualname();
    const String initial = s.now() ? (s.below(3) == 0 ? String("---") : s.word()) : p.initialname();
    p = plx_declaration_pres(prename, actualname, initial);
  }
  for (String& action : chart.ma_table_actions()) {
    action = s.now() ? s.text() : action;
  }
  for (plx_tpen_etat& state : chart.ma_table_etats()) {
    if (s.now()) {
      state.replace_nom(s.text());
    }
    if (s.now()) {
      state.change_ma_posx(s.coordinate());
    }
    if (s.now()) {
      state.change_ma_posy(s.coordinate());
    }
    if (s.now()) {
      state.change_renomages_param_run(s.text());
    }
    if (s.now() && s.below(8) == 0) {
      // Only normal and final states are written.
      const String name = state.mon_nom();
      const std::list<int> actions = state.mes_actions();
      state = plx_tpen_etat(s.integer(), &name, state.ma_posx(), state.ma_posy(), state.mon_run(),
                            &actions);
    }
  }
  for (plx_tpen_transition& t : chart.ma_table_transitions()) {
    std::list<double> points = t.liste_positions();
    for (double& p : points) {
      p = s.now() ? s.coordinate() : p;
    }
    if (s.now() && s.below(8) == 0) {
      points.push_back(s.coordinate()); // half a point
    }
    const double label_x = s.now() ? s.coordinate() : t.posx_receptivite();
    const double label_y = s.now() ? s.coordinate() : t.posy_receptivite();
    const String condition = s.now() ? s.text() : t.ma_receptivite();
    const int kind = s.now() ? s.integer() : t.mon_type_trans();
    const int priority = s.now() ? s.integer() : t.ma_priorite();
    const std::list<int> actions = t.mes_actions();
    t = plx_tpen_transition(t.mon_ident_etat_amont(), t.mon_ident_etat_aval(), kind, &points,
                            &label_x, &label_y, priority, &condition, &actions);
  }
}

// ------------------------------------------------------------ the run

std::uint32_t env_number(const char* name, std::uint32_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') {
    return fallback;
  }
  return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
}

// The seed of chart i of a run: every chart can be rebuilt on its own.
std::uint32_t chart_seed(std::uint32_t run_seed, std::uint32_t i) {
  std::seed_seq seq{run_seed, i};
  std::uint32_t out = 0;
  seq.generate(&out, &out + 1);
  return out;
}

// A text as a C++ string literal, to paste a counterexample into a fixed case.
String as_literal(const String& text) {
  String out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n\"\n\"";
    } else if (u < 0x20 || u >= 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X\"\"", static_cast<unsigned>(u));
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

String file_bytes(const String& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::set<String> names_in(const std::filesystem::path& folder) {
  std::set<String> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// One chart of a run and the module name put_plx is given.
struct chart_case {
  plx_tpen_fichier chart;
  String module;
};

chart_case make_case(std::uint32_t seed) {
  std::mt19937 pick(seed);
  plx_random_chart_options options;
  options.hostile_rate = std::array<double, 4>{0, 0, 0.02, 0.1}[pick() % 4];
  options.extreme_coordinates = pick() % 2 == 0;
  options.max_states = 1 + static_cast<int>(pick() % 6);
  options.max_transitions = static_cast<int>(pick() % 8);
  options.max_declarations = static_cast<int>(pick() % 4);
  plx_random_chart_generator generate(static_cast<std::uint32_t>(pick()), options);
  chart_case c{generate.chart(), ""};
  // Most charts spoiled lightly, so that both outcomes are common.
  spoiler s(static_cast<std::uint32_t>(pick()),
            std::array<double, 5>{0, 0.005, 0.02, 0.05, 0.2}[pick() % 5]);
  spoil(s, c.chart);
  c.module = (s.now() || pick() % 8 == 0) ? s.word() : c.chart.mon_nom_module();
  return c;
}

struct outcome {
  bool written = false;
  String failure; // empty when every property holds
};

// Saves the chart over `file` (which exists) and checks both outcomes.
outcome check_case(const chart_case& c, const temp_dir& dir) {
  outcome result;
  const String file = dir / "chart.plx";
  const String again = dir / "again.plx";
  const String before = file_bytes(file);
  const std::set<String> names_before = names_in(dir.path());
  const std::vector<String> problems = problems_of(c.chart, c.module);

  String why;
  result.written = c.chart.put_plx(file, c.module, &why);
  if (!result.written) {
    if (file_bytes(file) != before || names_in(dir.path()) != names_before) {
      result.failure = "refused (" + why + ") but the folder changed";
    } else if (problems.empty()) {
      result.failure = "refused although every text reads back: " + why;
    } else {
      bool named = false;
      for (const String& p : problems) {
        named = named || why.find(p) != String::npos;
      }
      if (!named) {
        result.failure = "the refusal names nothing at fault: " + why +
                         "\n  at fault: " + problems.front() + (problems.size() > 1 ? " ..." : "");
      }
    }
    return result;
  }
  if (!problems.empty()) {
    result.failure = "written although " + problems.front() + " does not read back";
  }

  std::ostringstream out;
  std::ostringstream err;
  const std::unique_ptr<plx_tpen_fichier> back = parse(file, out, err);
  if (back == nullptr) {
    result.failure = "the file written does not read: " + err.str();
    return result;
  }
  plx_tpen_fichier expected = c.chart;
  expected.def_nom_module(c.module);
  const String difference = plx_round_trip::plx_stored_difference(expected, *back);
  if (!difference.empty()) {
    result.failure = "read back with a different " + difference;
    return result;
  }
  // Saved again, the chart read gives the same bytes.
  String why_again;
  if (!back->put_plx(again, back->mon_nom_module(), &why_again)) {
    result.failure = "the chart read back is refused: " + why_again;
  } else if (file_bytes(again) != file_bytes(file)) {
    result.failure = "saved again, the chart read gives other bytes";
  }
  return result;
}

TEST(roundtrip_property, every_save_reads_back_or_is_refused_naming_the_text) {
  const std::uint32_t seed = env_number("PELLOX_PROPERTY_SEED", 20240611);
  const std::uint32_t count = env_number("PELLOX_PROPERTY_COUNT", 3000);
  std::cout << "round-trip property: seed " << seed << ", " << count
            << " charts (PELLOX_PROPERTY_SEED and PELLOX_PROPERTY_COUNT change them)" << std::endl;
  temp_dir dir;
  reader_test::write_text(dir / "chart.plx", "old text\n");
  int written = 0;
  int refused = 0;
  int failures = 0;
  for (std::uint32_t i = 0; i < count && failures < 5; ++i) {
    const chart_case c = make_case(chart_seed(seed, i));
    const outcome o = check_case(c, dir);
    (o.written ? written : refused) += 1;
    if (!o.failure.empty()) {
      ++failures;
      std::ostringstream text;
      plx_write_chart(text, c.chart, c.module);
      ADD_FAILURE() << "seed " << seed << ", chart " << i << ": " << o.failure
                    << "\nThe chart as the writer writes it:\n"
                    << as_literal(text.str());
    }
  }
  std::cout << "round-trip property: " << written << " written, " << refused << " refused"
            << std::endl;
  // Both outcomes are common, whatever the seed (a replay of a few charts aside).
  if (failures > 0 || count < 100) {
    return;
  }
  EXPECT_GT(written, static_cast<int>(count / 5));
  EXPECT_GT(refused, static_cast<int>(count / 5));
}

// One place decides what a field can hold: for the same text in a field of the
// same kind, the writer's refusal and a dialog's refusal give the same reason,
// and a text that one accepts the other accepts too. The dialog's message starts
// with the text in double quotes on a line of its own.
TEST(roundtrip_property, the_writer_and_the_dialogs_refuse_the_same_texts_for_the_same_reason) {
  struct field_case {
    plx_field kind;
    const char* element; // how the writer's message calls it
    std::function<void(plx_tpen_fichier&, const String&)> put;
  };
  const field_case fields[] = {
      {plx_field::word, "type",
       [](plx_tpen_fichier& c, const String& t) { c.ma_table_types().push_back(t); }},
      {plx_field::word, "function name",
       [](plx_tpen_fichier& c, const String& t) {
         c.ma_table_functions().push_back({"integer", t, {}});
       }},
      {plx_field::word_before_colon, "signal",
       [](plx_tpen_fichier& c, const String& t) {
         c.ma_table_outputs().push_back({"boolean", t});
       }},
      {plx_field::word_before_colon, "run file name",
       [](plx_tpen_fichier& c, const String& t) {
         c.ma_table_progs_externes().push_back({"lib", t, "M", {}, {}, {}});
       }},
      {plx_field::signal_type, "signal type",
       [](plx_tpen_fichier& c, const String& t) {
         c.ma_table_inputs().push_back({t, "x"});
       }},
      {plx_field::pre_initial, "pre initial value",
       [](plx_tpen_fichier& c, const String& t) {
         c.ma_table_pres().push_back({"p", "call", t});
       }},
      {plx_field::quoted, "state name",
       [](plx_tpen_fichier& c, const String& t) { c.ma_table_etats()[0].replace_nom(t); }},
      {plx_field::quoted, "condition",
       [](plx_tpen_fichier& c, const String& t) {
         c.ma_table_transitions()[1].modif_receptivite(t);
       }},
  };
  const String texts[] = {"To",         "vhdl_assign", "Tox", "12",         "12a",
                          "",           "---",         "-1",  "a b",        "caf\xE9",
                          "line\nfeed", "cr\r",        "\\",  "say \"hi\"", String("nul\0", 4)};
  temp_dir dir;
  for (const field_case& f : fields) {
    for (const String& text : texts) {
      SCOPED_TRACE(String(f.element) + " " + as_literal(text));
      plx_tpen_fichier chart = writer_charts::lift();
      f.put(chart, text);
      const String reason = plx_unstorable_reason(f.kind, text);
      String why;
      const bool written = chart.put_plx(dir / "chart.plx", "lift", &why);
      EXPECT_EQ(written, reason.empty()) << why;
      if (written) {
        continue;
      }
      EXPECT_EQ(why.rfind(String(f.element) + " " + plx_shown_text(text) + " (", 0), 0U) << why;
      EXPECT_TRUE(why.size() >= reason.size() &&
                  why.compare(why.size() - reason.size(), reason.size(), reason) == 0)
          << why;
      const String dialog = plx_refusal_message(f.kind, text);
      EXPECT_EQ(dialog.rfind("\"" + text + "\"\n", 0), 0U) << dialog;
      EXPECT_EQ(dialog.substr(dialog.size() - reason.size() - 3), " (" + reason + ")") << dialog;
    }
  }
}

// Every byte, alone and inside a word or a text, in a word, a word before a colon
// and a quoted text: the writer refuses it exactly when the chart written anyway
// does not read back.
TEST(roundtrip_property, every_byte_in_a_word_a_name_and_a_text) {
  using put_text = void (*)(plx_tpen_fichier&, const String&);
  struct field_case {
    const char* field;
    put_text put;
  };
  const field_case fields[] = {
      {"type", [](plx_tpen_fichier& c, const String& t) { c.ma_table_types().push_back(t); }},
      {"output name",
       [](plx_tpen_fichier& c, const String& t) {
         c.ma_table_outputs().push_back({"boolean", t});
       }},
      {"state name",
       [](plx_tpen_fichier& c, const String& t) { c.ma_table_etats()[0].replace_nom(t); }},
  };
  for (const field_case& f : fields) {
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      for (const String& text : {String(1, byte), "a" + String(1, byte) + "b"}) {
        plx_tpen_fichier chart = writer_charts::lift();
        f.put(chart, text);
        std::ostringstream written;
        plx_write_chart(written, chart, chart.mon_nom_module());
        std::istringstream in(written.str());
        std::ostringstream log;
        std::ostringstream err;
        const std::unique_ptr<plx_tpen_fichier> back = parse_stream(in, log, err, "chart.plx");
        const bool reads_back =
            back != nullptr && plx_round_trip::plx_stored_difference(chart, *back).empty();
        EXPECT_EQ(!plx_unstorable_text(chart).has_value(), reads_back)
            << f.field << " " << as_literal(text);
      }
    }
  }
}

} // namespace
