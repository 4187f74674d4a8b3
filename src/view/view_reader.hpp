// Reading a chart file into a new chart view.
#pragma once

#include <memory>

#include "chartfile/read_result.hpp"
#include "util/strings.hpp"
#include "view/visusynccharts.hpp"

// A read into a view: the view, or the kind of failure, its reason and, for a
// syntax error, its line (as the reader's own result has them).
struct plx_view_read_result {
  // Null on any failure; the caller owns it.
  std::unique_ptr<visusynccharts> view;
  plx_read_failure failure = plx_read_failure::none;
  String message;
  int line = 0;

  explicit operator bool() const { return view != nullptr; }
};

// Reads the chart file as the reader does; the progress sink receives
// "ouverture de " + file in place of the reader's progress line, the messages
// sink the reasons of a failure.
plx_view_read_result parse_visusynccharts(const String& file, const plx_read_options& options);

// The same reporting on the standard error stream, "ouverture de " + file
// included; the view, or null on failure.
std::unique_ptr<visusynccharts> parse_visusynccharts(const String& file);

// The read the editor's Load makes for a person at the screen: nothing goes to the
// terminal; on failure `message` holds the one message of plx_read_for_user (the
// same words the run dialog shows about the same file).
plx_view_read_result parse_visusynccharts_for_user(const String& file);
