// The country of a worked call by today's Field Day rules, from cty.dat: an
// exact entry for the whole call, else one for the call without its
// trailing operating marks, else the longest prefix alias that begins the
// part of the call that names its country. The WAE-only entities of
// cty.dat are entities of their own; an alias that the file lists under a
// WAE-only entity and again under a DXCC entity (as it does for the calls
// of Shetland, which it repeats under Scotland) leads to the WAE-only one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "country/cty_dat.h"
#include "platform/platform.h"

/// One alias of the table, repeats of it folded into one.
struct CountryAlias {
  uint32_t textAt = 0;  ///< its text in CountryTable::text
  uint32_t textSize = 0;
  /// Where it leads: an index into CtyDatScan::entities (the text of a
  /// table stays below 4 GiB, and an entity takes more than 4 bytes of it).
  uint32_t entity : 30 = 0;
  uint32_t european : 1 = 0;  ///< its continent (override applied) is EU
  uint32_t exact : 1 = 0;     ///< an "=" entry: a whole call
};

/// cty.dat made ready for lookups: every distinct alias once, found through
/// one hash table with open addressing. The keys of all beginnings of a
/// call come from one hash that grows by one character at a time and can
/// be taken back by one, so that a long call against long aliases costs
/// time linear in the call.
/// The characters the tables of short prefixes know: digits and capitals.
constexpr size_t kShortSymbols = 36;
/// An entry of the tables of short prefixes: where its alias leads, in the
/// bits of kShortEntity, with kShortAlias set when there is one and
/// kShortEuropean when it leads into Europe; and kLongerPrefix set in
/// CountryTable::shortTwo where a longer prefix alias begins with the two
/// characters.
constexpr uint32_t kLongerPrefix = uint32_t{1} << 31;
constexpr uint32_t kShortAlias = uint32_t{1} << 30;
constexpr uint32_t kShortEuropean = uint32_t{1} << 29;
constexpr uint32_t kShortEntity = kShortEuropean - 1;

struct CountryTable {
  /// The file's entities, cutShort and fault; its text and alias places
  /// are not kept (see text).
  CtyDatScan cty;
  /// The aliases' texts: for a table made by countryTableOf mostly the
  /// file's whole text as it was given (the mapped file, say), else the
  /// scan's text.
  platform::FileView text;
  std::vector<CountryAlias> aliases;  ///< in the order first seen
  /// Slots, at most half of them used: 0 for a free one, else the
  /// index + 1 of an alias in the low indexBits bits and the high bits of
  /// its key (a hash of its text and kind) in the others, so that a slot
  /// of another key is passed over without a look at its alias.
  std::vector<uint32_t> slots;
  uint32_t indexBits = 0;
  /// A power of two of words, two bits of one word per key (filterWord,
  /// filterBits) set for every alias: a key with a bit clear has no alias,
  /// found without a look at the slots. At about a fifth full, it is a few
  /// dozen KiB that stay in the cache, where a miss in the slots would
  /// fetch from memory.
  std::vector<uint64_t> filter;
  size_t longestPrefix = 0;  ///< characters of the longest prefix alias
  /// The prefix aliases of one and of two characters, by those characters
  /// (digits and capitals only, kShortSymbols of them): most calls find
  /// theirs in these few KiB, which stay in the cache, where a look into
  /// the slots and the aliases would wait for memory. Each entry holds what
  /// its alias gives (kShortAlias and the bits with it), so that a call
  /// found there needs no look at the aliases either.
  std::array<uint32_t, kShortSymbols> shortOne{};
  std::array<uint32_t, kShortSymbols * kShortSymbols> shortTwo{};
  /// Bit n set when a prefix alias (exact entry) of n characters is in the
  /// table, bit 63 for all of 63 and more: other lengths are not looked up.
  uint64_t prefixLengths = 0;
  uint64_t exactLengths = 0;
};

/// The lookup table of cty's aliases. An alias that stands under several
/// entities leads to the first WAE-only one of them when there is one, else
/// to the first.
CountryTable buildCountryTable(CtyDatScan cty);

/// The lookup table of cty.dat's text, the same as
/// buildCountryTable(scanCtyDat(text)) gives, with cty's entities, cutShort
/// and fault as scanCtyDat's; made without a list of every alias, and,
/// where every alias stands within a line, with the text itself as the
/// aliases' texts instead of a copy of them, which the table keeps.
CountryTable countryTableOf(platform::FileView text);
/// The same for a text the table takes over.
CountryTable countryTableOf(std::string text);

/// The text of an alias of the table.
inline std::string_view aliasText(const CountryTable& table,
                                  const CountryAlias& alias) {
  return table.text.bytes.substr(alias.textAt, alias.textSize);
}

/// The country of a worked station.
struct Country {
  enum Kind : uint8_t { known, maritime, unknown };
  int entity = -1;  ///< index into CtyDatScan::entities when known
  Kind kind = unknown;
  bool european = false;  ///< maritime stations count as outside Europe
};

/// The country of call (in upper case). A call whose last "/"-part is MM or
/// AM is maritime. Otherwise an exact entry for the whole call wins; else
/// the trailing "/"-parts P, M, QRP, QRPP, A and B are taken off, again
/// and again, and the exact entries tried on what remains; else, where a
/// "/" remains, the shorter of the first two "/"-parts (the first on a tie,
/// and the first when the second is a single digit) is looked up by the
/// longest prefix alias that begins it.
Country countryOf(const CountryTable& table, std::string_view call);

/// True when any "/"-part after the first of call is P, M, MM or AM: the
/// rule for a worked call, and for the own call when the log does not say.
bool isPortableCall(std::string_view call);
