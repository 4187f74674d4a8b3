// Helpers over standard lists.
#pragma once

#include <cstddef>
#include <list>
#include <memory>

#include "util/text_sink.hpp"

// A new array holding copies of the list's elements, in list order; null for an
// empty list.
template <typename T> std::unique_ptr<T[]> array_convert(std::list<T>& l) {
  if (l.empty()) {
    return nullptr;
  }
  auto result = std::make_unique<T[]>(l.size());
  std::size_t i = 0;
  for (const T& v : l) {
    result[i++] = v;
  }
  return result;
}

// The first element; on an empty list a value-initialised one, and a warning to the
// sink (by default on std::cerr).
template <typename T>
T car(std::list<T>& l, const plx_warning_sink& warn = plx_warning_sink_cerr()) {
  if (l.empty()) {
    warn("Warning: abnormal use of car(list<T> &)");
    return T{};
  }
  return l.front();
}

template <typename T> bool item_in(std::list<T>& l, const T& v) {
  for (const T& e : l) {
    if (e == v) {
      return true;
    }
  }
  return false;
}
