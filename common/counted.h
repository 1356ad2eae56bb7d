// A count with its noun in English, as the tools' texts print it.
#pragma once

#include <string>
#include <string_view>

/// n and the noun after it: singular for 1, plural for every other count
/// ("1 point", "0 points", "2 points").
inline std::string counted(long long n, std::string_view singular,
                           std::string_view plural) {
  return std::to_string(n) + " " + std::string(n == 1 ? singular : plural);
}
