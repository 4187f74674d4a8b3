// The reachability proof of a chart: every configuration the reaction engine can
// reach over every sequence of inputs, breadth first, with a shortest input trace
// for every failure and every violated "never" property.
//
//   prove_options options;
//   options.nevers = {"motor_up and motor_down"};
//   prove_result r = prove_chart(chart, "lift.plx", options);
//   out << r.report;                       // status 0 or 3
//   write_traces(r, &why);                 // lift.prove1.esi, ...
//
// A configuration is what the engine's snapshot holds that can change a later
// instant: the state of every automaton (the charts they run included) and the
// statuses some pre reads. In each configuration only the inputs that can change
// the instant are tried, every combination of them, in a fixed order, so that the
// same chart always gives the same report and traces.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/plx_tpen_fichier.hpp"
#include "sim/reactor.hpp"
#include "util/strings.hpp"

namespace pellox::prove {

// Exit statuses of "-prove".
inline constexpr int proven = 0;     // nothing can fail, no property can be violated
inline constexpr int refused = 2;    // the chart cannot be simulated or a property read
inline constexpr int found = 3;      // something can fail or be violated
inline constexpr int incomplete = 4; // a limit stopped the search

struct prove_options {
  std::vector<String> nevers;       // conditions that must never be true in an instant
  std::uint64_t limit = 10'000'000; // configurations
  std::size_t max_inputs = 24;      // inputs that matter in one configuration
  // When set, called with the engine's snapshot of every configuration found, once,
  // in the order found.
  std::function<void(const sim::reactor_snapshot&)> visit;
};

struct prove_finding {
  bool failure = true;                 // a failing instant; otherwise a violated property
  String what;                         // the engine's message, or the property's condition
  int instant = 0;                     // the trace's last instant, where it shows (from 1)
  std::vector<std::vector<int>> trace; // per instant: the input table identifiers present
  String trace_file;                   // where the trace goes
  String line;                         // the report's line
};

struct prove_result {
  int status = proven;
  // For refused and incomplete: the one line saying why, naming the file or the property.
  String message;
  std::uint64_t configurations = 0; // reachable after some instant
  int depth = 0;                    // the longest shortest path to one, in instants
  std::vector<String> never_entered;
  std::vector<String> never_fired;
  std::vector<prove_finding> findings; // failures first, then violations
  std::vector<String> input_names;     // the root chart's input table
  // What the search held: the bytes of one packed configuration, and all it took
  // for every configuration found (keys, parents, inputs, the hash table).
  std::size_t packed_bytes = 0;
  std::size_t memory_bytes = 0;
  std::uint64_t instants = 0; // instants the engine ran
  String report;              // the whole report, for status 0 and 3
};

// `chart_file` is the chart's file as the user names it: the report names it, runs
// are found from its folder, and the traces go beside it ("" for a chart never
// saved: the module name + ".plx" in the current folder).
prove_result prove_chart(const plx_tpen_fichier& chart, const String& chart_file,
                         const prove_options& options);

// The input trace of a finding, as "-sim" reads it.
String trace_text(const prove_result& result, const prove_finding& finding);

// Writes the trace of every finding, each replacing its file only once complete.
// False with `why` naming the file on the first that cannot be written.
bool write_traces(const prove_result& result, String* why);

} // namespace pellox::prove
