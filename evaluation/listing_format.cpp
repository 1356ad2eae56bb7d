#include "evaluation/listing_format.h"

#include "common/bounded_text.h"

namespace {

/// The layouts: 76 by default, 74 and 75 chosen by a "0" or "1" in their
/// marker column.
constexpr QsoLineLayout kLayout76 = {76, 29, 61};
constexpr QsoLineLayout kLayout74 = {74, 27, 59};
constexpr QsoLineLayout kLayout75 = {75, 27, 60};

bool holdsZeroOrOne(std::string_view line, int column) {
  int c = charAt(line, column);
  return c == '0' || c == '1';
}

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

QsoLineLayout chooseLayout(std::string_view line) {
  if (holdsZeroOrOne(line, 72)) return kLayout75;
  if (holdsZeroOrOne(line, 71)) return kLayout74;
  return kLayout76;
}

std::string_view timeField(std::string_view line) {
  return takeText(line, 2, 4);
}
std::string_view callField(std::string_view line) {
  return takeText(line, 7, 10);
}
std::string_view reportField(std::string_view line) {
  return takeText(line, 18, 2);
}
std::string_view qsoNumberField(std::string_view line) {
  return takeText(line, 22, 4);
}
std::string_view bandField(std::string_view line, const QsoLineLayout& layout) {
  return takeText(line, layout.bandColumn, 3);
}
std::string_view receivedField(std::string_view line,
                               const QsoLineLayout& layout) {
  return takeText(line, layout.receivedColumn, 8);
}
std::string_view multiplierField(std::string_view line,
                                 const QsoLineLayout& layout) {
  return takeText(line, layout.multiplierColumn, 5);
}

bool isQsoLine(std::string_view line) { return reportField(line) == "59"; }

bool isDuplicateLine(std::string_view line) {
  return wordBeginsIn(line, "Duplicate QSO", 30, 55);
}

bool hasNotEuropeMark(std::string_view line) {
  return wordBeginsIn(line, "NOT EUROPE", 1, 60);
}
