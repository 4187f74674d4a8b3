// Input traces (ESI): the inputs present in each instant, read whole before anything
// runs.
//
//   % the lift is called, then the door closes
//   ;                 an instant with no input
//   call ;            an instant with "call"
//   speed(3) go;      "speed" with the value text "3", and "go"
//   ! reset;          the chart starts again
//
// Instants end with ';'; names are separated by white space; '%' starts a comment
// that runs to the end of the line; a value runs to the matching ')' on the same
// line and holds no ';'.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "sim/reactor.hpp"
#include "util/strings.hpp"

namespace pellox::sim {

struct esi_instant {
  bool reset = false;                // the command "! reset;" rather than an instant
  std::vector<present_input> inputs; // in the order written
  int line = 0;                      // where the instant or command starts, from 1
};

struct esi_trace {
  std::vector<esi_instant> instants;
  bool ok = true;
  // Why the trace was refused, and the line it names (from 1).
  String message;
  int line = 0;
};

// Reads a trace for a chart whose input table holds `inputs` (identifiers are
// positions in it; a name declared twice is its first position).
esi_trace read_esi(std::string_view text, const std::vector<String>& inputs);

// The bytes of a trace file; none when it cannot be opened or read.
std::optional<String> read_trace_file(const String& path);

} // namespace pellox::sim
