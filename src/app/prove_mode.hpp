// "-prove": every configuration of the chart explored, the report on the standard
// output and a shortest input trace for each failure or violated property beside
// the chart.
#pragma once

#include <ostream>

#include "app/command_line.hpp"

namespace pellox {

// Exit statuses: those of prove::prove_chart (0 proven, 3 found, 4 incomplete,
// 2 the chart or a property refused, or a trace that cannot be written).
int run_prove(const command_request& request, std::ostream& out, std::ostream& err);

} // namespace pellox
