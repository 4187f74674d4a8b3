/*
 * Reads a chart file through plx_read_for_user and moves its chart and message into an
 * editor_read.
 */
#include "editor/chart_reading.hpp"

#include "chartfile/user_read.hpp"

namespace pellox {

editor_read read_chart_for_editor(const String& file) {
  plx_user_read read = plx_read_for_user(file);
  return editor_read{std::move(read.chart), std::move(read.message)};
}

} // namespace pellox
