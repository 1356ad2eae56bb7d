// The country of a worked call by today's Field Day rules, from cty.dat: an
// exact entry for the whole call, else one for the call without its
// trailing operating marks, else the longest prefix alias that begins the
// part of the call that names its country. The WAE-only entities of
// cty.dat are entities of their own; an alias that the file lists under a
// WAE-only entity and again under a DXCC entity (as it does for the calls
// of Shetland, which it repeats under Scotland) leads to the WAE-only one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "country/cty_dat.h"

/// Where an alias leads.
struct CountryTarget {
  int entity = 0;         ///< index into CtyDatScan::entities
  bool european = false;  ///< the alias's continent (override applied) is EU
};

/// One alias of the table, repeats of it folded into one.
struct CountryAlias {
  uint32_t textAt = 0;  ///< its text in CountryTable::cty.text
  uint32_t textSize = 0;
  CountryTarget target;
  bool exact = false;  ///< an "=" entry: a whole call
};

/// cty.dat made ready for lookups: every distinct alias once, found through
/// one hash table with open addressing. Exact entries are keyed by a hash
/// of the whole call, prefix aliases by a polynomial hash that grows by one
/// character at a time, so that all the beginnings of a call are hashed in
/// one pass and a long call against long aliases costs time linear in the
/// call.
struct CountryTable {
  /// The file's entities and its aliases' texts (its alias places are
  /// dropped once the table is made).
  CtyDatScan cty;
  std::vector<CountryAlias> aliases;  ///< in the order first seen
  /// A power of two of slots, at most half of them used: 0 for a free one,
  /// else the index + 1 of an alias in the low 32 bits and the high 32
  /// bits of its key (a hash of its text and kind) in the high ones, so
  /// that a slot of another key is passed over without a look at its
  /// alias.
  std::vector<uint64_t> slots;
  /// One bit per key (filterBit) set for every alias: a key whose bit is
  /// clear has no alias, found without a look at the slots. At about an
  /// eighth full, it is a few dozen KiB that stay in the cache, where a
  /// miss in the slots would fetch from memory.
  std::vector<uint64_t> filter;
  size_t longestPrefix = 0;  ///< characters of the longest prefix alias
};

/// The lookup table of cty's aliases. An alias that stands under several
/// entities leads to the first WAE-only one of them when there is one, else
/// to the first.
CountryTable buildCountryTable(CtyDatScan cty);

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
