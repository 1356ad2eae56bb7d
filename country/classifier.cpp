#include "country/classifier.h"

#include "common/bounded_text.h"

namespace {

using CallText = BoundedText<14>;

// Cuts c at its first blank in positions 4 to 13; blanks at 1 to 3 stay, so a
// two-character call keeps one blank behind it.
void cutAtBlank(CallText& c) {
  for (int p = 4; p <= 13; ++p) {
    if (c.at(p) == ' ') {
      c = CallText(c.take(1, p - 1));
      return;
    }
  }
}

// Suffixes that say how a station works, not where; each with the blank
// that follows the call.
constexpr std::string_view kQrpSuffixes[] = {"/QRP ", "/QRPP "};

// A QRP suffix names no country: "DL1ABC/QRP " becomes "DL1ABC ".
void dropQrpSuffix(CallText& c) {
  for (std::string_view suffix : kQrpSuffixes) {
    int slash = c.length() - static_cast<int>(suffix.size()) + 1;
    if (slash >= 3 &&
        c.take(slash, static_cast<int>(suffix.size())) == suffix) {
      c = CallText(c.take(1, slash - 1));
      c.append(' ');
      return;
    }
  }
}

// Removes "/" with one character behind it (/P, /M, /5) and "/MM".
void dropPortableSuffix(CallText& c) {
  for (int i = 3; i <= 12; ++i) {
    if (c.at(i) == '/' && (c.at(i + 2) == ' ' || c.take(i, 3) == "/MM")) {
      c = CallText(c.take(1, i - 1));
      return;
    }
  }
}

// A part after a slash that is shorter than the part before it is the country
// designator (G3ABC/DL); it is padded with blanks to 6 characters.
void takeDesignator(CallText& c) {
  for (int i = 3; i <= 12; ++i) {
    if (c.at(i) != '/') continue;
    int after = c.length() - i;
    if (after < i - 1) {
      CallText designator(c.take(i + 1, after));
      for (int n = after; n < 6; ++n) designator.append(' ');
      c = designator;
    }
  }
}

}  // namespace

bool prefixHit(const PrefixList& list, std::string_view c) {
  // One pass: an entry hits when it is one of the keys c.take(1, k), k from
  // 1 to 6, and such a key is never longer than c itself. The first
  // character is compared on its own: it rules out nearly every entry.
  size_t longest = c.size() < 6 ? c.size() : 6;
  for (const Prefix& entry : list) {
    std::string_view e = entry.view();
    if (!e.empty() && e.size() <= longest && e[0] == c[0] &&
        c.substr(0, e.size()) == e) {
      return true;
    }
  }
  return false;
}

bool classifyCall(const PrefixList& europe, const PrefixList& lookAlike,
                  std::string_view call) {
  CallText c(call);
  cutAtBlank(c);
  c.append(' ');
  dropQrpSuffix(c);
  dropPortableSuffix(c);
  cutAtBlank(c);
  takeDesignator(c);
  if (prefixHit(lookAlike, c)) return false;
  return prefixHit(europe, c);
}
