// Reading a chart file into a new chart view.
#pragma once

#include <memory>

#include "util/strings.hpp"
#include "view/visusynccharts.hpp"

// Reads the chart file as the reader does, writing "ouverture de " + file on the
// standard error stream instead of the progress line; the reasons of a failure
// go to the standard error stream. The view, or null on failure; the caller owns
// it.
std::unique_ptr<visusynccharts> parse_visusynccharts(const String& file);
