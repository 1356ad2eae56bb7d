#include "checker/country_lookup.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "checker/text.h"
#include "common/one_of.h"

namespace {

/// Operating marks after a call that say nothing of its country.
constexpr std::string_view kOperatingMarks[] = {"P",    "M", "QRP",
                                                "QRPP", "A", "B"};
/// Last parts that make a station maritime.
constexpr std::string_view kMaritimeMarks[] = {"MM", "AM"};
/// Parts after the first that make a station portable.
constexpr std::string_view kPortableMarks[] = {"P", "M", "MM", "AM"};

// A polynomial hash of a text modulo the prime 2^61 - 1, extended by one
// character at a time.
constexpr uint64_t kHashPrime = (uint64_t{1} << 61) - 1;
constexpr uint64_t kHashBase = 1000003;

uint64_t extendHash(uint64_t hash, char c) {
  __extension__ using Wide = unsigned __int128;
  Wide product = static_cast<Wide>(hash) * kHashBase;
  uint64_t r = static_cast<uint64_t>(product & kHashPrime) +
               static_cast<uint64_t>(product >> 61);
  r = r >= kHashPrime ? r - kHashPrime : r;
  r += static_cast<unsigned char>(c) + 1u;
  return r >= kHashPrime ? r - kHashPrime : r;
}

// The bits of a hash spread over all 64, so that the slot (from the low
// bits) and the tag (the high ones) of short aliases, whose polynomial
// hashes differ in few bits, scatter.
uint64_t spread(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdu;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53u;
  return h ^ (h >> 33);
}

// The key of a text of length characters and that hash.
uint64_t prefixKey(uint64_t hash, size_t length) {
  return spread(hash ^ (static_cast<uint64_t>(length) * 0x9E3779B97F4A7C15u));
}

// Set apart from any prefix key: the key of an exact entry.
constexpr uint64_t kExactMark = 0x5bd1e9955bd1e995u;

uint64_t exactKey(std::string_view call) { return textHash(call) ^ kExactMark; }

uint64_t prefixKeyOf(std::string_view prefix) {
  uint64_t hash = 0;
  for (char c : prefix) hash = extendHash(hash, c);
  return prefixKey(hash, prefix.size());
}

uint64_t slotTag(uint64_t key) { return key & 0xFFFFFFFF00000000u; }

// The bit of key in the filter: from bits that neither the slot nor the
// tag uses alone.
size_t filterBit(const CountryTable& table, uint64_t key) {
  return static_cast<size_t>(key >> 20) & (table.filter.size() * 64 - 1);
}

bool mayHaveAlias(const CountryTable& table, uint64_t key) {
  size_t bit = filterBit(table, key);
  return (table.filter[bit / 64] >> (bit % 64) & 1u) != 0;
}

std::string_view aliasText(const CountryTable& table, const CountryAlias& a) {
  return table.cty.at(a.textAt, a.textSize);
}

// The alias of that key, kind and text, or nullptr; with its slot, or the
// free slot where it belongs, in at.
const CountryAlias* findAlias(const CountryTable& table, uint64_t key,
                              bool exact, std::string_view text, size_t& at) {
  size_t mask = table.slots.size() - 1;
  for (at = static_cast<size_t>(key) & mask;; at = (at + 1) & mask) {
    uint64_t slot = table.slots[at];
    if (slot == 0) return nullptr;
    if ((slot & 0xFFFFFFFF00000000u) != slotTag(key)) continue;
    const CountryAlias& a =
        table.aliases[static_cast<size_t>(slot & 0xFFFFFFFFu) - 1];
    if (a.exact == exact && aliasText(table, a) == text) return &a;
  }
}

const CountryTarget* findTarget(const CountryTable& table, uint64_t key,
                                bool exact, std::string_view text) {
  if (!mayHaveAlias(table, key)) return nullptr;
  size_t at = 0;
  const CountryAlias* a = findAlias(table, key, exact, text, at);
  return a == nullptr ? nullptr : &a->target;
}

Country countryOfTarget(const CountryTarget& target) {
  return {target.entity, Country::known, target.european};
}

// The part of a call without operating marks that names its country.
std::string_view countryPart(std::string_view call) {
  size_t slash = call.find('/');
  if (slash == std::string_view::npos) return call;
  std::string_view first = call.substr(0, slash);
  std::string_view second = call.substr(slash + 1);
  second = second.substr(0, second.find('/'));
  bool singleDigit = second.size() == 1 && second[0] >= '0' && second[0] <= '9';
  if (singleDigit || first.size() <= second.size()) return first;
  return second;
}

}  // namespace

CountryTable buildCountryTable(CtyDatScan cty) {
  CountryTable table;
  size_t capacity = 16;
  while (capacity < 2 * cty.aliases.size()) capacity *= 2;
  table.slots.assign(capacity, 0);
  table.filter.assign(capacity * 4 / 64, 0);
  table.aliases.reserve(cty.aliases.size());
  table.cty = std::move(cty);
  const CtyDatScan& file = table.cty;
  auto waeOnly = [&file](int entity) {
    return file.entities[static_cast<size_t>(entity)].waeOnly;
  };
  for (const CtyDatAliasPlace& place : file.aliases) {
    std::string_view text = file.at(place.prefixAt, place.prefixSize);
    CountryTarget target{place.entity, aliasContinent(file, place) == "EU"};
    if (!place.exact) {
      table.longestPrefix = std::max(table.longestPrefix, text.size());
    }
    uint64_t key = place.exact ? exactKey(text) : prefixKeyOf(text);
    size_t at = 0;
    if (const CountryAlias* seen =
            findAlias(table, key, place.exact, text, at)) {
      // cty.dat lists some calls of a WAE-only entity again under its DXCC
      // entity, for loggers that leave the WAE-only entities out.
      CountryTarget& kept =
          table.aliases[static_cast<size_t>(seen - table.aliases.data())]
              .target;
      if (!waeOnly(kept.entity) && waeOnly(place.entity)) kept = target;
      continue;
    }
    table.aliases.push_back(
        {place.prefixAt, place.prefixSize, target, place.exact});
    table.slots[at] = slotTag(key) | table.aliases.size();
    size_t bit = filterBit(table, key);
    table.filter[bit / 64] |= uint64_t{1} << (bit % 64);
  }
  // The table holds what lookups need of the aliases.
  table.cty.aliases.clear();
  table.cty.aliases.shrink_to_fit();
  return table;
}

Country countryOf(const CountryTable& table, std::string_view call) {
  size_t lastSlash = call.rfind('/');
  if (lastSlash != std::string_view::npos &&
      isOneOf(call.substr(lastSlash + 1), kMaritimeMarks)) {
    return {-1, Country::maritime, false};
  }
  if (const CountryTarget* t = findTarget(table, exactKey(call), true, call)) {
    return countryOfTarget(*t);
  }
  // The call without its trailing operating marks; its first part stays.
  std::string_view stripped = call;
  for (size_t slash = lastSlash;
       slash != std::string_view::npos &&
       isOneOf(stripped.substr(slash + 1), kOperatingMarks);
       slash = stripped.rfind('/')) {
    stripped = stripped.substr(0, slash);
  }
  if (stripped.size() != call.size()) {
    if (const CountryTarget* t =
            findTarget(table, exactKey(stripped), true, stripped)) {
      return countryOfTarget(*t);
    }
  }
  // The longest prefix alias: the keys of all beginnings of the text made
  // in one pass, then looked up from the longest down.
  std::string_view text = countryPart(stripped);
  size_t length = std::min(text.size(), table.longestPrefix);
  uint64_t shortKeys[32];
  std::vector<uint64_t> longKeys;
  uint64_t* keys = shortKeys;
  if (length > std::size(shortKeys)) {
    longKeys.resize(length);
    keys = longKeys.data();
  }
  uint64_t hash = 0;
  for (size_t n = 1; n <= length; ++n) {
    hash = extendHash(hash, text[n - 1]);
    keys[n - 1] = prefixKey(hash, n);
  }
  for (size_t n = length; n > 0; --n) {
    if (const CountryTarget* t =
            findTarget(table, keys[n - 1], false, text.substr(0, n))) {
      return countryOfTarget(*t);
    }
  }
  return {};
}

bool isPortableCall(std::string_view call) {
  size_t slash = call.find('/');
  while (slash != std::string_view::npos) {
    size_t next = call.find('/', slash + 1);
    std::string_view part = call.substr(
        slash + 1, next == std::string_view::npos ? next : next - slash - 1);
    if (isOneOf(part, kPortableMarks)) return true;
    slash = next;
  }
  return false;
}
