// A read of a chart file for a person at the screen: the chart, or one message in
// the reader's own words saying why there is none. The editor's Load and the run
// dialog read through it, so both tell the same story about the same bad file.
#pragma once

#include <memory>

#include "chartfile/read_result.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "util/strings.hpp"

struct plx_user_read {
  std::unique_ptr<plx_tpen_fichier> chart; // null when the file could not be read
  String message;                          // why, when it could not
  plx_read_failure failure = plx_read_failure::none;
};

// Reads `file`; nothing goes to the terminal. A folder, a missing file, a syntax
// error (with its line), an identifier that designates nothing: each gives a
// message and no chart.
plx_user_read plx_read_for_user(const String& file);
