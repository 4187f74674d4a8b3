// The one place where the editor reads a chart file: the chart, or the reader's
// own words on why it could not be read.
#pragma once

#include <memory>

#include "model/plx_tpen_fichier.hpp"
#include "util/strings.hpp"

namespace pellox {

struct editor_read {
  std::unique_ptr<plx_tpen_fichier> chart; // null when the file could not be read
  String message;                          // why, when it could not
};

editor_read read_chart_for_editor(const String& file);

} // namespace pellox
