/*
 * Adds and removes a name's final ".plx"; both decide through has_plx_suffix, so each leaves every
 * other name unchanged.
 */
#include "chartfile/plx_name.hpp"

#include <cstring>

bool has_plx_suffix(const String& name) {
  const std::size_t length = std::strlen(plx_suffix);
  // The size test comes first: for "a", 1 - 4 would wrap around.
  return name.size() >= length && name.compare(name.size() - length, length, plx_suffix) == 0;
}

String with_plx_suffix(const String& name) {
  return has_plx_suffix(name) ? name : name + plx_suffix;
}

String without_plx_suffix(const String& name) {
  return has_plx_suffix(name) ? name.substr(0, name.size() - std::strlen(plx_suffix)) : name;
}
