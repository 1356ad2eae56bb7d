#include "evaluation/listing_format.h"

#include <algorithm>
#include <bit>

#include "common/bounded_text.h"
#include "common/byte_scan.h"

namespace {

// True when word (two characters or more) begins at one of the columns
// First to Last of line. The columns are fixed, so that the steps over them
// are laid out when compiled.
template <int First, int Last>
bool wordBeginsIn(std::string_view line, std::string_view word) {
  // Only the columns where such a word can stand are searched.
  constexpr size_t from = static_cast<size_t>(First - 1);
  constexpr size_t starts = static_cast<size_t>(Last - First + 1);
  static_assert(starts <= 64);
  if (line.size() < from + word.size()) return false;
  // Every line is read for these marks, and they are rare: the columns
  // where both of the word's first two characters stand are found at
  // once, and the word is compared only there.
  size_t n = std::min(starts, line.size() - from - word.size() + 1);
  for (uint64_t at = maskOfByte(line, from, n, word[0]) &
                     maskOfByte(line, from + 1, n, word[1]);
       at != 0; at &= at - 1) {
    size_t k = from + static_cast<size_t>(std::countr_zero(at));
    if (line.substr(k, word.size()) == word) return true;
  }
  return false;
}

}  // namespace

bool isDuplicateLine(std::string_view line) {
  return wordBeginsIn<30, 55>(line, "Duplicate QSO");
}

bool hasNotEuropeMark(std::string_view line) {
  return wordBeginsIn<1, 60>(line, "NOT EUROPE");
}
