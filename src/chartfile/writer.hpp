// The chart file writer. The members that write one item are declared with the
// records (plx_declaration_*::put_plx, plx_tpen_etat::put_plx,
// plx_tpen_transition::put_plx) and the file writer with the chart
// (plx_tpen_fichier::put_plx); they are all defined in writer.cpp.
#pragma once

#include <ostream>

#include "model/plx_tpen_fichier.hpp"
#include "util/strings.hpp"

// The model's keyword in the header ("basic_model:" ... "synccharts_model:"); empty
// for a chart without a model (or any other number).
String plx_model_keyword(int model);

// Writes the whole chart file text to `out`, with `module` as the module name of
// the header, whatever the chart holds: plx_tpen_fichier::put_plx checks first
// (model, storable texts, identifiers) and then writes the file through this.
void plx_write_chart(std::ostream& out, const plx_tpen_fichier& chart, const String& module);
