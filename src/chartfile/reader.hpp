// Reading a chart file, of the current syntax or of an older one, into a chart.
// Every read leaves its trace in a log file next to the chart (the chart file's
// name + ".log", rewritten at every read): one line per grammar rule reduced, with
// the bytes the scanner could not use between them.
#pragma once

#include <istream>
#include <memory>
#include <ostream>

#include "model/plx_tpen_fichier.hpp"
#include "util/strings.hpp"

// Reads the chart file `file`. Writes "reading " + file on the standard output and
// the reasons of a failure on the standard error stream: "FILE NOT FOUND !" when
// the file cannot be opened or read, otherwise the parser's message (or the line
// naming an identifier that designates nothing) followed by
// "ERROR about loading file : " + file. The result is the chart, or null on any
// failure; the caller owns it.
std::unique_ptr<plx_tpen_fichier> parse(const String& file);

// The same with the streams given: the progress line goes to `out`, the messages to
// `err`.
std::unique_ptr<plx_tpen_fichier> parse(const String& file, std::ostream& out, std::ostream& err);

// Reads a chart from a stream, with the trace going to `log` and the messages to
// `err`; `name` stands for the file in the messages. No progress line; a stream
// that fails is reported as "FILE NOT FOUND !".
std::unique_ptr<plx_tpen_fichier> parse_stream(std::istream& in, std::ostream& log,
                                               std::ostream& err, const String& name);
