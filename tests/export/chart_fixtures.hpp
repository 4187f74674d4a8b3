// Charts built in code for the exporter tests, and the helpers to read back what
// the exporters wrote (files, warnings, fig2dev's rendering).
#pragma once

#include <cstdlib>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/plx_tpen_fichier.hpp"

namespace export_test {

struct state_row {
  String name;
  double x = 0;
  double y = 0;
  bool final = false;
  int run = -1;
  String renaming{};
  std::list<int> actions{};
};

struct transition_row {
  int source = -1;
  int target = -1;
  int kind = plx_tpen_transition::kind_strong;
  int priority = 0;
  String condition;
  double label_x = 0;
  double label_y = 0;
  std::list<int> actions{};
  std::list<double> points{};
};

// The declarations of a chart, in the order the reader's constructor takes them.
struct declarations {
  String module = "M";
  int model = plx_tpen_fichier::model_light_esterel;
  std::list<String> types;
  std::list<plx_declaration_variables> inputs, sensors, outputs, locals, variables;
  std::list<plx_declaration_progs> runs;
  std::list<plx_declaration_functions> functions;
  std::list<plx_declaration_constants> constants;
  std::list<plx_declaration_pres> pres;
  std::list<String> actions;
};

// A chart as the reader leaves it: tables filled, transition lists rebuilt,
// components computed for the models that have them.
inline plx_tpen_fichier make_chart(const declarations& d, const std::vector<state_row>& states,
                                   const std::vector<transition_row>& transitions) {
  plx_tpen_fichier chart(d.module, d.model, d.types, d.inputs, d.sensors, d.outputs, d.locals,
                         d.variables, d.runs, d.functions, d.constants, d.pres, d.actions);
  std::list<plx_tpen_etat> state_list;
  for (const state_row& s : states) {
    const int kind = s.final ? plx_tpen_etat::kind_final : plx_tpen_etat::kind_normal;
    state_list.emplace_back(kind, &s.name, s.x, s.y, plx_run_instance(s.run, s.renaming),
                            &s.actions);
  }
  chart.parse_etats(state_list);
  std::list<plx_tpen_transition> transition_list;
  for (const transition_row& t : transitions) {
    transition_list.emplace_back(t.source, t.target, t.kind, &t.points, &t.label_x, &t.label_y,
                                 t.priority, &t.condition, &t.actions);
  }
  chart.parse_transitions(transition_list);
  chart.raj_pre_post_transitions();
  chart.update_simple_connexite();
  return chart;
}

inline plx_declaration_variables pure(const String& name) {
  return plx_declaration_variables("pure", name);
}
inline plx_declaration_variables typed(const String& name, const String& type) {
  return plx_declaration_variables(type, name);
}

inline String read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Collects the warnings an exporter sends.
struct warning_log {
  std::vector<String> texts;
  plx_warning_sink sink() {
    return [this](const String& text) { texts.push_back(text); };
  }
};

// The texts of the <text> elements of an SVG file, XML entities decoded.
inline std::vector<String> svg_texts(const String& svg) {
  std::vector<String> texts;
  std::size_t at = 0;
  while ((at = svg.find("<text", at)) != String::npos) {
    const std::size_t open_end = svg.find('>', at);
    const std::size_t close = svg.find("</text>", open_end);
    if (open_end == String::npos || close == String::npos) {
      ADD_FAILURE() << "unterminated <text> in the SVG";
      break;
    }
    const String raw = svg.substr(open_end + 1, close - open_end - 1);
    String text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        text += raw[i];
        continue;
      }
      const std::size_t semi = raw.find(';', i);
      const String entity = raw.substr(i + 1, semi - i - 1);
      if (entity == "lt") {
        text += '<';
      } else if (entity == "gt") {
        text += '>';
      } else if (entity == "amp") {
        text += '&';
      } else if (entity == "quot") {
        text += '"';
      } else if (entity == "apos") {
        text += '\'';
      } else if (!entity.empty() && entity[0] == '#') {
        const bool hex = entity.size() > 1 && entity[1] == 'x';
        const long code = std::strtol(entity.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
        text += static_cast<char>(code); // fig2dev writes Latin-1 bytes; codes stay below 256
      } else {
        ADD_FAILURE() << "unknown entity &" << entity << ";";
      }
      i = semi;
    }
    texts.push_back(text);
    at = close;
  }
  return texts;
}

// Converts a FIG file with fig2dev; the conversion must succeed. Returns the
// texts of the SVG.
inline std::vector<String> fig2dev_texts(const std::string& fig_path) {
  const std::string svg_path = fig_path + ".svg";
  const std::string log_path = fig_path + ".fig2dev.log";
  const std::string command =
      "fig2dev -L svg '" + fig_path + "' '" + svg_path + "' > '" + log_path + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << "fig2dev failed on " << fig_path << ":\n" << read_file(log_path);
  return svg_texts(read_file(svg_path));
}

} // namespace export_test
