// Batch mode: read one chart file and write what the command line asked for next to
// it, with no window. The order of work is fixed whatever the order of the options:
// the arranged chart (-layout), the xfig drawing, the LE text, the chart file in
// the current syntax, the pictures (SVG, PDF, PNG), then the checks.
#pragma once

#include <ostream>

#include "app/command_line.hpp"

namespace pellox {

// Exit statuses of batch mode beyond 0 (everything asked for was done) and 1 (an
// unknown option, decided before any file is touched).
inline constexpr int batch_failed = 2;   // the chart could not be read or an output written
inline constexpr int batch_findings = 3; // a check reported something; all else succeeded

// Carries out a batch request; returns the exit status.
int run_batch(const command_request& request, std::ostream& out, std::ostream& err);

// The same for the program itself, which ends right after: the chart read is not
// freed (the operating system takes the memory back at exit, at once). A process
// that goes on after a batch run uses run_batch.
int run_batch_to_exit(const command_request& request, std::ostream& out, std::ostream& err);

} // namespace pellox
