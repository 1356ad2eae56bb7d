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
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "country/cty_dat.h"

/// Where an alias leads.
struct CountryTarget {
  int entity = 0;         ///< index into CtyDatFile::entities
  bool european = false;  ///< the alias's continent (override applied) is EU
};

/// Hash for lookups by string_view in maps of strings.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const {
    return std::hash<std::string_view>()(s);
  }
};
using AliasMap =
    std::unordered_map<std::string, CountryTarget, TextHash, std::equal_to<>>;

/// cty.dat made ready for lookups.
struct CountryTable {
  CtyDatFile cty;            ///< the file's entities (its aliases are below)
  AliasMap exactCalls;       ///< "=" entries
  AliasMap prefixes;         ///< prefix aliases
  size_t longestPrefix = 0;  ///< characters of the longest prefix alias
  /// prefixKey of each prefix alias: the lookup of a call by its longest
  /// prefix alias hashes each of its beginnings in one pass and looks up in
  /// prefixes only those whose key is here, so that a long call against
  /// long aliases costs time linear in the call.
  std::unordered_set<uint64_t> prefixKeys;
};

/// The lookup maps of cty's aliases. An alias that stands under several
/// entities leads to the first WAE-only one of them when there is one, else
/// to the first.
CountryTable buildCountryTable(CtyDatFile cty);

/// The country of a worked station.
struct Country {
  enum Kind : uint8_t { known, maritime, unknown };
  int entity = -1;  ///< index into CtyDatFile::entities when known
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
