#include "checker/country_lookup.h"

#include <algorithm>
#include <utility>

#include "common/one_of.h"

namespace {

/// Operating marks after a call that say nothing of its country.
constexpr std::string_view kOperatingMarks[] = {"P",    "M", "QRP",
                                                "QRPP", "A", "B"};
/// Last parts that make a station maritime.
constexpr std::string_view kMaritimeMarks[] = {"MM", "AM"};
/// Parts after the first that make a station portable.
constexpr std::string_view kPortableMarks[] = {"P", "M", "MM", "AM"};

std::vector<std::string_view> slashParts(std::string_view call) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (;;) {
    size_t slash = call.find('/', from);
    parts.push_back(call.substr(from, slash - from));
    if (slash == std::string_view::npos) return parts;
    from = slash + 1;
  }
}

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

// The key of a text of length characters and that hash.
uint64_t prefixKey(uint64_t hash, size_t length) {
  return hash ^ (static_cast<uint64_t>(length) * 0x9E3779B97F4A7C15u);
}

const CountryTarget* find(const AliasMap& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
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

CountryTable buildCountryTable(CtyDatFile cty) {
  CountryTable table;
  auto waeOnly = [&cty](int entity) {
    return cty.entities[static_cast<size_t>(entity)].waeOnly;
  };
  // cty.dat lists some calls of a WAE-only entity again under its DXCC
  // entity, for loggers that leave the WAE-only entities out.
  auto add = [&](AliasMap& map, const CtyDatAlias& alias) {
    CountryTarget target{alias.entity, alias.continent == "EU"};
    auto [it, added] = map.try_emplace(alias.prefix, target);
    if (!added && !waeOnly(it->second.entity) && waeOnly(alias.entity)) {
      it->second = target;
    }
  };
  for (const CtyDatAlias& alias : cty.aliases) {
    if (alias.exact) {
      add(table.exactCalls, alias);
    } else {
      add(table.prefixes, alias);
      table.longestPrefix = std::max(table.longestPrefix, alias.prefix.size());
      uint64_t hash = 0;
      for (char c : alias.prefix) hash = extendHash(hash, c);
      table.prefixKeys.insert(prefixKey(hash, alias.prefix.size()));
    }
  }
  // The maps hold what lookups need of the aliases.
  cty.aliases.clear();
  cty.aliases.shrink_to_fit();
  table.cty = std::move(cty);
  return table;
}

Country countryOf(const CountryTable& table, std::string_view call) {
  std::vector<std::string_view> parts = slashParts(call);
  if (parts.size() > 1 && isOneOf(parts.back(), kMaritimeMarks)) {
    return {-1, Country::maritime, false};
  }
  if (const CountryTarget* t = find(table.exactCalls, call)) {
    return countryOfTarget(*t);
  }
  size_t kept = parts.size();
  while (kept > 1 && isOneOf(parts[kept - 1], kOperatingMarks)) --kept;
  // The call up to the end of its last kept part.
  std::string_view stripped =
      call.substr(0, static_cast<size_t>(parts[kept - 1].data() - call.data()) +
                         parts[kept - 1].size());
  if (const CountryTarget* t = find(table.exactCalls, stripped)) {
    return countryOfTarget(*t);
  }
  std::string_view text = countryPart(stripped);
  std::vector<uint64_t> keys(std::min(text.size(), table.longestPrefix));
  uint64_t hash = 0;
  for (size_t n = 1; n <= keys.size(); ++n) {
    hash = extendHash(hash, text[n - 1]);
    keys[n - 1] = prefixKey(hash, n);
  }
  for (size_t n = keys.size(); n > 0; --n) {
    if (!table.prefixKeys.count(keys[n - 1])) continue;
    if (const CountryTarget* t = find(table.prefixes, text.substr(0, n))) {
      return countryOfTarget(*t);
    }
  }
  return {};
}

bool isPortableCall(std::string_view call) {
  std::vector<std::string_view> parts = slashParts(call);
  for (size_t i = 1; i < parts.size(); ++i) {
    if (isOneOf(parts[i], kPortableMarks)) return true;
  }
  return false;
}
