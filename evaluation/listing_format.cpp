#include "evaluation/listing_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/bounded_text.h"

namespace {

// True when word (two characters or more) begins at one of the columns
// First to Last of line. The columns are fixed, so that the steps over them
// are laid out when compiled.
template <int First, int Last>
bool wordBeginsIn(std::string_view line, std::string_view word) {
  // Only the columns where such a word can stand are searched.
  constexpr size_t from = static_cast<size_t>(First - 1);
  if (from > line.size()) return false;
  constexpr size_t starts = static_cast<size_t>(Last - First + 1);
#if defined(__SSE2__)
  // Every line is read for these marks, and they are rare: where the line
  // holds all the columns, 16 of them at a time are tested for the word's
  // first two characters, and the word is compared only where both stand.
  constexpr size_t blocks = (starts + 15) / 16;
  if (line.size() >=
      from + std::max(16 * blocks + 1, starts - 1 + word.size())) {
    const char* base = line.data() + from;
    const __m128i firstChar = _mm_set1_epi8(word[0]);
    const __m128i secondChar = _mm_set1_epi8(word[1]);
    for (size_t block = 0; block < blocks; ++block) {
      const char* p = base + 16 * block;
      __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
          _mm_cmpeq_epi8(here, firstChar), _mm_cmpeq_epi8(next, secondChar))));
      size_t left = starts - 16 * block;
      if (left < 16) mask &= (1u << left) - 1;
      for (; mask != 0; mask &= mask - 1) {
        int k = std::countr_zero(mask);
        if (std::memcmp(p + k, word.data(), word.size()) == 0) return true;
      }
    }
    return false;
  }
#endif
  std::string_view window = line.substr(from, starts - 1 + word.size());
  return window.find(word) != std::string_view::npos;
}

}  // namespace

bool isDuplicateLine(std::string_view line) {
  return wordBeginsIn<30, 55>(line, "Duplicate QSO");
}

bool hasNotEuropeMark(std::string_view line) {
  return wordBeginsIn<1, 60>(line, "NOT EUROPE");
}
