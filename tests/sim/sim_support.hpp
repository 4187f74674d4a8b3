// Runs a chart on an input trace the way "-sim" does, into a string: the output
// trace, or "refused: " + the reason the chart or the trace was refused.
#pragma once

#include <sstream>

#include "model/plx_tpen_fichier.hpp"
#include "sim/esi.hpp"
#include "sim/eso.hpp"
#include "sim/reactor.hpp"

namespace sim_test {

inline std::string simulate(const plx_tpen_fichier& chart, const std::string& esi,
                            const std::string& file = "") {
  const pellox::sim::load_result loaded = pellox::sim::reactor::load(chart, file);
  if (!loaded) {
    return "refused: " + loaded.message;
  }
  std::vector<String> names;
  for (const auto& s : chart.ma_table_inputs()) {
    names.push_back(s.nom());
  }
  const pellox::sim::esi_trace trace = pellox::sim::read_esi(esi, names);
  if (!trace.ok) {
    return "refused: line " + std::to_string(trace.line) + ": " + trace.message;
  }
  std::ostringstream out;
  for (const auto& instant : trace.instants) {
    if (instant.reset) {
      loaded.engine->reset();
      pellox::sim::write_eso_reset(out);
      continue;
    }
    const pellox::sim::instant_report r = loaded.engine->step(instant.inputs);
    if (r.failed) {
      pellox::sim::write_eso_error(out, r.failure);
      break;
    }
    pellox::sim::write_eso_instant(out, *loaded.engine, r);
  }
  return out.str();
}

// Only the "% Output:" and "% State:" lines of an output trace, each instant as
// "outputs | states", the instants joined by " / "; an error line as it is.
inline std::string outline(const std::string& eso) {
  std::istringstream in(eso);
  std::string line;
  std::string result;
  std::string block;
  while (std::getline(in, line)) {
    if (line.rfind("% Output:", 0) == 0) {
      block = line.substr(9);
    } else if (line.rfind("% State:", 0) == 0) {
      block += " |" + line.substr(8);
    } else if (line.rfind("% Error: ", 0) == 0) {
      result += (result.empty() ? "" : " / ") + line.substr(2);
    } else if (line == ";") {
      result += (result.empty() ? "" : " / ") +
                (block.empty() ? block : block.substr(block[0] == ' ' ? 1 : 0));
    } else if (line == "! reset;") {
      result += (result.empty() ? "" : " / ") + line;
    }
  }
  return result;
}

} // namespace sim_test
