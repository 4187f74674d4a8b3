#include "util/text_sink.hpp"

#include <iostream>

plx_warning_sink plx_line_sink(std::ostream& out) {
  return [&out](const String& text) { out << text << std::endl; };
}

// The only terminal output of the library: the defaults that batch mode keeps.
plx_warning_sink plx_warning_sink_cerr() {
  return plx_line_sink(std::cerr);
}

plx_warning_sink plx_warning_sink_cout() {
  return plx_line_sink(std::cout);
}
