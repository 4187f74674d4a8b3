// Declaration commands on the pre and run tables.
// Not built yet: the commands leave the chart as it is.
#include "view/visusynccharts.hpp"

void visusynccharts::pres_handling() {}
void visusynccharts::progs_handling() {}
