#include "country/cty_convert.h"

#include <set>

#include "common/cp437.h"
#include "context/run_context.h"
#include "country/classifier.h"
#include "country/country_line.h"

namespace {

// The characters a call is made of after a prefix: the one-character
// extensions of an alias.
constexpr std::string_view kCallCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/";

// Where an alias's own zone is not one of TAVO's, its line takes this one.
constexpr std::string_view kFallbackEuropeZone = "16";
constexpr std::string_view kFallbackLookAlikeZone = "33";

// Limits of TAVO's reader: prefixes per line, characters per line, the
// column of the third colon, characters per prefix.
constexpr int kMaxPrefixesPerLine = 62;
constexpr size_t kMaxLineLength = 255;
constexpr size_t kMaxNameLength = 40;
constexpr size_t kMaxPrefixLength = 6;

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

int groupOf(std::vector<LineGroup>& groups, const FdCtyPrefix& alias,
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
std::string lineName(const CtyDatEntity& entity, bool european) {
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

void writeGroup(FdCty& fd, const FdCtySource& cty, const LineGroup& group) {
  const CtyDatEntity& entity = cty.entities[static_cast<size_t>(group.entity)];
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

FdCtySource readFdCtySource(std::string_view text) {
  CtyDatFile dat = readCtyDat(text);
  FdCtySource cty;
  for (CtyDatAlias& a : dat.aliases) {
    if (a.exact) {
      ++cty.exactCalls;
    } else if (a.prefix.find('/') != std::string::npos) {
      cty.slashAliases.push_back(std::move(a.prefix));
    } else if (!cty.european.emplace(a.prefix, a.continent == "EU").second) {
      ++cty.duplicateAliases;
    } else {
      cty.aliases.push_back({std::move(a.prefix), std::move(a.cqZone),
                             std::move(a.continent), a.entity});
    }
  }
  cty.entities = std::move(dat.entities);
  cty.cutShort = dat.cutShort;
  cty.fault = std::move(dat.fault);
  return cty;
}

bool ctyIsEuropean(const FdCtySource& cty, std::string_view call) {
  for (size_t k = call.size(); k >= 1; --k) {
    auto it = cty.european.find(call.substr(0, k));
    if (it != cty.european.end()) return it->second;
  }
  return false;
}

FdCty convertCty(const FdCtySource& cty) {
  FdCty fd;
  // The European aliases a line can hold.
  std::set<std::string, std::less<>> storable;
  for (const FdCtyPrefix& a : cty.aliases) {
    if (a.continent != "EU") continue;
    if (a.prefix.size() > kMaxPrefixLength) {
      fd.overLong.push_back(a.prefix);
    } else if (namesOtherContinent(a.prefix)) {
      fd.notOnEuropeanLine.push_back(a.prefix);
    } else {
      storable.insert(a.prefix);
    }
  }

  std::vector<LineGroup> groups;
  std::vector<Candidate> european;
  std::vector<Candidate> lookAlike;
  for (const FdCtyPrefix& a : cty.aliases) {
    if (a.continent == "EU") {
      if (!storable.count(a.prefix)) continue;
      std::string zone =
          isEuropeZone(a.cqZone) ? a.cqZone : std::string(kFallbackEuropeZone);
      european.push_back({a.prefix, groupOf(groups, a, true, zone)});
      continue;
    }
    // Only a non-European alias that a European one begins needs an entry;
    // TAVO would otherwise find the shorter European prefix.
    if (!hasProperPrefixIn(storable, a.prefix)) continue;
    std::string zone = isLookAlikeZone(a.cqZone)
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

SelfCheck selfCheck(const FdCtySource& cty, const FdCty& fd) {
  PrefixList europe;
  PrefixList lookAlike;
  for (const std::string& line : fd.lines) {
    readCountryLine(europe, lookAlike, Line(line).view());
  }
  PrefixIndex index = indexPrefixes(europe, lookAlike);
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
    bool fdEuropean = classifyCall(index, column);
    bool ctyEuropean = ctyIsEuropean(cty, call);
    ++check.callsChecked;
    if (fdEuropean != ctyEuropean) {
      check.differences.push_back({call, ctyEuropean, fdEuropean});
    }
  };
  for (const FdCtyPrefix& a : cty.aliases) {
    classifyBoth(a.prefix);
    for (char ch : kCallCharacters) classifyBoth(a.prefix + ch);
  }
  return check;
}
