// Batch mode: read one chart file and write what the command line asked for next to
// it, with no window. The order of work is fixed whatever the order of the options:
// the xfig drawing, the LE text, the chart file in the current syntax, then the
// checks.
#pragma once

#include <ostream>
#include <vector>

#include "model/plx_tpen_fichier.hpp"
#include "util/command_line.hpp"

namespace pellox {

// Exit statuses of batch mode beyond 0 (everything asked for was done) and 1 (an
// unknown option, decided before any file is touched).
inline constexpr int batch_failed = 2;   // the chart could not be read or an output written
inline constexpr int batch_findings = 3; // a check reported something; all else succeeded

// Carries out a batch request; returns the exit status.
int run_batch(const command_request& request, std::ostream& out, std::ostream& err);

// One entry of the editor's Check menu.
struct chart_check {
  const char* name;
  int (plx_tpen_fichier::*run)(String& report) const;
};

// The entries the Check menu offers for a model, in menu order.
std::vector<chart_check> checks_for_model(int model);

// The lines the long-message window shows for a report: cut at every line feed,
// a final line feed adding no empty last line, an empty report giving one empty line.
std::vector<String> report_lines(const String& report);

} // namespace pellox
