// Where library code sends the texts it has for a person: warnings, progress lines,
// reasons of failures. Library code never writes to the terminal itself; its
// caller gives a sink, and the defaults below keep the texts batch mode has always
// shown on the terminal. The editor gives sinks that fill its message windows.
#pragma once

#include <functional>
#include <ostream>

#include "util/strings.hpp"

// Receives one text at a time, without a line end.
using plx_warning_sink = std::function<void(const String&)>;

// A sink that writes each text and a line end on the stream, flushing it.
plx_warning_sink plx_line_sink(std::ostream& out);
// The same on std::cerr and on std::cout.
plx_warning_sink plx_warning_sink_cerr();
plx_warning_sink plx_warning_sink_cout();
