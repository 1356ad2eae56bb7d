// Membership in a fixed table of words, for the lists of marks, zones and
// tags that the readers and writers keep as data.
#pragma once

#include <cstddef>
#include <string_view>

/// True when s is one of the words of table.
template <size_t N>
bool isOneOf(std::string_view s, const std::string_view (&table)[N]) {
  for (std::string_view word : table) {
    if (s == word) return true;
  }
  return false;
}
