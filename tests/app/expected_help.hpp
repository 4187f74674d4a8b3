// The help text "-h" prints, byte for byte, for the tests of the front and of
// the built program.
#pragma once

#include <string>

namespace app_test {

// An inline variable gives one definition across every translation unit that includes this header,
// so all tests compare against the same bytes. The text starts and ends with a blank line. Its
// stated defaults, 10000000 for -prove-limit and 30 for -scale, are the values the parser tests
// expect, so a change on one side needs the same change on the other.
inline const std::string expected_help =
    "\n"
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

} // namespace app_test
