/*
 * Runs the proof mode. The chart is parsed with the reader's log off and handed to
 * prove::prove_chart with the request's nevers and limit. Traces are written and the report
 * printed only when the status is neither refused nor incomplete. Every path returns a prove
 * status as the exit code.
 */
#include "app/prove_mode.hpp"

#include "chartfile/reader.hpp"
#include "prove/prove.hpp"

namespace pellox {

int run_prove(const command_request& request, std::ostream& out, std::ostream& err) {
  // Read without the reader's log: a proof writes nothing but its report and traces.
  plx_read_options quiet;
  quiet.write_log = false;
  const plx_read_result read = parse(request.chart_name, quiet);
  if (!read) {
    err << "\"" << request.chart_name << "\" cannot be read: " << read.message << std::endl;
    return prove::refused;
  }
  prove::prove_options options;
  options.nevers = request.nevers;
  options.limit = request.prove_limit;
  const prove::prove_result result = prove::prove_chart(*read.chart, request.chart_name, options);
  // Refused and incomplete results print only their message, with no traces and no report.
  if (result.status == prove::refused || result.status == prove::incomplete) {
    err << result.message << std::endl;
    return result.status;
  }
  String why;
  if (!prove::write_traces(result, &why)) {
    err << why << std::endl;
    return prove::refused;
  }
  out << result.report << std::flush;
  return result.status;
}

} // namespace pellox
