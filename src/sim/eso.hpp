// Output traces (ESO): one block per instant, itself a valid input trace.
//
//   call                 the inputs present, in input table order
//   % Output: close_door the outputs present, in output table order
//   % State: Closing     each automaton's state ("-" terminated, a run's in braces)
//   % Fired: 1           the chart's transitions taken, in table order
//   ;
#pragma once

#include <ostream>

#include "sim/reactor.hpp"

namespace pellox::sim {

// The block of a successful instant of `engine`'s root chart.
void write_eso_instant(std::ostream& out, const reactor& engine, const instant_report& report);
// "! reset;".
void write_eso_reset(std::ostream& out);
// "% Error: " + the failure.
void write_eso_error(std::ostream& out, const String& failure);
// A configuration as the "% State:" line shows it: "Busy{Counting -}".
String configuration_text(const automaton_configuration& c);

} // namespace pellox::sim
