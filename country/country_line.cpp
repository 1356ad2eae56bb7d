#include "country/country_line.h"

#include "common/bounded_text.h"
#include "common/one_of.h"

namespace {

// The zone columns and prefix separators are looked for up to this column.
constexpr int kColonColumns = 50;
// A line yields its first prefix and at most this many further ones.
constexpr int kFurtherScans = 61;

const std::string_view kEuropeZones[] = {"14", "15", "16", "20", "40"};
const std::string_view kLookAlikeZones[] = {"17", "21", "33"};
// Continents whose capital letters anywhere on a line make it non-European.
const std::string_view kNotEurope[] = {"AS", "NA"};

// The first column from `from` to `to` that holds ch, or 0.
int findColumn(std::string_view line, char ch, int from, int to) {
  for (int p = from; p <= to; ++p) {
    if (charAt(line, p) == ch) return p;
  }
  return 0;
}

// The first column after `after` that holds "," or ";", or 0.
int findSeparator(std::string_view line, int after) {
  for (int p = after + 1; p <= static_cast<int>(line.size()); ++p) {
    int ch = charAt(line, p);
    if (ch == ',' || ch == ';') return p;
  }
  return 0;
}

// The first prefix: the 6 characters before its separator, without what
// stands up to a colon among them and without leading blanks.
Prefix firstPrefix(std::string_view line, int separator) {
  int from = separator - 6 < 1 ? 1 : separator - 6;
  std::string_view w = takeText(line, from, separator - from);
  for (int j = 1; j <= 6; ++j) {
    if (charAt(w, j) == ':') w = takeText(w, j + 1, 6 - j);
  }
  while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
  return Prefix(w);
}

void extractPrefixes(PrefixList& list, std::string_view line, int thirdColon) {
  int separator = findSeparator(line, thirdColon);
  if (separator == 0) return;
  list.push_back(firstPrefix(line, separator));
  if (charAt(line, separator) == ';') return;
  // Further entries stand between two separators, ";" included; they are
  // neither trimmed nor checked, only cut to 6 characters.
  int start = separator;
  for (int scan = 1; scan <= kFurtherScans; ++scan) {
    int next = findSeparator(line, start);
    if (next == 0) return;
    list.push_back(Prefix(takeText(line, start + 1, next - 1 - start)));
    start = next;
  }
}

}  // namespace

bool isEuropeZone(std::string_view zone) { return isOneOf(zone, kEuropeZones); }

bool isLookAlikeZone(std::string_view zone) {
  return isOneOf(zone, kLookAlikeZones);
}

bool namesOtherContinent(std::string_view text) {
  for (std::string_view continent : kNotEurope) {
    if (text.find(continent) != std::string_view::npos) return true;
  }
  return false;
}

void readCountryLine(PrefixList& europe, PrefixList& lookAlike,
                     std::string_view line) {
  int first = findColumn(line, ':', 1, kColonColumns);
  if (first == 0) return;
  int second = findColumn(line, ':', first + 1, kColonColumns);
  if (second == 0) return;
  int third = findColumn(line, ':', second + 1, kColonColumns);
  if (third == 0) return;
  std::string_view zone = takeText(line, second - 2, 2);
  if (isEuropeZone(zone) && !namesOtherContinent(line)) {
    extractPrefixes(europe, line, third);
  }
  if (isLookAlikeZone(zone)) extractPrefixes(lookAlike, line, third);
}
