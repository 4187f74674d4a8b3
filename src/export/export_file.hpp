// What the LE and FIG file exports share: a chart whose identifiers do not all
// designate an element is refused before any file is touched, and the text
// streams into the file through the atomic writer.
#pragma once

#include <functional>
#include <ostream>

#include "model/plx_tpen_fichier.hpp"
#include "util/strings.hpp"

namespace pellox {

// Writes `file` with the text `write` produces for `chart`. On failure (a bad
// identifier, or a file that cannot be written) `why` (when not null) receives
// one line naming the file, and the result is false.
bool export_chart_file(const plx_tpen_fichier& chart, const String& file,
                       const std::function<void(std::ostream&)>& write, String* why);

} // namespace pellox
