// Where the chart file of a run lies. A run remembers a folder and a file name; the
// folder is taken from the folder of the chart file that declares the run (so that
// a chart and the charts it runs can move together), unless it is absolute.
#pragma once

#include "model/declarations.hpp"
#include "util/strings.hpp"

// The chart file of `run`: its folder + "/" + its file name + ".plx" (an empty
// folder gives a file under the root, "/" + name + ".plx"). A relative result is
// taken from the folder of `declaring_chart_file`; a chart never saved (an empty
// name), or one named without a folder, leaves it relative to the current folder.
String run_chart_path(const String& declaring_chart_file, const plx_declaration_progs& run);
