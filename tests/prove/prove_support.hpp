// What the proof tests share: a trace replayed through the engine as "-sim" would,
// and the statuses of an instant by name.
#pragma once

#include <set>
#include <sstream>

#include "model/plx_tpen_fichier.hpp"
#include "prove/prove.hpp"
#include "sim/esi.hpp"
#include "sim/reactor.hpp"

namespace prove_test {

// The names present in an instant: inputs, outputs and locals of the root chart.
inline std::set<String> present_names(const plx_tpen_fichier& chart,
                                      const pellox::sim::instant_report& r) {
  std::set<String> names;
  const auto at = [](const auto& table, int k) {
    auto it = table.begin();
    std::advance(it, k);
    return it->nom();
  };
  for (const auto& i : r.inputs) {
    names.insert(at(chart.ma_table_inputs(), i.input));
  }
  for (const int k : r.present_outputs) {
    names.insert(at(chart.ma_table_outputs(), k));
  }
  for (const int k : r.present_locals) {
    names.insert(at(chart.ma_table_locals(), k));
  }
  return names;
}

// How a trace ends when replayed from the start: the last instant's report, and
// whether an instant before it failed (a trace must fail at its last instant only).
struct replay {
  bool refused = false;
  String message;
  bool failed_early = false;
  int instants = 0;
  pellox::sim::instant_report last;
};

inline replay replay_trace(const plx_tpen_fichier& chart, const String& file, const String& esi) {
  replay out;
  const pellox::sim::load_result loaded = pellox::sim::reactor::load(chart, file);
  if (!loaded) {
    out.refused = true;
    out.message = loaded.message;
    return out;
  }
  std::vector<String> names;
  for (const auto& s : chart.ma_table_inputs()) {
    names.push_back(s.nom());
  }
  const pellox::sim::esi_trace trace = pellox::sim::read_esi(esi, names);
  if (!trace.ok) {
    out.refused = true;
    out.message = trace.message;
    return out;
  }
  for (const auto& instant : trace.instants) {
    if (out.instants > 0 && out.last.failed) {
      out.failed_early = true;
    }
    out.last = loaded.engine->step(instant.inputs);
    ++out.instants;
  }
  return out;
}

} // namespace prove_test
