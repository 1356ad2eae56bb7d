#include "country/cty_convert.h"

#include <set>

#include "common/cp437.h"
#include "context/run_context.h"
#include "country/classifier.h"
#include "country/country_file.h"

namespace {

// The characters a call is made of after a prefix: the one-character
// extensions of an alias.
constexpr std::string_view kCallCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/";

const std::string_view kEuropeZones[] = {"14", "15", "16", "20", "40"};
const std::string_view kLookAlikeZones[] = {"17", "21", "33"};
// Where an alias's own zone is not one of TAVO's, its line takes this one.
constexpr std::string_view kFallbackEuropeZone = "16";
constexpr std::string_view kFallbackLookAlikeZone = "33";

// Limits of TAVO's reader: prefixes per line, characters per line, the
// column of the third colon, characters per prefix.
constexpr int kMaxPrefixesPerLine = 62;
constexpr size_t kMaxLineLength = 255;
constexpr size_t kMaxNameLength = 40;
constexpr size_t kMaxPrefixLength = 6;

template <size_t N>
bool isOneOf(std::string_view s, const std::string_view (&table)[N]) {
  for (std::string_view t : table) {
    if (s == t) return true;
  }
  return false;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A zone as two digits ("5" becomes "05").
std::string twoDigits(std::string_view zone) {
  std::string z(trim(zone));
  if (z.size() == 1) z = "0" + z;
  return z;
}

// The text between open and close in s, or an empty view.
std::string_view enclosed(std::string_view s, char open, char close) {
  size_t from = s.find(open);
  if (from == std::string_view::npos) return {};
  size_t to = s.find(close, from + 1);
  if (to == std::string_view::npos) return {};
  return s.substr(from + 1, to - from - 1);
}

bool holdsOtherContinent(std::string_view s) {
  return s.find("AS") != std::string_view::npos ||
         s.find("NA") != std::string_view::npos;
}

bool hasProperPrefixIn(const std::set<std::string, std::less<>>& set,
                       std::string_view s) {
  for (size_t k = 1; k < s.size(); ++k) {
    if (set.count(s.substr(0, k))) return true;
  }
  return false;
}

// True when some element of set begins with s and is longer.
bool extendedIn(const std::set<std::string, std::less<>>& set,
                std::string_view s) {
  auto it = set.upper_bound(s);
  return it != set.end() && it->size() > s.size() &&
         std::string_view(*it).substr(0, s.size()) == s;
}

void addAlias(CtyData& cty, std::string_view token) {
  token = trim(token);
  if (token.empty()) return;
  if (token.front() == '=') {
    ++cty.exactCalls;
    return;
  }
  size_t end = token.find_first_of("([<{~");
  std::string_view prefix = trim(token.substr(0, end));
  std::string_view overrides =
      end == std::string_view::npos ? std::string_view() : token.substr(end);
  if (prefix.empty()) return;
  if (prefix.find('/') != std::string_view::npos) {
    cty.slashAliases.emplace_back(prefix);
    return;
  }
  const CtyEntity& entity = cty.entities.back();
  CtyAlias alias;
  alias.prefix = std::string(prefix);
  alias.entity = static_cast<int>(cty.entities.size()) - 1;
  std::string_view zone = enclosed(overrides, '(', ')');
  alias.cqZone = zone.empty() ? entity.cqZone : twoDigits(zone);
  std::string_view continent = trim(enclosed(overrides, '{', '}'));
  alias.continent =
      continent.empty() ? entity.continent : std::string(continent);
  if (!cty.european.emplace(alias.prefix, alias.continent == "EU").second) {
    ++cty.duplicateAliases;
    return;
  }
  cty.aliases.push_back(std::move(alias));
}

// An entity's header line: eight fields, each ended by a colon.
bool readHeader(CtyData& cty, std::string_view line) {
  std::vector<std::string_view> fields;
  size_t from = 0;
  for (size_t colon;
       (colon = line.find(':', from)) != std::string_view::npos;) {
    fields.push_back(trim(line.substr(from, colon - from)));
    from = colon + 1;
  }
  if (fields.size() < 8) return false;
  CtyEntity entity;
  entity.name = std::string(fields[0]);
  entity.cqZone = twoDigits(fields[1]);
  entity.ituZone = twoDigits(fields[2]);
  entity.continent = std::string(fields[3]);
  std::string_view main = fields[7];
  entity.waeOnly = !main.empty() && main.front() == '*';
  if (entity.waeOnly) main.remove_prefix(1);
  entity.mainPrefix = std::string(main);
  cty.entities.push_back(std::move(entity));
  return true;
}

// Where an entry goes: one line group per entity, kind and zone.
struct LineGroup {
  int entity;                         ///< index into the entities
  bool european;                      ///< a European line, else look-alike
  std::string zone;                   ///< the lines' CQ zone
  std::string continent;              ///< the lines' continent
  std::vector<std::string> prefixes;  ///< in the order found
};

struct Candidate {
  std::string prefix;  ///< the entry
  int group;           ///< index of its line group
};

int groupOf(std::vector<LineGroup>& groups, const CtyAlias& alias,
            bool european, const std::string& zone) {
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].entity == alias.entity && groups[g].european == european &&
        groups[g].zone == zone && groups[g].continent == alias.continent)
      return static_cast<int>(g);
  }
  groups.push_back({alias.entity, european, zone, alias.continent, {}});
  return static_cast<int>(groups.size()) - 1;
}

// The name on a line: cut so the first three colons stay within column 50,
// and on a European line without the capital pairs "AS" and "NA" (the
// second letter of each is lower-cased).
std::string lineName(const CtyEntity& entity, bool european) {
  std::string name = cp437(entity.name);
  for (char& ch : name) {
    if (ch == ':') ch = '.';
  }
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  if (european) {
    for (size_t i = 0; i + 1 < name.size(); ++i) {
      std::string_view pair(name.data() + i, 2);
      if (pair == "AS" || pair == "NA") name[i + 1] += 'a' - 'A';
    }
  }
  return name;
}

void writeGroup(FdCty& fd, const CtyData& cty, const LineGroup& group) {
  const CtyEntity& entity = cty.entities[static_cast<size_t>(group.entity)];
  std::string head = lineName(entity, group.european) + ": " + group.zone +
                     ": " + entity.ituZone.substr(0, 2) + ": " +
                     group.continent.substr(0, 2) + ": ";
  std::string line;
  int count = 0;
  for (const std::string& prefix : group.prefixes) {
    if (count > 0 && (count == kMaxPrefixesPerLine ||
                      line.size() + 1 + prefix.size() + 1 > kMaxLineLength)) {
      fd.lines.push_back(line + ";");
      count = 0;
    }
    line = count == 0 ? head + prefix : line + "," + prefix;
    ++count;
  }
  if (count > 0) fd.lines.push_back(line + ";");
}

}  // namespace

CtyData parseCty(std::string_view text) {
  CtyData cty;
  bool inList = false;
  std::string token;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trim(line).empty()) continue;
    if (!inList) {
      // Alias lines start with blanks; header lines do not.
      if (line.front() != ' ' && line.front() != '\t' && readHeader(cty, line))
        inList = true;
      continue;
    }
    for (char ch : line) {
      if (ch == ',' || ch == ';') {
        addAlias(cty, token);
        token.clear();
        if (ch == ';') {
          inList = false;
          break;
        }
      } else {
        token += ch;
      }
    }
  }
  if (inList) addAlias(cty, token);
  return cty;
}

bool ctyIsEuropean(const CtyData& cty, std::string_view call) {
  for (size_t k = call.size(); k >= 1; --k) {
    auto it = cty.european.find(call.substr(0, k));
    if (it != cty.european.end()) return it->second;
  }
  return false;
}

FdCty convertCty(const CtyData& cty) {
  FdCty fd;
  // The European aliases a line can hold.
  std::set<std::string, std::less<>> storable;
  for (const CtyAlias& a : cty.aliases) {
    if (a.continent != "EU") continue;
    if (a.prefix.size() > kMaxPrefixLength) {
      fd.overLong.push_back(a.prefix);
    } else if (holdsOtherContinent(a.prefix)) {
      fd.notOnEuropeanLine.push_back(a.prefix);
    } else {
      storable.insert(a.prefix);
    }
  }

  std::vector<LineGroup> groups;
  std::vector<Candidate> european;
  std::vector<Candidate> lookAlike;
  for (const CtyAlias& a : cty.aliases) {
    if (a.continent == "EU") {
      if (!storable.count(a.prefix)) continue;
      std::string zone = isOneOf(a.cqZone, kEuropeZones)
                             ? a.cqZone
                             : std::string(kFallbackEuropeZone);
      european.push_back({a.prefix, groupOf(groups, a, true, zone)});
      continue;
    }
    // Only a non-European alias that a European one begins needs an entry;
    // TAVO would otherwise find the shorter European prefix.
    if (!hasProperPrefixIn(storable, a.prefix)) continue;
    std::string zone = isOneOf(a.cqZone, kLookAlikeZones)
                           ? a.cqZone
                           : std::string(kFallbackLookAlikeZone);
    int group = groupOf(groups, a, false, zone);
    if (!extendedIn(storable, a.prefix)) {
      lookAlike.push_back({a.prefix, group});
      continue;
    }
    // A look-alike entry that begins a European alias would take that alias
    // from Europe: write the one-character extensions instead, down to
    // those that begin no European alias. Extensions that are aliases of
    // their own are entered for themselves.
    fd.extended.push_back(a.prefix);
    std::vector<std::string> open = {a.prefix};
    while (!open.empty()) {
      std::string node = open.back();
      open.pop_back();
      for (char ch : kCallCharacters) {
        std::string next = node + ch;
        if (cty.european.count(next)) continue;
        if (extendedIn(storable, next)) {
          open.push_back(next);
        } else {
          lookAlike.push_back({next, group});
        }
      }
    }
  }

  // An entry that a shorter entry of the same list begins changes nothing.
  std::set<std::string, std::less<>> lookAlikeSet;
  for (const Candidate& c : lookAlike) lookAlikeSet.insert(c.prefix);
  for (const Candidate& c : lookAlike) {
    if (hasProperPrefixIn(lookAlikeSet, c.prefix)) continue;
    if (c.prefix.size() > kMaxPrefixLength) {
      fd.overLong.push_back(c.prefix);
      continue;
    }
    groups[static_cast<size_t>(c.group)].prefixes.push_back(c.prefix);
    ++fd.lookAlikeEntries;
  }
  for (const Candidate& c : european) {
    if (hasProperPrefixIn(storable, c.prefix)) continue;
    groups[static_cast<size_t>(c.group)].prefixes.push_back(c.prefix);
    ++fd.europeanEntries;
  }
  for (const LineGroup& group : groups) writeGroup(fd, cty, group);
  return fd;
}

SelfCheck selfCheck(const CtyData& cty, const FdCty& fd) {
  PrefixList europe;
  PrefixList lookAlike;
  for (const std::string& line : fd.lines) {
    readCountryLine(europe, lookAlike, Line(line).view());
  }
  std::set<std::string, std::less<>> extended(fd.extended.begin(),
                                              fd.extended.end());
  SelfCheck check;
  auto classifyBoth = [&](const std::string& text) {
    if (extended.count(text)) return;
    std::string call = text;
    if (call.back() == '/') {
      call.append(std::max<size_t>(2, call.size() - 1), 'A');
    }
    // The call column of the listing, ten characters and three blanks.
    std::string column = call;
    if (column.size() < 10) column.resize(10, ' ');
    column += "   ";
    bool fdEuropean = classifyCall(europe, lookAlike, column);
    bool ctyEuropean = ctyIsEuropean(cty, call);
    ++check.callsChecked;
    if (fdEuropean != ctyEuropean) {
      check.differences.push_back({call, ctyEuropean, fdEuropean});
    }
  };
  for (const CtyAlias& a : cty.aliases) {
    classifyBoth(a.prefix);
    for (char ch : kCallCharacters) classifyBoth(a.prefix + ch);
  }
  return check;
}
