// Reading a chart file, of the current syntax or of an older one, into a chart.
// Every read leaves its trace in a log file next to the chart (the chart file's
// name + ".log", rewritten at every read): one line per grammar rule reduced, with
// the bytes the scanner could not use between them.
//
// A read gives a plx_read_result: the chart, or the kind of failure, its reason
// and, for a syntax error, its line. What the read has to say goes to the sinks of
// the options given; without options, to the terminal as batch mode shows it:
// "reading " + file on the standard output, and on the standard error stream
// "FILE NOT FOUND !" when the file cannot be opened or read, otherwise the reason
// (the parser's message, or the line naming an identifier that designates nothing
// or a number no double holds) followed by "ERROR about loading file : " + file.
#pragma once

#include <istream>
#include <memory>
#include <ostream>

#include "chartfile/read_result.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "util/strings.hpp"

// Why `file` is not even opened: it exists but is neither a regular file nor a
// folder (a device, a named pipe, a socket), which a read would never finish or
// would block on. One line naming the file; empty for anything else.
String plx_not_a_chart_file(const String& file);

// Reads the chart file `file`, reporting on the terminal. A file that
// plx_not_a_chart_file refuses is refused with that line, before it is opened.
plx_read_result parse(const String& file);
// The same, reporting to the options' sinks.
plx_read_result parse(const String& file, const plx_read_options& options);
// The same with the streams given: the progress line goes to `out`, the messages to
// `err`, each line followed by a line end.
plx_read_result parse(const String& file, std::ostream& out, std::ostream& err);

// Reads a chart from a stream, with the trace going to `log`; `name` stands for the
// file in the messages. No progress line; a stream that fails is reported as
// "FILE NOT FOUND !".
plx_read_result parse_stream(std::istream& in, std::ostream& log, const String& name,
                             const plx_read_options& options);
// The same with the messages going to `err`, each line followed by a line end.
plx_read_result parse_stream(std::istream& in, std::ostream& log, std::ostream& err,
                             const String& name);
