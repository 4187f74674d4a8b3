// Helpers over standard lists.
#pragma once

#include <cstddef>
#include <iostream>
#include <list>
#include <memory>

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

template <typename T> T car(std::list<T>& l) {
  if (l.empty()) {
    std::cerr << "Warning: abnormal use of car(list<T> &)" << std::endl;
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
