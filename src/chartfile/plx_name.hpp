// The ".plx" ending of chart file names: the one rule for adding it and taking it off.
#pragma once

#include "util/strings.hpp"

inline constexpr const char* plx_suffix = ".plx";

// True when `name` ends with ".plx"; a ".plx" elsewhere in it (a folder "x.plx.d/")
// does not count.
bool has_plx_suffix(const String& name);
// `name` with ".plx" appended, unless it ends so already.
String with_plx_suffix(const String& name);
// `name` without its final ".plx", when it has one.
String without_plx_suffix(const String& name);
