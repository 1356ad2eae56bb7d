#include "evaluation/listing_format.h"

#include "common/bounded_text.h"

namespace {

// True when word begins at one of the columns first to last of line.
bool wordBeginsIn(std::string_view line, std::string_view word, int first,
                  int last) {
  // Only the columns where such a word can stand are searched.
  size_t from = static_cast<size_t>(first - 1);
  if (from > line.size()) return false;
  std::string_view window =
      line.substr(from, static_cast<size_t>(last - first) + word.size());
  return window.find(word) != std::string_view::npos;
}

}  // namespace

bool isDuplicateLine(std::string_view line) {
  return wordBeginsIn(line, "Duplicate QSO", 30, 55);
}

bool hasNotEuropeMark(std::string_view line) {
  return wordBeginsIn(line, "NOT EUROPE", 1, 60);
}
