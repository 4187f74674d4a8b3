// The xfig (FIG 3.2) exporter: the chart container's put_xfig and the FIG
// objects of states and transitions are members declared with the model; this
// header adds the text and number forms of the FIG file. The geometry it draws
// with is the model's (model/geometry.hpp), shared with the chart view.
#pragma once

#include <ostream>

#include "util/strings.hpp"

class plx_tpen_fichier;

namespace pellox {

// Writes the whole FIG text of the chart to `out`, whatever the chart holds (an
// identifier that designates nothing is drawn as "?" or left out):
// plx_tpen_fichier::put_xfig checks the identifiers first and then streams the
// file through this.
void fig_write_chart(std::ostream& out, const plx_tpen_fichier& chart);

// A chart value in FIG units: value × 1000 truncated toward zero. A product
// beyond the range of int is clamped to it; not-a-number gives 0.
int fig_units(double chart_value);
// The same truncation for a value already in FIG units.
int fig_truncate(double fig_value);

// A text as a FIG string body (without its "\001" terminator): a backslash is
// doubled, a byte below 32 becomes a backslash and three octal digits, bytes of
// 128 and above stay as they are (FIG 3.2 files are ISO-8859-1). The byte 1
// cannot be represented, since "\001" ends a FIG string: it is left out.
String fig_text(const String& text);
// The same written into an export's text.
class text_out;
void write_fig_text(text_out& out, const String& text);

} // namespace pellox
