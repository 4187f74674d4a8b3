/*
 * Checks the chart's identifiers before any file is opened, then hands the caller's writer to
 * write_file_atomically, wrapped in a callback that always returns true.
 */
#include "export/export_file.hpp"

#include "util/atomic_file.hpp"

namespace pellox {

bool export_chart_file(const plx_tpen_fichier& chart, const String& file,
                       const std::function<void(std::ostream&)>& write, String* why) {
  String problem;
  if (!chart.identifiers_valid(&problem)) {
    if (why != nullptr) {
      *why = "cannot write \"" + file + "\": " + problem;
    }
    return false;
  }
  return write_file_atomically(
      file,
      [&](std::ostream& out) {
        write(out);
        return true;
      },
      why);
}

} // namespace pellox
