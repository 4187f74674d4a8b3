// The C target: a loaded chart turned into a C99 module that reacts exactly as the
// engine does (same tables, same steps), and a driver that runs it on an input
// trace as "-sim" does.
//
//   c_export e = export_c(chart, "lift.plx"); // writes lift.h, lift.c, lift_main.c
//   if (!e.ok) { say(e.message); }
#pragma once

#include <vector>

#include "model/plx_tpen_fichier.hpp"
#include "sim/reactor.hpp"
#include "util/strings.hpp"

namespace pellox::codegen {

struct c_texts {
  String header; // <base>.h
  String source; // <base>.c
  String driver; // <base>_main.c
};

struct c_generation {
  bool ok = false;
  String message; // why not, in one line
  String prefix;  // the C prefix the module's identifiers start with
  c_texts texts;
};

// The prefix the module name gives, or "" with `why` set when it clashes.
String c_prefix(const String& module, String* why);

// The three files' texts for an engine loaded from a chart of module name
// `module`; `header_name` is the file name the sources include.
c_generation generate_c(const sim::reactor& engine, const String& module,
                        const String& header_name);

struct c_export {
  bool ok = false;
  String message;            // why nothing was written, in one line
  std::vector<String> files; // the files written, in order
};

// The file names beside `chart_file` (which ends in ".plx" or not).
std::vector<String> c_file_names(const String& chart_file);

// Loads `chart` as "-sim" does (runs read beside `chart_file`) and writes the three
// files beside it, each atomically; on any failure none of them is left changed.
c_export export_c(const plx_tpen_fichier& chart, const String& chart_file);

} // namespace pellox::codegen
