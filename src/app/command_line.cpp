#include "app/command_line.hpp"

namespace pellox {

namespace {

// The pictures' options: "-svg", "-pdf", "-png" and "-scale N". Returns how many
// arguments were taken from position i (0: not one of them); false in `good`
// when "-scale" has no acceptable number.
std::size_t picture_option(const std::vector<String>& arguments, std::size_t i,
                           command_request& request, bool& good) {
  // Reset so the caller's earlier value never carries over; only a rejected "-scale" sets it
  // false.
  good = true;
  const String& a = arguments[i];
  if (a == "-svg" || a == "-pdf" || a == "-png") {
    (a == "-svg" ? request.svg : a == "-pdf" ? request.pdf : request.png) = true;
    return 1;
  }
  if (a != "-scale") {
    return 0;
  }
  constexpr int largest_scale = 1000;
  // Empty when "-scale" is the last argument; bad_option is then "-scale" alone.
  const String value = i + 1 < arguments.size() ? arguments[i + 1] : String();
  // At most four digits keeps std::stoi from overflowing. "0030" reads as 30 and is accepted;
  // "12345" is not all digits here, so scale is 0 and it is rejected as "-scale 12345".
  const bool digits =
      !value.empty() && value.size() <= 4 && value.find_first_not_of("0123456789") == String::npos;
  const int scale = digits ? std::stoi(value) : 0;
  // "2000" passes the digit test but exceeds 1000, so it is rejected as well.
  if (scale < 1 || scale > largest_scale) {
    good = false;
    request.bad_option = value.empty() ? a : a + " " + value;
    // Returns 1, not 0, even on failure, so the caller treats "-scale" as recognized and checks
    // `good` before anything else.
    return 1;
  }
  request.scale = scale;
  // 2 tells the caller to skip the number as well.
  return 2;
}

} // namespace

command_request parse_command_line(const std::vector<String>& arguments) {
  command_request request;
  if (arguments.empty()) {
    request.kind = command_kind::editor;
    return request;
  }
  if (arguments.size() == 1) {
    // "-h" and "-v" count only as the sole argument; anything else is a file name.
    // The long forms are the habit of most command-line tools.
    if (arguments[0] == "-h" || arguments[0] == "--help") {
      request.kind = command_kind::help;
    } else if (arguments[0] == "-v" || arguments[0] == "--version") {
      request.kind = command_kind::version;
    } else {
      request.kind = command_kind::editor;
      request.has_file = true;
      request.file = arguments[0];
    }
    return request;
  }

  // With two or more arguments, the first is always the file, even "-h": "pellox -h -xfig" reads
  // "-h.plx".
  request.has_file = true;
  request.file = arguments[0];
  // Needed because prove_limit alone cannot tell an explicit "-prove-limit 10000000" from the
  // default.
  bool limit_given = false;
  // Every option is checked before anything is done, so that one unknown option
  // anywhere prevents all output.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "-xfig") {
      request.xfig = true;
    } else if (arguments[i] == "-le") {
      request.le = true;
    } else if (arguments[i] == "-plx") {
      request.plx = true;
    } else if (arguments[i] == "-check") {
      request.check = true;
    } else if (arguments[i] == "-layout") {
      request.layout = true;
    } else if (arguments[i] == "-c") {
      request.c = true;
    } else if (arguments[i] == "-sim") {
      // The output trace is the whole standard output: nothing may share it.
      if (request.sim || i + 1 >= arguments.size() || arguments.size() != 3) {
        request.kind = command_kind::unknown_option;
        request.bad_option = arguments[i];
        request.bad_option_reason =
            "pellox: -sim takes the input trace (a file, or - for the standard input) and no "
            "other option: pellox <filename> -sim <trace>\n";
        return request;
      }
      request.sim = true;
      // Consuming the trace here means a trace named like an option, for example "-le", is never
      // parsed as one.
      request.sim_trace = arguments[++i];
    } else if (arguments[i] == "-prove") {
      request.prove = true;
    } else if (arguments[i] == "-never" || arguments[i] == "-prove-limit") {
      const bool never = arguments[i] == "-never";
      const String value = i + 1 < arguments.size() ? arguments[i + 1] : String();
      constexpr std::uint64_t largest_limit = 4'000'000'000;
      // Ten digits at most keeps std::stoull in range; the limit is then checked against
      // 1..4000000000, so "0" and "4000000001" are both refused.
      const bool digits = !value.empty() && value.size() <= 10 &&
                          value.find_first_not_of("0123456789") == String::npos;
      const std::uint64_t limit = digits ? std::stoull(value) : 0;
      // -never accepts whatever argument follows as its condition; only -prove-limit has its value
      // range checked.
      if (i + 1 >= arguments.size() || (!never && (limit < 1 || limit > largest_limit))) {
        request.kind = command_kind::unknown_option;
        request.bad_option = value.empty() ? arguments[i] : arguments[i] + " " + value;
        request.bad_option_reason =
            never ? String("pellox: -never takes a condition: pellox <filename> -prove -never "
                           "\"COND\"\n")
                  : String("pellox: -prove-limit takes a whole number of configurations from 1 "
                           "to 4000000000: pellox <filename> -prove -prove-limit N\n");
        return request;
      }
      if (never) {
        request.nevers.push_back(value);
      } else {
        request.prove_limit = limit;
        limit_given = true;
      }
      // Skips the value just consumed.
      ++i;
    } else if (bool good = true; std::size_t taken = picture_option(arguments, i, request, good)) {
      if (!good) {
        request.kind = command_kind::unknown_option;
        return request;
      }
      // One less than taken, because the loop's ++i moves past the last argument used.
      i += taken - 1;
    } else {
      request.kind = command_kind::unknown_option;
      request.bad_option = arguments[i];
      return request;
    }
  }
  const bool proof_options = !request.nevers.empty() || limit_given;
  const bool other_work = request.xfig || request.le || request.plx || request.check ||
                          request.svg || request.pdf || request.png || request.scale != 30;
  if ((request.prove && other_work) || (!request.prove && proof_options)) {
    // The report is the whole standard output, and -never only means something to a proof.
    request.kind = command_kind::unknown_option;
    // Names -prove when it was mixed with other work; otherwise names the proof option that
    // appeared without -prove.
    request.bad_option = request.prove            ? "-prove"
                         : request.nevers.empty() ? "-prove-limit"
                                                  : "-never";
    request.bad_option_reason =
        "pellox: -prove takes -never \"COND\" and -prove-limit N and no other option: pellox "
        "<filename> -prove [-never \"COND\"]... [-prove-limit N]\n";
    return request;
  }
  request.kind = command_kind::batch;
  // The typed extension is dropped: "model.txt" and "model" both read "model.plx".
  request.base_name = supress_filename_extension(request.file);
  request.chart_name = request.base_name + ".plx";
  request.fig_name = request.base_name + ".fig";
  request.le_name = request.base_name + ".le";
  request.svg_name = request.base_name + ".svg";
  request.pdf_name = request.base_name + ".pdf";
  request.png_name = request.base_name + ".png";
  request.layout_name = request.base_name + ".layout.plx";
  return request;
}

String help_text() {
  return "\n"
         "        PELLOX: SyncCharts editor\n"
         "\n"
         "   syntax:\n"
         "\n"
         "         pellox <filename> [-xfig] [-le] [-plx] [-check] [-c]\n"
         "                           [-svg] [-pdf] [-png] [-scale N] [-layout]\n"
         "\n"
         "         or pellox <filename> -sim <trace>\n"
         "\n"
         "         or pellox <filename> -prove [-never \"COND\"]... [-prove-limit N]\n"
         "\n"
         "         or pellox -v\n"
         "\n"
         "         or pellox -h\n"
         "\n"
         "   options:\n"
         "\n"
         "      -h : this help\n"
         "\n"
         "      -v : version of editor\n"
         "\n"
         "      -xfig : generate a xfig file\n"
         "      -le : generate a le file\n"
         "      -plx : rewrite the chart file in the current syntax\n"
         "      -check : run the model checks\n"
         "      -c : generate the chart as a C module (<filename>.h, .c) and its\n"
         "           trace driver (<filename>_main.c)\n"
         "      -sim <trace> : run the chart on the input trace (- reads the standard\n"
         "                     input) and write the output trace\n"
         "      -prove : explore every configuration the chart can reach, report\n"
         "               unreachable states, dead transitions, failures and\n"
         "               violations, with a shortest trace <filename>.proveN.esi each\n"
         "      -never \"COND\" : a condition that must be false in every instant\n"
         "      -prove-limit N : stop after N configurations, default 10000000\n"
         "      -svg, -pdf, -png : draw the chart as the editor does, into\n"
         "                         <filename>.svg, .pdf, .png\n"
         "      -scale N : pixels (points) per chart unit of the pictures, default 30\n"
         "      -layout : arrange the chart (Graphviz) into <filename>.layout.plx;\n"
         "                the xfig drawing and the pictures then show the new layout\n"
         "\n";
}

String version_text() {
  return String("  PELLOX: SyncCharts editor version ") + version + "\n\n";
}

String unknown_option_text(const String& option) {
  return "`" + option + "' option inconnue: tapez pellox -h pour en connaitre la liste\n\n";
}

// Nothing is read: the message only names the chart file that would have been used.
int batch_not_built(const command_request& request, std::ostream& /*out*/, std::ostream& err) {
  err << "pellox: batch export is not built yet; \"" << request.chart_name
      << "\" was not read and nothing was written" << std::endl;
  return 2;
}

int editor_not_built(const command_request& /*request*/, std::ostream& /*out*/, std::ostream& err) {
  err << "pellox: the editor is not built yet; use \"pellox <filename> [-xfig] [-le]\" or "
         "\"pellox -h\""
      << std::endl;
  return 2;
}

int pellox_main(int argc, char** argv, std::ostream& out, std::ostream& err,
                const command_runner& batch_runner, const command_runner& editor_runner) {
  std::vector<String> arguments;
  for (int i = 1; i < argc; ++i) {
    // A null argv entry becomes an empty string, so parsing never reads through a null pointer.
    arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  }
  command_request request = parse_command_line(arguments);
  // Stored after parsing, since parse_command_line sees only the strings; the pointers stay valid
  // only while this call runs.
  request.argc = argc;
  request.argv = argv;

  switch (request.kind) {
  case command_kind::help:
    out << help_text() << std::flush;
    return 0;
  case command_kind::version:
    out << version_text() << std::flush;
    return 0;
  case command_kind::unknown_option:
    // A bad "-scale" or a plain unknown option leaves the reason empty, so the generic text quotes
    // bad_option, for example "-scale 0".
    err << (request.bad_option_reason.empty() ? unknown_option_text(request.bad_option)
                                              : request.bad_option_reason)
        << std::flush;
    return 1;
  case command_kind::batch:
    return batch_runner ? batch_runner(request, out, err) : batch_not_built(request, out, err);
  case command_kind::editor:
    return editor_runner ? editor_runner(request, out, err) : editor_not_built(request, out, err);
  }
  // Reached only if kind holds a value outside the listed enumerators.
  return 0;
}

} // namespace pellox
