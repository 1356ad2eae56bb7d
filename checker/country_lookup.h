// The country of a worked call by today's Field Day rules, from cty.dat: an
// exact entry for the whole call, else one for the call without its
// trailing operating marks, else the longest prefix alias that begins the
// part of the call that names its country. The WAE-only entities of
// cty.dat are entities of their own; an alias that the file lists under a
// WAE-only entity and again under a DXCC entity (as it does for the calls
// of Shetland, which it repeats under Scotland) leads to the WAE-only one.
#pragma once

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

/// The slots, the filter and the tables of short prefixes that find the
/// aliases (country_lookup.cpp).
struct CountryIndex;

/// cty.dat made ready for lookups: every distinct alias once, found
/// through the one hash table by the hash of its text, which for all the
/// beginnings of a call is grown a character at a time; most calls find
/// theirs in small tables of the prefixes of one and two characters.
struct CountryTable {
  /// The file's entities, cutShort and fault; its text and alias places
  /// are not kept (see text).
  CtyDatScan cty;
  /// The aliases' texts: for a table made by countryTableOf mostly the
  /// file's whole text as it was given (the mapped file, say), else the
  /// scan's text.
  platform::FileView text;
  std::vector<CountryAlias> aliases;  ///< in the order first seen
  std::unique_ptr<CountryIndex> index;

  CountryTable();
  CountryTable(CountryTable&&) noexcept;
  CountryTable& operator=(CountryTable&&) noexcept;
  ~CountryTable();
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
