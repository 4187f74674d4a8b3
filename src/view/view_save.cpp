// The save command of the chart view.
#include "view/visusynccharts.hpp"

namespace {

bool ends_with_plx(const String& name) {
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".plx") == 0;
}

} // namespace

bool visusynccharts::sauve(const String& file_name, const String& module_name, String* why) {
  const String file = ends_with_plx(file_name) ? file_name : file_name + ".plx";
  const String module =
      ends_with_plx(module_name) ? module_name.substr(0, module_name.size() - 4) : module_name;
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
