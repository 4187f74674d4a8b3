// The help text "-h" prints, byte for byte, for the tests of the front and of
// the built program.
#pragma once

#include <string>

namespace app_test {

inline const std::string expected_help =
    "\n"
    "        PELLOX: SyncCharts editor\n"
    "\n"
    "   syntax:\n"
    "\n"
    "         pellox <filename> [-xfig] [-le] [-plx] [-check] [-c]\n"
    "                           [-svg] [-pdf] [-png] [-scale N]\n"
    "\n"
    "         or pellox <filename> -sim <trace>\n"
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
    "      -svg, -pdf, -png : draw the chart as the editor does, into\n"
    "                         <filename>.svg, .pdf, .png\n"
    "      -scale N : pixels (points) per chart unit of the pictures, default 30\n"
    "\n";

} // namespace app_test
