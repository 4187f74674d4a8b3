// Declaration commands on the signal, type, function and constant tables.
// Not built yet: the commands leave the chart as it is.
#include "view/visusynccharts.hpp"

void visusynccharts::inputs_handling() {}
void visusynccharts::outputs_handling() {}
void visusynccharts::locals_handling() {}
void visusynccharts::variables_handling() {}
void visusynccharts::sensors_handling() {}
void visusynccharts::types_handling() {}
void visusynccharts::functions_handling() {}
void visusynccharts::constants_handling() {}
