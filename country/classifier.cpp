#include "country/classifier.h"

#include <algorithm>
#include <cstring>

#include "common/bounded_text.h"

namespace {

// The work text c of the rules: at most 14 characters, positions counted
// from 1; a position beyond the end holds no character, so it is neither a
// blank nor "/".
struct CallText {
  char s[14];  // the characters
  int n = 0;   // how many

  explicit CallText(std::string_view call) {
    n = call.size() < sizeof s ? static_cast<int>(call.size()) : 14;
    for (int i = 0; i < n; ++i) s[i] = call[static_cast<std::size_t>(i)];
  }
  /// True when position pos holds ch.
  bool is(int pos, char ch) const {
    return pos >= 1 && pos <= n && s[pos - 1] == ch;
  }
  /// Appends ch; it is lost when the text is full.
  void append(char ch) {
    if (n < 14) s[n++] = ch;
  }
  std::string_view view() const { return {s, static_cast<std::size_t>(n)}; }
  /// The first position from first to last that holds ch, or 0. The texts
  /// are short: a plain loop beats a call of memchr.
  int find(char ch, int first, int last) const {
    if (last > n) last = n;
    for (int pos = first; pos <= last; ++pos) {
      if (s[pos - 1] == ch) return pos;
    }
    return 0;
  }
};

// Cuts c at its first blank in positions 4 to 13; blanks at 1 to 3 stay, so a
// two-character call keeps one blank behind it.
void cutAtBlank(CallText& c) {
  int p = c.find(' ', 4, 13);
  if (p != 0) c.n = p - 1;
}

// Suffixes that say how a station works, not where; each with the blank
// that follows the call.
constexpr std::string_view kQrpSuffixes[] = {"/QRP ", "/QRPP "};

// A QRP suffix names no country: "DL1ABC/QRP " becomes "DL1ABC ".
void dropQrpSuffix(CallText& c) {
  for (std::string_view suffix : kQrpSuffixes) {
    int slash = c.n - static_cast<int>(suffix.size()) + 1;
    if (slash >= 3 && c.is(slash, '/') &&
        c.view().substr(static_cast<std::size_t>(slash - 1)) == suffix) {
      c.n = slash - 1;
      c.append(' ');
      return;
    }
  }
}

// Removes "/" with one character behind it (/P, /M, /5) and "/MM".
void dropPortableSuffix(CallText& c) {
  for (int i = c.find('/', 3, 12); i != 0; i = c.find('/', i + 1, 12)) {
    if (c.is(i + 2, ' ') || (c.is(i + 1, 'M') && c.is(i + 2, 'M'))) {
      c.n = i - 1;
      return;
    }
  }
}

// A part after a slash that is shorter than the part before it is the country
// designator (G3ABC/DL); it is padded with blanks to 6 characters.
void takeDesignator(CallText& c) {
  for (int i = c.find('/', 3, 12); i != 0; i = c.find('/', i + 1, 12)) {
    int after = c.n - i;
    if (after < i - 1) {
      std::memmove(c.s, c.s + i, static_cast<std::size_t>(after));
      c.n = after;
      while (c.n < 6) c.s[c.n++] = ' ';
    }
  }
}

// A text of 1 to 6 characters as one number: its bytes from the lowest up,
// and its length above them, so that no two texts share a number and none
// is 0.
uint64_t packedKey(std::string_view text) {
  uint64_t key = uint64_t{text.size()} << 48;
  for (std::size_t i = 0; i < text.size(); ++i) {
    key |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  }
  return key;
}

// The first two characters of text (at least two long) as one number, the
// first in the low byte.
std::size_t twoCharacters(std::string_view text) {
  return static_cast<std::size_t>(static_cast<unsigned char>(text[0])) |
         static_cast<std::size_t>(static_cast<unsigned char>(text[1])) << 8;
}

// The slot of key in the table: where it stands, or the empty slot where it
// would go. The table is never more than half full.
std::size_t findSlot(const PrefixIndex& index, uint64_t key) {
  std::size_t mask = index.keys.size() - 1;
  std::size_t slot =
      static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 40) & mask;
  while (index.keys[slot] != 0 && index.keys[slot] != key) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

}  // namespace

PrefixIndex indexPrefixes(const PrefixList& europe,
                          const PrefixList& lookAlike) {
  PrefixIndex index;
  std::size_t size = 16;
  while (size < 2 * (europe.size() + lookAlike.size())) size *= 2;
  index.keys.assign(size, 0);
  index.lists.assign(size, 0);
  index.two.assign(1 << 16, 0);
  for (uint8_t list : {kEuropeList, kLookAlikeList}) {
    for (const Prefix& entry : list == kEuropeList ? europe : lookAlike) {
      std::string_view text = entry.view();
      if (text.empty()) continue;
      index.longest = std::max(index.longest, text.size());
      if (text.size() == 1) {
        index.one[static_cast<unsigned char>(text[0])] |= list;
      } else if (text.size() == 2) {
        index.two[twoCharacters(text)] |= list;
      } else {
        uint64_t key = packedKey(text);
        std::size_t slot = findSlot(index, key);
        index.keys[slot] = key;
        index.lists[slot] |= list;
      }
    }
  }
  return index;
}

uint8_t prefixHits(const PrefixIndex& index, std::string_view c) {
  if (c.empty()) return 0;
  uint8_t hits = index.one[static_cast<unsigned char>(c[0])];
  std::size_t longest = std::min(c.size(), index.longest);
  if (longest < 2) return hits;
  hits |= index.two[twoCharacters(c)];
  // The longer keys c.take(1, k) are packed one character more at a time.
  uint64_t characters = twoCharacters(c);
  for (std::size_t k = 3; k <= longest; ++k) {
    characters |= uint64_t{static_cast<unsigned char>(c[k - 1])}
                  << (8 * (k - 1));
    uint64_t key = characters | (uint64_t{k} << 48);
    std::size_t slot = findSlot(index, key);
    if (index.keys[slot] == key) hits |= index.lists[slot];
  }
  return hits;
}

bool prefixHit(const PrefixList& list, std::string_view c) {
  return (prefixHits(indexPrefixes(list, {}), c) & kEuropeList) != 0;
}

namespace {

// The hits of a call without a "/" before its cut: of the steps of
// classifyCall only the cuts at a blank change it, which a single scan
// does. That is nearly every call, so it skips the suffix steps. False when
// the call holds such a "/", and the full steps must run.
bool hitsWithoutSlash(const PrefixIndex& index, std::string_view call,
                      uint8_t& hits) {
  const std::size_t n = std::min<std::size_t>(call.size(), 14);
  for (std::size_t i = 0; i < n; ++i) {
    if (call[i] == '/') return false;
    // The first cut: at the first blank of positions 4 to 13.
    if (call[i] == ' ' && i >= 3 && i <= 12) {
      hits = prefixHits(index, call.substr(0, i));
      return true;
    }
  }
  // No cut: the blank appended behind the call is cut again at positions
  // 4 to 13 and lost beyond 14; it stays behind a call of 1, 2 or 13
  // characters.
  if (n <= 2 || n == 13) {
    char text[14];
    std::memcpy(text, call.data(), n);
    text[n] = ' ';
    hits = prefixHits(index, std::string_view(text, n + 1));
  } else {
    hits = prefixHits(index, call.substr(0, n));
  }
  return true;
}

}  // namespace

bool classifyCall(const PrefixIndex& index, std::string_view call) {
  uint8_t quick = 0;
  if (hitsWithoutSlash(index, call, quick)) {
    return (quick & kLookAlikeList) == 0 && (quick & kEuropeList) != 0;
  }
  CallText c(call);
  cutAtBlank(c);
  c.append(' ');
  dropQrpSuffix(c);
  dropPortableSuffix(c);
  cutAtBlank(c);
  takeDesignator(c);
  uint8_t hits = prefixHits(index, c.view());
  if (hits & kLookAlikeList) return false;
  return (hits & kEuropeList) != 0;
}

bool classifyCall(const PrefixList& europe, const PrefixList& lookAlike,
                  std::string_view call) {
  return classifyCall(indexPrefixes(europe, lookAlike), call);
}
