// Random charts for round-trip tests of the chart file writer and reader.
//
//   plx_random_chart_options options;
//   options.hostile_rate = 0.05;   // some texts a chart file cannot hold
//   plx_random_chart_generator generate(seed, options);
//   plx_tpen_fichier chart = generate.chart();
//
// The same seed and options always give the same charts (std::mt19937 and our own
// draws only; no std::*_distribution, whose results differ between standard
// libraries).
//
// Every chart is well formed: a model from 0 to 3, only the declaration tables
// that model uses (0 and 1: no locals, variables, sensors or pres; 2: no
// variables or sensors; 3: no pres), every identifier valid (transition ends -1
// or a state, action and run identifiers in their tables), state kinds 1 or 2,
// at most two points per transition, components and transition lists up to date.
//
// With hostile_rate 0 and plain coordinates every chart can be stored
// (plx_unstorable_text gives nothing). Texts and coordinates still exercise the
// format: strings with line feeds, backslashes, commas, colons, carriage returns
// and bytes 128 to 255; words with digits and "_"; coordinates that %g rounds
// to 6 significant digits, so compare coordinates through
// plx_coordinate_read_back. As in charts made by the editor, a run's sensor list
// is empty and a state without run has an empty renaming text. Transition kinds
// are drawn from 0 to 3 in every model, although the automaton models (0 and 1)
// do not store them.
//
// With hostile_rate p > 0 each word and each string is, with probability p,
// taken from a pool of texts that cannot be stored: keywords that read back as
// such before a colon ("To", "Name", "basic_model", ...), digits-only words,
// empty words, words with blanks, "-", "." or accented bytes, strings with a
// double quote or a NUL byte. Some of those are harmless where they land (a
// keyword in a field not followed by a colon), which is the point: the writer
// must refuse exactly the unreadable ones.
//
// With extreme_coordinates each coordinate is, with probability 1/4, drawn from
// values at the edges of the format: 1e-7, 1e7, negative zero, 2^31 - 1 and
// beyond, the largest and the smallest doubles, denormals, NaN and infinities.
#pragma once

#include <cstdint>
#include <limits>
#include <list>
#include <random>
#include <utility>
#include <vector>

#include "chartfile/storable.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "test_chart.hpp"
#include "util/strings.hpp"

struct plx_random_chart_options {
  // The model of every chart; -2 draws one of the four for each chart.
  int model = -2;
  // Largest number of items of each declaration table, states, transitions and
  // action texts.
  int max_declarations = 3;
  int max_states = 6;
  int max_transitions = 10;
  int max_actions = 4;
  // Probability that a word or a string is hostile (see above).
  double hostile_rate = 0.0;
  // Draw some coordinates from the edges of the format.
  bool extreme_coordinates = false;
};

class plx_random_chart_generator {
public:
  explicit plx_random_chart_generator(std::uint32_t seed, plx_random_chart_options options = {})
      : engine_(seed), options_(options) {}

  // A new random chart.
  plx_tpen_fichier chart() {
    const int model = options_.model >= 0 ? options_.model : below(4);
    const bool automaton =
        model == plx_tpen_fichier::model_basic || model == plx_tpen_fichier::model_parallel;

    std::list<String> types;
    for (int i = count(options_.max_declarations); i > 0; --i) {
      types.push_back(word());
    }
    const auto signals = [&]() { return signal_list(options_.max_declarations); };
    const std::list<plx_declaration_variables> inputs = signals();
    const std::list<plx_declaration_variables> outputs = signals();
    std::list<plx_declaration_variables> sensors;
    std::list<plx_declaration_variables> locals;
    std::list<plx_declaration_variables> variables;
    if (!automaton) {
      locals = signals();
    }
    if (model == plx_tpen_fichier::model_synccharts) {
      sensors = signals();
      variables = signals();
    }

    std::list<plx_declaration_progs> runs;
    for (int i = count(options_.max_declarations); i > 0; --i) {
      // Draws in sequence: the order of evaluation of arguments is unspecified.
      const String path = string();
      const String file = word();
      const String module = word();
      const std::list<plx_declaration_variables> run_inputs = signal_list(3);
      const std::list<plx_declaration_variables> run_outputs = signal_list(3);
      runs.emplace_back(path, file, module, run_inputs, std::list<plx_declaration_variables>(),
                        run_outputs);
    }
    std::list<plx_declaration_functions> functions;
    for (int i = count(options_.max_declarations); i > 0; --i) {
      std::list<String> arguments;
      for (int a = count(3); a > 0; --a) {
        arguments.push_back(word());
      }
      const String result_type = word();
      const String name = word();
      functions.emplace_back(result_type, name, arguments);
    }
    std::list<plx_declaration_constants> constants;
    for (int i = count(options_.max_declarations); i > 0; --i) {
      std::list<std::pair<int, String>> values;
      for (int v = 0; v < plx_declaration_constants::nbr_values; ++v) {
        if (below(2) == 0) {
          values.emplace_back(v, string());
        }
      }
      const String type = word();
      const String name = word();
      constants.emplace_back(type, name, values);
    }
    std::list<plx_declaration_pres> pres;
    if (model == plx_tpen_fichier::model_light_esterel) {
      for (int i = count(options_.max_declarations); i > 0; --i) {
        const String prename = word();
        const String actualname = word();
        if (below(3) == 0) {
          pres.emplace_back(prename, actualname);
        } else {
          const String initialname = word();
          pres.emplace_back(prename, actualname, initialname);
        }
      }
    }
    std::list<String> actions;
    const int action_count = count(options_.max_actions);
    for (int i = 0; i < action_count; ++i) {
      actions.push_back(string());
    }

    plx_tpen_fichier result(word(), model, types, inputs, sensors, outputs, locals, variables, runs,
                            functions, constants, pres, actions);

    const int run_count = static_cast<int>(runs.size());
    const int state_count = count(options_.max_states);
    std::list<plx_tpen_etat> states;
    for (int i = 0; i < state_count; ++i) {
      plx_run_instance run;
      if (run_count > 0 && below(2) == 0) {
        const int ident = below(run_count);
        run = plx_run_instance(ident, below(2) == 0 ? String() : string());
      }
      const int kind = below(4) == 0 ? plx_tpen_etat::kind_final : plx_tpen_etat::kind_normal;
      const String name = string();
      const double x = coordinate();
      const double y = coordinate();
      const std::list<int> ids = action_ids(action_count);
      states.emplace_back(kind, &name, x, y, run, &ids);
    }

    std::list<plx_tpen_transition> transitions;
    const int transition_count = state_count > 0 ? count(options_.max_transitions) : 0;
    for (int i = 0; i < transition_count; ++i) {
      // -1 now and then: initial and final transitions.
      const int source = below(5) == 0 ? -1 : below(state_count);
      const int target = below(5) == 0 ? -1 : below(state_count);
      std::list<double> points;
      for (int p = below(3); p > 0; --p) {
        const double x = coordinate();
        points.push_back(x);
        points.push_back(coordinate());
      }
      const double label_x = coordinate();
      const double label_y = coordinate();
      const String condition = string();
      const std::list<int> ids = action_ids(action_count);
      const int kind = below(4);
      const int priority = below(12) - 1;
      transitions.emplace_back(source, target, kind, &points, &label_x, &label_y, priority,
                               &condition, &ids);
    }
    test_chart::finish(result, states, transitions);
    return result;
  }

  // A word: hostile with the hostile rate, else one or more ASCII letters,
  // digits and "_", never all digits nor a keyword.
  String word() {
    if (hostile()) {
      // The keywords that end with a colon, then words that are no words at all.
      static const char* const others[] = {"12",      "0",   "007",       "",          "a b",
                                           "a-b",     "x.y", "---",       "\xE9t\xE9", "tab\there",
                                           "q\"uote", "a:b", "line\nfeed"};
      const int keywords = static_cast<int>(plx_colon_keywords.size());
      const int k = below(keywords + static_cast<int>(std::size(others)));
      return k < keywords ? String(plx_colon_keywords[k]) : String(others[k - keywords]);
    }
    static const char first[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    static const char rest[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
    for (;;) {
      String w(1, first[below(static_cast<int>(sizeof first) - 1)]);
      for (int i = below(8); i > 0; --i) {
        w += rest[below(static_cast<int>(sizeof rest) - 1)];
      }
      if (!plx_is_colon_keyword(w)) {
        return w;
      }
    }
  }

  // A string: hostile with the hostile rate, else any bytes but the double quote
  // and NUL, weighted towards printable ASCII.
  String string() {
    if (hostile()) {
      static const char* const pool[] = {"say \"hi\"", "\"", "end\"", "a\"b\"c"};
      if (below(5) == 0) {
        return String("nul\0byte", 8);
      }
      return pool[below(static_cast<int>(std::size(pool)))];
    }
    static const char special[] = "\n\r\t\\,:;/ ()-.";
    String s;
    for (int i = below(12); i > 0; --i) {
      const int pick = below(10);
      if (pick < 6) {
        s += static_cast<char>(' ' + below(95));
        if (s.back() == '"') {
          s.back() = '\'';
        }
      } else if (pick < 9) {
        s += special[below(static_cast<int>(sizeof special) - 1)];
      } else {
        s += static_cast<char>(128 + below(128));
      }
    }
    return s;
  }

  // A coordinate: mostly quarters within [-50, 50] or any double within
  // [-1000, 1000]; with extreme_coordinates now and then a value at the edge of
  // the format.
  double coordinate() {
    if (options_.extreme_coordinates && below(4) == 0) {
      constexpr double inf = std::numeric_limits<double>::infinity();
      static const double edges[] = {1e-7,
                                     1e7,
                                     -0.0,
                                     12.3456789,
                                     999999.5,
                                     0.0001,
                                     0.00009999995,
                                     2147483647.0,
                                     2147483648.0,
                                     -2147483648.0,
                                     3e9,
                                     1e300,
                                     1e-300,
                                     std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::lowest(),
                                     std::numeric_limits<double>::min(),
                                     std::numeric_limits<double>::denorm_min(),
                                     inf,
                                     -inf,
                                     std::numeric_limits<double>::quiet_NaN()};
      if (below(2) == 0) {
        return edges[below(static_cast<int>(std::size(edges)))];
      }
      // A random magnitude over the whole range.
      const double mantissa = 1 + unit();
      double value = mantissa;
      const int exponent = below(600) - 300;
      for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) {
        value = exponent < 0 ? value / 10 : value * 10;
      }
      return below(2) == 0 ? value : -value;
    }
    if (below(2) == 0) {
      return (below(401) - 200) / 4.0;
    }
    return unit() * 2000 - 1000;
  }

  // The underlying engine, for tests that want more draws of their own.
  std::mt19937& engine() { return engine_; }

private:
  // 0 .. n-1 (n > 0); a plain modulo, slightly biased, the same everywhere.
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  // [0, 1).
  double unit() { return engine_() / 4294967296.0; }
  // 0 .. max.
  int count(int max) { return max > 0 ? below(max + 1) : 0; }
  bool hostile() { return options_.hostile_rate > 0 && unit() < options_.hostile_rate; }

  std::list<plx_declaration_variables> signal_list(int max) {
    std::list<plx_declaration_variables> list;
    for (int i = count(max); i > 0; --i) {
      // Now and then no type.
      const String type = below(5) == 0 ? String() : word();
      const String name = word();
      list.emplace_back(type, name);
    }
    return list;
  }

  std::list<int> action_ids(int action_count) {
    std::list<int> ids;
    if (action_count > 0) {
      for (int i = below(4); i > 0; --i) {
        ids.push_back(below(action_count));
      }
    }
    return ids;
  }

  std::mt19937 engine_;
  plx_random_chart_options options_;
};
