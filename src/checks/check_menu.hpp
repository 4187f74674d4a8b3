// The Check menu's table: which checks a model offers, under which names, and how
// a report is cut into the lines of the long-message window. Batch mode's
// "-check" runs the same table.
#pragma once

#include <vector>

#include "model/plx_tpen_fichier.hpp"
#include "util/strings.hpp"

namespace pellox {

// One entry of the Check menu.
struct chart_check {
  const char* name;
  int (plx_tpen_fichier::*run)(String& report) const;
};

// The entries the Check menu offers for a model, in menu order.
std::vector<chart_check> checks_for_model(int model);

// The lines the long-message window shows for a report: cut at every line feed,
// a final line feed adding no empty last line, an empty report giving one empty line.
std::vector<String> report_lines(const String& report);

// The report as the editor shows it: each "PARSING ERROR about transition :" line
// of the Determinism check also names its transition, source and target
// ("PARSING ERROR about transition Idle → Closing :" + condition), so that a
// user can find it on the sheet. Batch mode prints the report as it is.
String name_parsing_errors(const plx_tpen_fichier& chart, const String& report);

// Why the checks cannot read `condition` as a trigger condition of `chart` (over
// its inputs, locals and pres), "" when they can. A priority written in the text
// ("<2> call") is read as no condition the chart can ever take.
String unreadable_condition(const plx_tpen_fichier& chart, const String& condition);

// The conditions of `chart` written with a priority prefix ("<2> call"), which the
// checks read but which never fire, one line each as the editor's report names
// them; "" when there is none.
String prefixed_conditions_report(const plx_tpen_fichier& chart);

} // namespace pellox
