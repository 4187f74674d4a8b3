// What a read of a chart file gives its caller: the chart, or why there is none.
// A caller that replaces what it holds only after a success (the editor swapping
// the chart on screen) never loses anything to a bad file.
#pragma once

#include <memory>

#include "model/plx_tpen_fichier.hpp"
#include "model/warning_sink.hpp"
#include "util/strings.hpp"

// Why a read failed.
enum class plx_read_failure {
  none,              // the chart was read
  unreadable,        // the file is missing or a folder, or reading it failed
  syntax,            // the text does not follow the grammar; the result has the line
  bad_identifier,    // a state, transition or action identifier designates nothing
  non_finite_number, // a coordinate is a number no double holds
  memory_exhausted,  // the parser ran out of memory
  encapsulated,      // an interface-only chart, which the caller asked to refuse
};

struct plx_read_result {
  // The chart read; null on any failure. The caller owns it.
  std::unique_ptr<plx_tpen_fichier> chart;
  plx_read_failure failure = plx_read_failure::none;
  // The reason, one line, as the messages show it: "FILE NOT FOUND !", the parser's
  // "syntax error, unexpected ..." or the line naming the element at fault. Empty
  // after a success.
  String message;
  // For a syntax error, the line of the file (from 1) where the unexpected token
  // starts; the end of the file counts as the line after the last line end. 0
  // otherwise.
  int line = 0;

  explicit operator bool() const { return chart != nullptr; }
  // For callers that want only the chart: null on failure.
  operator std::unique_ptr<plx_tpen_fichier>() && { return std::move(chart); }
};

// Where a read reports. Both sinks receive one line at a time, without its line
// end; an empty sink drops the lines. The reason of a failure is always in the
// result, whatever the sinks.
struct plx_read_options {
  // The line "reading " + file name, at the start of a read from a file.
  plx_warning_sink progress;
  // The reasons of a failure followed by "ERROR about loading file : " + name, and
  // the warnings of a successful read of an old syntax.
  plx_warning_sink messages;
  // Give an interface-only chart ("Encapsulation:") as the failure `encapsulated`.
  bool refuse_encapsulated = false;
  // The generator the states read draw their generated names from; the chart read
  // is given it for its new states. None: the process-wide one.
  std::shared_ptr<plx_name_generator> names;
  // Rewrite the trace of the read beside the chart (its name + ".log"); off for a
  // read that must write nothing (a proof, and the charts it runs).
  bool write_log = true;
};

// The reader's texts as batch mode shows them: the progress line on the standard
// output, the messages on the standard error stream.
plx_read_options plx_read_options_terminal();
