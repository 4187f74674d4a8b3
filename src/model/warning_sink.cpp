/*
 * Default sink: writes each warning to standard error, one line each.
 */
#include "model/warning_sink.hpp"

#include <iostream>

plx_warning_sink plx_warning_sink_cerr() {
  return [](const String& text) { std::cerr << text << std::endl; };
}
