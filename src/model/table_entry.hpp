// An element of one of the chart's tables by its identifier, for code that must
// not trust an identifier: -1 and identifiers past the end designate nothing.
#pragma once

#include <cstddef>
#include <vector>

namespace pellox {

// The element `id` designates, or null when it designates none.
template <typename T> const T* table_entry(const std::vector<T>& table, int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= table.size()) {
    return nullptr;
  }
  return &table[static_cast<std::size_t>(id)];
}

} // namespace pellox
