/*
 * Turns a chart-file read into a chart view. The file is read by the reader, and the read's
 * failure kind, message and, where present, line are copied into the view result. When a chart
 * came back, it is moved into a newly made view. Three entry points differ only in how they
 * report: caller-chosen sinks, standard error, or the single user-facing message.
 */
#include "view/view_reader.hpp"

#include "chartfile/reader.hpp"
#include "chartfile/user_read.hpp"

plx_view_read_result parse_visusynccharts(const String& file, const plx_read_options& options) {
  if (options.progress) {
    options.progress("ouverture de " + file);
  }
  plx_read_options reader_options = options;
  // The reader gets no progress sink, so the single opening line above is the only progress
  // report.
  reader_options.progress = nullptr;
  plx_read_result read = parse(file, reader_options);
  plx_view_read_result result;
  result.failure = read.failure;
  result.message = std::move(read.message);
  result.line = read.line;
  if (read.chart) {
    result.view = std::make_unique<visusynccharts>(std::move(*read.chart));
  }
  return result;
}

std::unique_ptr<visusynccharts> parse_visusynccharts(const String& file) {
  plx_read_options options;
  options.progress = plx_warning_sink_cerr();
  options.messages = plx_warning_sink_cerr();
  return parse_visusynccharts(file, options).view;
}

plx_view_read_result parse_visusynccharts_for_user(const String& file) {
  // The user read carries no line number, so result.line stays 0.
  plx_user_read read = plx_read_for_user(file);
  plx_view_read_result result;
  result.message = std::move(read.message);
  result.failure = read.failure;
  if (read.chart) {
    result.view = std::make_unique<visusynccharts>(std::move(*read.chart));
  }
  return result;
}
