// "-sim": the chart run on an input trace, the output trace on the standard output.
#pragma once

#include <istream>
#include <ostream>

#include "app/command_line.hpp"

namespace pellox {

// Exit statuses: 0 the whole trace ran; 2 the chart cannot be simulated or the
// trace was refused (one line on `err`, nothing on `out`); 3 an instant failed
// (its block is "% Error: " + why, and the trace stops there).
inline constexpr int sim_refused = 2;
inline constexpr int sim_instant_failed = 3;

// Runs request.chart_name on request.sim_trace, read from `in` when it is "-".
int run_simulation(const command_request& request, std::istream& in, std::ostream& out,
                   std::ostream& err);

} // namespace pellox
