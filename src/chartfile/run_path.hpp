// Where the chart file of a run lies. A run remembers a folder and a file name; the
// folder is taken from the folder of the chart file that declares the run (so that
// a chart and the charts it runs can move together), unless it is absolute.
#pragma once

#include <optional>

#include "model/declarations.hpp"
#include "util/strings.hpp"

// The chart file of `run`: its folder + "/" + its file name + ".plx" (an empty
// folder gives a file under the root, "/" + name + ".plx"). A relative result is
// taken from the folder of `declaring_chart_file`; a chart never saved (an empty
// name), or one named without a folder, leaves it relative to the current folder.
String run_chart_path(const String& declaring_chart_file, const plx_declaration_progs& run);

// The folder `run` must hold for the chart that declares it to find the same
// chart file once that chart moves from `old_chart_file` to `new_chart_file`:
// the folder it holds when it names that file from there too (an absolute one,
// or a move within the folder), otherwise the relative path from the new folder
// to the run's. None when no folder a chart file can store says it.
std::optional<String> moved_run_folder(const String& old_chart_file, const String& new_chart_file,
                                       const plx_declaration_progs& run);
