#include "app/prove_mode.hpp"

#include <fstream>
#include <sstream>

#include "chartfile/reader.hpp"
#include "prove/prove.hpp"

namespace pellox {

int run_prove(const command_request& request, std::ostream& out, std::ostream& err) {
  // Read without the reader's log: a proof writes nothing but its report and traces.
  // A device or a pipe is refused before it is opened, as every read does.
  String why = plx_not_a_chart_file(request.chart_name);
  std::ifstream file;
  if (why.empty()) {
    file.open(request.chart_name, std::ios::in | std::ios::binary);
    why = file.is_open() ? String() : String("FILE NOT FOUND !");
  }
  std::ostringstream log;
  plx_read_result read;
  if (why.empty()) {
    read = parse_stream(file, log, request.chart_name, plx_read_options{});
    why = read ? String() : read.message;
  }
  if (!why.empty()) {
    err << "\"" << request.chart_name << "\" cannot be read: " << why << std::endl;
    return prove::refused;
  }
  read.chart->set_chart_file(request.chart_name);
  prove::prove_options options;
  options.nevers = request.nevers;
  options.limit = request.prove_limit;
  const prove::prove_result result = prove::prove_chart(*read.chart, request.chart_name, options);
  if (result.status == prove::refused || result.status == prove::incomplete) {
    err << result.message << std::endl;
    return result.status;
  }
  if (!prove::write_traces(result, &why)) {
    err << why << std::endl;
    return prove::refused;
  }
  out << result.report << std::flush;
  return result.status;
}

} // namespace pellox
