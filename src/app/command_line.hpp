// The command-line front: decides from the arguments between help, version, batch
// export and the editor. `main` only hands its arguments and streams to
// pellox_main; batch mode and the editor are reached through replaceable runners
// so that the front works (and is tested) before and after they are built.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "util/strings.hpp"

namespace pellox {

// The version of the system, shown by "-v" and handed to the editor: the
// project's version, set once in the top CMakeLists.txt.
inline constexpr char version[] = PELLOX_VERSION;

enum class command_kind {
  editor,         // no argument, or one that is none of the four below
  help,           // exactly "-h" or "--help"
  version,        // exactly "-v" or "--version"
  batch,          // two or more arguments, every option known
  unknown_option, // two or more arguments, one option is not a known batch option
};

struct command_request {
  command_kind kind = command_kind::editor;

  // Editor: the chart file to open, exactly as typed (no extension added);
  // has_file is false when the editor starts with an empty chart.
  // Batch mode: the first argument, whatever it looks like.
  bool has_file = false;
  String file;

  // Batch mode: the exports asked for (repeating an option changes nothing) and
  // the names derived from the file's base name (its extension removed).
  bool xfig = false;
  bool le = false;
  bool plx = false;   // rewrite the chart file in the current syntax
  bool check = false; // run the model checks
  // Arrange the chart (Graphviz) and write the result next to it, never over it;
  // the drawing and the pictures asked for with it show the new arrangement.
  bool layout = false;
  // "-c": the chart as a C module and its trace driver (<base>.h, <base>.c,
  // <base>_main.c).
  bool c = false;
  // "-sim TRACE": run the chart on the input trace TRACE ("-": the standard input)
  // and write the output trace on the standard output. Nothing else is done then.
  bool sim = false;
  String sim_trace;
  // "-prove [-never COND]... [-prove-limit N]": every configuration of the chart
  // explored, the report on the standard output. Nothing else is done then.
  bool prove = false;
  std::vector<String> nevers;
  std::uint64_t prove_limit = 10'000'000;
  // Pictures of the chart, at `scale` pixels (points) per chart unit.
  bool svg = false;
  bool pdf = false;
  bool png = false;
  int scale = 30;
  String base_name;
  String chart_name;  // base + ".plx", the chart read
  String fig_name;    // base + ".fig"
  String le_name;     // base + ".le"
  String svg_name;    // base + ".svg"
  String pdf_name;    // base + ".pdf"
  String png_name;    // base + ".png"
  String layout_name; // base + ".layout.plx"

  // unknown_option: the first argument after the file that is not an option
  // (for "-scale" without a whole number from 1 to 1000 after it, "-scale" and
  // what followed).
  String bad_option;
  // unknown_option: why the option cannot be used, when it is known ("" otherwise).
  String bad_option_reason;

  // The program's own arguments, for the editor's toolkit; valid while
  // pellox_main runs.
  int argc = 0;
  char** argv = nullptr;
};

// Reads the arguments that follow the program name.
command_request parse_command_line(const std::vector<String>& arguments);

// The exact texts of the front.
String help_text();
String version_text();
String unknown_option_text(const String& option);

// A runner carries out batch mode or the editor for a parsed request and returns
// the program's exit status.
using command_runner =
    std::function<int(const command_request& request, std::ostream& out, std::ostream& err)>;

// Stand-ins until the reader and exporters, and the editor, are wired in: one line
// on `err` and status 2.
int batch_not_built(const command_request& request, std::ostream& out, std::ostream& err);
int editor_not_built(const command_request& request, std::ostream& out, std::ostream& err);

// The whole front. Help and version go to `out`; an unknown batch option is
// reported on `err` with status 1 before anything is read or written.
int pellox_main(int argc, char** argv, std::ostream& out, std::ostream& err,
                const command_runner& batch_runner = batch_not_built,
                const command_runner& editor_runner = editor_not_built);

} // namespace pellox
