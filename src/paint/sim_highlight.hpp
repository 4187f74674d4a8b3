// The marks a simulation session puts on the sheet: the configuration of the
// trace entry it shows, the transitions that instant fired, and, while a failed
// instant is shown, what its failure names.
#pragma once

#include "paint/chart_painter.hpp"
#include "sim/sim_session.hpp"

namespace pellox::paint {

highlight sim_highlight(const sim::sim_session& session);

} // namespace pellox::paint
