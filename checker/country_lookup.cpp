#include "checker/country_lookup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "common/hash_table.h"

namespace {

/// The characters the tables of short prefixes know: digits and capitals.
constexpr size_t kShortSymbols = 36;
/// An entry of the tables of short prefixes: where its alias leads, in the
/// bits of kShortEntity, with kShortAlias set when there is one and
/// kShortEuropean when it leads into Europe; and kLongerPrefix set in
/// CountryIndex::shortTwo where a longer prefix alias begins with the two
/// characters.
constexpr uint32_t kLongerPrefix = uint32_t{1} << 31;
constexpr uint32_t kShortAlias = uint32_t{1} << 30;
constexpr uint32_t kShortEuropean = uint32_t{1} << 29;
constexpr uint32_t kShortEntity = kShortEuropean - 1;

}  // namespace

struct CountryIndex {
  /// The aliases by the hash of their texts, an exact entry's set apart
  /// (keyOf).
  HashTable slots;
  /// The aliases slots has room for before it grows.
  size_t room = 0;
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

CountryTable::CountryTable() : index(std::make_unique<CountryIndex>()) {}
CountryTable::CountryTable(CountryTable&&) noexcept = default;
CountryTable& CountryTable::operator=(CountryTable&&) noexcept = default;
CountryTable::~CountryTable() = default;

namespace {

// Set apart from any prefix key: the key of an exact entry.
constexpr uint64_t kExactMark = 0x5bd1e9955bd1e995u;

// The key of a text of that textHash, by which the slots and the filter
// hold its alias.
uint64_t keyOf(uint64_t hash, bool exact) {
  return hash ^ (exact ? kExactMark : 0);
}

uint64_t keyOf(const CountryTable& table, const CountryAlias& a) {
  return keyOf(textHash(aliasText(table, a)), a.exact);
}

// The word of key in the filter, and its two bits there: two bits a key
// let through a third as many keys without an alias as one bit would, for
// the same one load.
size_t filterWord(const CountryIndex& index, uint64_t spread) {
  return static_cast<size_t>(spread >> 32) & (index.filter.size() - 1);
}

uint64_t filterBits(uint64_t spread) {
  return uint64_t{1} << (spread >> 20 & 63) | uint64_t{1}
                                                  << (spread >> 26 & 63);
}

bool mayHaveAlias(const CountryIndex& index, uint64_t key) {
  uint64_t spread = spreadHash(key);
  uint64_t bits = filterBits(spread);
  return (index.filter[filterWord(index, spread)] & bits) == bits;
}

void addToFilter(CountryIndex& index, uint64_t key) {
  uint64_t spread = spreadHash(key);
  index.filter[filterWord(index, spread)] |= filterBits(spread);
}

bool hasLength(uint64_t lengths, size_t length) {
  return (lengths >> std::min<size_t>(length, 63) & 1u) != 0;
}

// True when the n bytes at a and b are the same. Aliases and calls are a
// few bytes long, shorter than a call of memcmp takes.
bool sameBytes(const char* a, const char* b, size_t n) {
  if (n > 16) return std::memcmp(a, b, n) == 0;
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Whether the alias at an index is of that kind and text.
auto isAlias(const CountryTable& table, bool exact, std::string_view text) {
  return [&table, exact, text](uint32_t at) {
    const CountryAlias& a = table.aliases[at];
    return a.exact == exact && a.textSize == text.size() &&
           sameBytes(table.text.bytes.data() + a.textAt, text.data(),
                     text.size());
  };
}

// The alias of that key, kind and text; most keys end at the filter,
// without a look at the slots.
const CountryAlias* findKey(const CountryTable& table, uint64_t key, bool exact,
                            std::string_view text) {
  const CountryIndex& index = *table.index;
  if (!mayHaveAlias(index, key)) return nullptr;
  uint32_t at = index.slots.find(key, isAlias(table, exact, text));
  return at == HashTable::kNone ? nullptr : &table.aliases[at];
}

// The exact entry of a text of that hash.
const CountryAlias* findExact(const CountryTable& table, uint64_t hash,
                              std::string_view text) {
  if (!hasLength(table.index->exactLengths, text.size())) return nullptr;
  return findKey(table, keyOf(hash, true), true, text);
}

// Room in the slots and the filter for that many aliases, the table's
// aliases placed again.
void makeRoom(CountryTable& table, size_t room) {
  CountryIndex& index = *table.index;
  index.room = std::max<size_t>(room, 8);
  index.slots = HashTable(index.room);
  index.filter.assign(std::bit_ceil(index.room * 8) / 64, 0);
  for (size_t i = 0; i < table.aliases.size(); ++i) {
    uint64_t key = keyOf(table, table.aliases[i]);
    auto at = static_cast<uint32_t>(i);
    index.slots.findOrAdd(key, at, [](uint32_t) { return false; });
    addToFilter(index, key);
  }
}

// The symbol of c in the tables of short prefixes, or kShortSymbols for a
// character they do not know.
size_t shortSymbol(char c) {
  if (c >= '0' && c <= '9') return static_cast<size_t>(c - '0');
  if (c >= 'A' && c <= 'Z') return static_cast<size_t>(c - 'A' + 10);
  return kShortSymbols;
}

// The entry of the tables of short prefixes for the prefix alias a.
uint32_t shortEntry(const CountryAlias& a) {
  // Entities stand far below kShortEntity (the text of a table stays below
  // 4 GiB, and an entity takes more than 8 bytes of it).
  return kShortAlias | (a.european != 0 ? kShortEuropean : 0) |
         (a.entity & kShortEntity);
}

// Enters the prefix alias a of that text in the tables of short prefixes:
// when it is new, and again when a repeat changed where it leads.
void indexShortPrefix(CountryTable& table, const CountryAlias& a,
                      std::string_view text) {
  size_t first = shortSymbol(text[0]);
  size_t second = text.size() > 1 ? shortSymbol(text[1]) : 0;
  // Aliases with other characters are found by their hashes alone.
  if (first == kShortSymbols || second == kShortSymbols) return;
  if (text.size() == 1) {
    table.index->shortOne[first] = shortEntry(a);
    return;
  }
  uint32_t& two = table.index->shortTwo[first * kShortSymbols + second];
  two = text.size() == 2 ? (two & kLongerPrefix) | shortEntry(a)
                         : two | kLongerPrefix;
}

// True when the continent of an alias of that entity and overrides is EU;
// european tells it for the entity's own continent.
bool isEuropean(const CtyDatScan& cty, int32_t entity,
                std::string_view overrides, bool european) {
  // Most aliases have no continent of their own.
  for (char c : overrides) {
    if (c == '{') return aliasContinent(cty, entity, overrides) == "EU";
  }
  return european;
}

// Adds an alias whose text stands at textAt in table.text, of that entity
// and with european telling its continent. cty.dat lists some calls of a
// WAE-only entity again under its DXCC entity, for loggers that leave the
// WAE-only entities out: a repeat keeps the first WAE-only entity, else the
// first.
void addAlias(CountryTable& table, uint32_t textAt, uint32_t textSize,
              bool exact, int32_t entity, bool european) {
  std::string_view text(table.text.bytes.data() + textAt, textSize);
  uint64_t key = keyOf(textHash(text), exact);
  // Fits in CountryAlias::entity (see there) without the mask.
  auto target = static_cast<uint32_t>(entity);
  CountryIndex& index = *table.index;
  if (table.aliases.size() + 1 > index.room) makeRoom(table, 2 * index.room);
  auto next = static_cast<uint32_t>(table.aliases.size());
  uint32_t at = index.slots.findOrAdd(key, next, isAlias(table, exact, text));
  if (at != next) {
    CountryAlias& kept = table.aliases[at];
    const std::vector<CtyDatEntity>& entities = table.cty.entities;
    if (!entities[kept.entity].waeOnly && entities[target].waeOnly) {
      kept.entity = target & 0x3FFFFFFFu;
      kept.european = european;
      if (!exact) indexShortPrefix(table, kept, text);
    }
    return;
  }
  uint64_t length = uint64_t{1} << std::min<size_t>(textSize, 63);
  if (exact) {
    index.exactLengths |= length;
  } else {
    index.prefixLengths |= length;
    index.longestPrefix = std::max<size_t>(index.longestPrefix, textSize);
  }
  // Made in its place: a push_back of one made beside it took a second
  // page fault on every page of the array (some 80 more at today's file).
  CountryAlias& added = table.aliases.emplace_back();
  added.textAt = textAt;
  added.textSize = textSize;
  added.entity = target & 0x3FFFFFFFu;
  added.european = european;
  added.exact = exact;
  addToFilter(index, key);
  if (!exact) indexShortPrefix(table, added, text);
}

Country countryOfAlias(const CountryAlias& a) {
  return {static_cast<int>(a.entity), Country::known, a.european != 0};
}

// A last part that makes a station maritime: MM or AM.
bool isMaritimeMark(std::string_view part) {
  return part.size() == 2 && part[1] == 'M' &&
         (part[0] == 'M' || part[0] == 'A');
}

// Operating marks after a call that say nothing of its country: P, M, QRP,
// QRPP, A and B.
bool isOperatingMark(std::string_view part) {
  switch (part.size()) {
    case 1:
      return part[0] == 'P' || part[0] == 'M' || part[0] == 'A' ||
             part[0] == 'B';
    case 3:
      return part == "QRP";
    case 4:
      return part == "QRPP";
    default:
      return false;
  }
}

// A part after the first that makes a station portable: P, M, MM or AM.
bool isPortableMark(std::string_view part) {
  if (part.size() == 1) return part[0] == 'P' || part[0] == 'M';
  return isMaritimeMark(part);
}

}  // namespace

CountryTable buildCountryTable(CtyDatScan cty) {
  CountryTable table;
  std::vector<CtyDatAliasPlace> places = std::move(cty.aliases);
  table.text = platform::viewOfText(std::move(cty.text));
  table.cty = std::move(cty);
  table.aliases.reserve(places.size());
  makeRoom(table, places.size());
  for (const CtyDatAliasPlace& p : places) {
    const CtyDatScan& scan = table.cty;
    bool european = isEuropean(
        scan, p.entity, table.text.bytes.substr(p.overridesAt, p.overridesSize),
        scan.entities[static_cast<size_t>(p.entity)].continent == "EU");
    addAlias(table, p.prefixAt, p.prefixSize, p.exact, p.entity, european);
  }
  return table;
}

CountryTable countryTableOf(platform::FileView file) {
  CountryTable table;
  table.text = std::move(file);
  std::string_view text = table.text.bytes;
  // Today's file holds an alias in some 12 bytes: room for a few more
  // makes a growth of the slots rare.
  size_t expected = text.size() / 11 + 1;
  table.aliases.reserve(expected);
  makeRoom(table, expected);
  CtyDatCursor cursor(text);
  CtyDatAliasText alias;
  // Whether the entity of the last alias is in Europe: the aliases of an
  // entity come together.
  int32_t entity = -1;
  bool european = false;
  while (nextCtyDatAlias(cursor, table.cty, alias)) {
    if (alias.joined) {
      // An alias that runs on over a line end (none in today's file) has
      // no text of its own in the file: such a file takes the long way.
      CountryTable copied = buildCountryTable(scanCtyDat(text));
      return copied;
    }
    if (alias.entity != entity) {
      entity = alias.entity;
      european =
          table.cty.entities[static_cast<size_t>(entity)].continent == "EU";
    }
    addAlias(table, static_cast<uint32_t>(alias.prefix.data() - text.data()),
             static_cast<uint32_t>(alias.prefix.size()), alias.exact,
             alias.entity,
             isEuropean(table.cty, entity, alias.overrides, european));
  }
  return table;
}

CountryTable countryTableOf(std::string text) {
  return countryTableOf(platform::viewOfText(std::move(text)));
}

Country countryOf(const CountryTable& table, std::string_view call) {
  constexpr size_t npos = std::string_view::npos;
  // One pass: the hash of the whole call, its first "/" and its last.
  uint64_t hash = kEmptyTextHash;
  size_t firstSlash = npos;
  size_t lastSlash = npos;
  for (size_t i = 0; i < call.size(); ++i) {
    char c = call[i];
    if (c == '/') {
      if (firstSlash == npos) firstSlash = i;
      lastSlash = i;
    }
    hash = grownHash(hash, c);
  }
  if (lastSlash != npos && isMaritimeMark(call.substr(lastSlash + 1))) {
    return {-1, Country::maritime, false};
  }
  if (const CountryAlias* a = findExact(table, hash, call)) {
    return countryOfAlias(*a);
  }
  // The call without its trailing operating marks; its first part stays.
  std::string_view stripped = call;
  while (lastSlash != npos && isOperatingMark(stripped.substr(lastSlash + 1))) {
    for (size_t i = stripped.size(); i > lastSlash; --i) {
      hash = shrunkHash(hash, stripped[i - 1]);
    }
    stripped = stripped.substr(0, lastSlash);
    if (lastSlash == firstSlash) {
      firstSlash = lastSlash = npos;
    } else {
      lastSlash = stripped.rfind('/');
    }
  }
  if (stripped.size() != call.size()) {
    if (const CountryAlias* a = findExact(table, hash, stripped)) {
      return countryOfAlias(*a);
    }
  }
  // The part that names the country: where a "/" remains, the shorter of
  // the first two parts (the first on a tie, and the first when the second
  // is a single digit).
  std::string_view text = stripped;
  if (firstSlash != npos) {
    std::string_view first = stripped.substr(0, firstSlash);
    std::string_view second = stripped.substr(firstSlash + 1);
    second = second.substr(0, second.find('/'));
    bool singleDigit =
        second.size() == 1 && second[0] >= '0' && second[0] <= '9';
    text = singleDigit || first.size() <= second.size() ? first : second;
  }
  // The longest prefix alias. Where the text begins with two characters
  // the short tables know, they hold its aliases of one and two
  // characters, and tell whether a longer one may follow.
  const CountryIndex& index = *table.index;
  size_t length = std::min(text.size(), index.longestPrefix);
  size_t first = length >= 1 ? shortSymbol(text[0]) : kShortSymbols;
  size_t second = length >= 2 ? shortSymbol(text[1]) : 0;
  bool known = first < kShortSymbols && second < kShortSymbols;
  uint32_t two =
      known && length >= 2 ? index.shortTwo[first * kShortSymbols + second] : 0;
  // The lengths the hashes look up: down to 1 without the short tables,
  // down to 3 where a longer alias may follow, none else.
  size_t shortest = !known ? 1 : (two & kLongerPrefix) != 0 ? 3 : length + 1;
  if (shortest <= length) {
    // The hash of the longest beginning that may have an alias, then taken
    // back one character at a time.
    uint64_t prefixHash = textHash(text.substr(0, length));
    for (size_t n = length; n >= shortest; --n) {
      if (hasLength(index.prefixLengths, n)) {
        if (const CountryAlias* a = findKey(table, keyOf(prefixHash, false),
                                            false, text.substr(0, n))) {
          return countryOfAlias(*a);
        }
      }
      prefixHash = shrunkHash(prefixHash, text[n - 1]);
    }
  }
  if (known) {
    uint32_t entry = two;
    if ((entry & kShortAlias) == 0 && length >= 1)
      entry = index.shortOne[first];
    if ((entry & kShortAlias) != 0) {
      return {static_cast<int>(entry & kShortEntity), Country::known,
              (entry & kShortEuropean) != 0};
    }
  }
  return {};
}

bool isPortableCall(std::string_view call) {
  // Each part that follows a "/".
  size_t size = call.size();
  for (size_t slash = 0; slash < size; ++slash) {
    if (call[slash] != '/') continue;
    size_t end = slash + 1;
    while (end < size && call[end] != '/') ++end;
    if (isPortableMark(call.substr(slash + 1, end - slash - 1))) return true;
    slash = end - 1;
  }
  return false;
}
