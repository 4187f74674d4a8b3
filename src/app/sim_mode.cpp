/*
 * Runs the simulation mode. The chart is parsed and loaded into a sim::reactor. The input trace is
 * read from the stream or a file and checked against the chart's input names. Each instant then
 * either resets the engine or steps it, writing one output block. A refusal before the first step
 * writes one line to err; a failed step ends the trace after its error block.
 */
#include "app/sim_mode.hpp"

#include <iterator>

#include "chartfile/reader.hpp"
#include "sim/esi.hpp"
#include "sim/eso.hpp"
#include "sim/reactor.hpp"

namespace pellox {

int run_simulation(const command_request& request, std::istream& in, std::ostream& out,
                   std::ostream& err) {
  // The reader stays silent: the standard output is the output trace only, and a
  // refusal is one line.
  const plx_read_result read = parse(request.chart_name, plx_read_options{});
  if (!read) {
    err << "\"" << request.chart_name << "\" cannot be read: " << read.message << std::endl;
    return sim_refused;
  }
  const sim::load_result loaded = sim::reactor::load(*read.chart, request.chart_name);
  if (!loaded) {
    err << loaded.message << std::endl;
    return sim_refused;
  }

  // A trace name of "-" selects the stream `in`, and diagnostics then call it "standard input"
  // rather than "-".
  const bool from_stdin = request.sim_trace == "-";
  const String trace_name = from_stdin ? String("standard input") : request.sim_trace;
  String text;
  if (from_stdin) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    std::optional<String> bytes = sim::read_trace_file(request.sim_trace);
    if (!bytes) {
      err << "the input trace \"" << request.sim_trace << "\" cannot be read" << std::endl;
      return sim_refused;
    }
    text = std::move(*bytes);
  }
  std::vector<String> inputs;
  // The trace is checked against the chart's own input names, gathered in the order
  // ma_table_inputs gives them.
  for (const auto& s : read.chart->ma_table_inputs()) {
    inputs.push_back(s.nom());
  }
  const sim::esi_trace trace = sim::read_esi(text, inputs);
  if (!trace.ok) {
    err << trace_name << ":" << trace.line << ": " << trace.message << std::endl;
    return sim_refused;
  }

  sim::reactor& engine = *loaded.engine;
  for (const sim::esi_instant& instant : trace.instants) {
    if (instant.reset) {
      engine.reset();
      sim::write_eso_reset(out);
      continue;
    }
    const sim::instant_report report = engine.step(instant.inputs);
    // Later instants are skipped; out is flushed before returning so every block written so far,
    // including the error block, reaches the caller.
    if (report.failed) {
      sim::write_eso_error(out, report.failure);
      out << std::flush;
      return sim_instant_failed;
    }
    sim::write_eso_instant(out, engine, report);
  }
  out << std::flush;
  return 0;
}

} // namespace pellox
