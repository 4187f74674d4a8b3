// Where exporters send the warnings they meet while writing (for example a
// transition whose target state does not exist). The editor shows them in a
// message window; batch mode and tests pass their own sink.
#pragma once

#include <functional>

#include "util/strings.hpp"

// Receives one warning text at a time.
using plx_warning_sink = std::function<void(const String&)>;

// A sink that prints each text as one line on std::cerr.
plx_warning_sink plx_warning_sink_cerr();
