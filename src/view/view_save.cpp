// The save command of the chart view.
#include "chartfile/plx_name.hpp"
#include "view/visusynccharts.hpp"

bool visusynccharts::sauve(const String& file_name, const String& module_name, String* why) {
  const String file = with_plx_suffix(file_name);
  const String module = without_plx_suffix(module_name);
  // The module name changes only with a file that holds it: a failed write
  // leaves the chart, and its change stamp, as they were.
  if (!put_plx(file, module, why)) {
    return false;
  }
  if (module != mon_nom_module()) {
    def_nom_module(module);
  }
  return true;
}
