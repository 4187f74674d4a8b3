// Reading back what the exporters wrote: files, warnings, fig2dev's rendering.
// The charts themselves are built with test_chart.hpp.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/plx_tpen_fichier.hpp"
#include "test_files.hpp"

namespace export_test {

using test_files::read_file;

// Collects the warnings an exporter sends.
struct warning_log {
  std::vector<String> texts;
  plx_warning_sink sink() {
    return [this](const String& text) { texts.push_back(text); };
  }
};

// The texts of the <text> elements of an SVG file, XML entities decoded.
inline std::vector<String> svg_texts(const String& svg) {
  std::vector<String> texts;
  std::size_t at = 0;
  while ((at = svg.find("<text", at)) != String::npos) {
    const std::size_t open_end = svg.find('>', at);
    const std::size_t close = svg.find("</text>", open_end);
    if (open_end == String::npos || close == String::npos) {
      ADD_FAILURE() << "unterminated <text> in the SVG";
      break;
    }
    const String raw = svg.substr(open_end + 1, close - open_end - 1);
    String text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        text += raw[i];
        continue;
      }
      const std::size_t semi = raw.find(';', i);
      const String entity = raw.substr(i + 1, semi - i - 1);
      if (entity == "lt") {
        text += '<';
      } else if (entity == "gt") {
        text += '>';
      } else if (entity == "amp") {
        text += '&';
      } else if (entity == "quot") {
        text += '"';
      } else if (entity == "apos") {
        text += '\'';
      } else if (!entity.empty() && entity[0] == '#') {
        const bool hex = entity.size() > 1 && entity[1] == 'x';
        const long code = std::strtol(entity.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
        text += static_cast<char>(code); // fig2dev writes Latin-1 bytes; codes stay below 256
      } else {
        ADD_FAILURE() << "unknown entity &" << entity << ";";
      }
      i = semi;
    }
    texts.push_back(text);
    at = close;
  }
  return texts;
}

// Converts a FIG file with fig2dev; the conversion must succeed. Returns the
// texts of the SVG.
inline std::vector<String> fig2dev_texts(const std::string& fig_path) {
  const std::string svg_path = fig_path + ".svg";
  const std::string log_path = fig_path + ".fig2dev.log";
  const std::string command =
      "fig2dev -L svg '" + fig_path + "' '" + svg_path + "' > '" + log_path + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << "fig2dev failed on " << fig_path << ":\n" << read_file(log_path);
  return svg_texts(read_file(svg_path));
}

} // namespace export_test
