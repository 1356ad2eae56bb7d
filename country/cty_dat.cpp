#include "country/cty_dat.h"

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A zone as two digits ("5" becomes "05").
std::string zoneText(std::string_view zone) {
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

// The characters that open an alias's overrides.
bool isOverrideOpen(char c) {
  return c == '(' || c == '[' || c == '<' || c == '{' || c == '~';
}

// One entry of an alias list, between two separators.
void addAlias(CtyDatScan& cty, std::string_view token) {
  token = trim(token);
  if (token.empty()) return;
  CtyDatAliasPlace alias;
  alias.exact = token.front() == '=';
  if (alias.exact) token.remove_prefix(1);
  size_t end = 0;
  while (end < token.size() && !isOverrideOpen(token[end])) ++end;
  if (end == token.size()) end = std::string_view::npos;
  std::string_view prefix = trim(token.substr(0, end));
  std::string_view overrides =
      end == std::string_view::npos ? std::string_view() : token.substr(end);
  if (prefix.empty()) return;
  alias.entity = static_cast<int32_t>(cty.entities.size()) - 1;
  alias.prefixAt = static_cast<uint32_t>(cty.text.size());
  alias.prefixSize = static_cast<uint32_t>(prefix.size());
  cty.text.append(prefix);
  alias.overridesAt = static_cast<uint32_t>(cty.text.size());
  alias.overridesSize = static_cast<uint32_t>(overrides.size());
  cty.text.append(overrides);
  cty.aliases.push_back(alias);
}

// The entries of an alias line up to its ";" (then the list is closed and
// the rest of the line left), each between two separators. An entry that
// the line ends in runs on into the next line: it is kept in pending.
void readAliasLine(CtyDatScan& cty, std::string_view line, bool& inList,
                   std::string& pending) {
  size_t from = 0;
  for (;;) {
    size_t at = from;
    while (at < line.size() && line[at] != ',' && line[at] != ';') ++at;
    std::string_view entry = line.substr(from, at - from);
    if (at == line.size()) {
      pending.append(entry);
      return;
    }
    if (pending.empty()) {
      addAlias(cty, entry);
    } else {
      pending.append(entry);
      addAlias(cty, pending);
      pending.clear();
    }
    if (line[at] == ';') {
      inList = false;
      return;
    }
    from = at + 1;
  }
}

// An entity's header line: eight fields, each ended by a colon, and
// nothing after the eighth.
bool readHeader(CtyDatScan& cty, std::string_view line) {
  if (line.front() == ' ' || line.front() == '\t') return false;
  std::string_view fields[8];
  size_t from = 0;
  for (std::string_view& field : fields) {
    size_t colon = line.find(':', from);
    if (colon == std::string_view::npos) return false;
    field = trim(line.substr(from, colon - from));
    from = colon + 1;
  }
  if (!trim(line.substr(from)).empty()) return false;
  CtyDatEntity entity;
  entity.name = std::string(fields[0]);
  entity.cqZone = zoneText(fields[1]);
  entity.ituZone = zoneText(fields[2]);
  entity.continent = std::string(fields[3]);
  std::string_view main = fields[7];
  entity.waeOnly = !main.empty() && main.front() == '*';
  if (entity.waeOnly) main.remove_prefix(1);
  entity.mainPrefix = std::string(main);
  cty.entities.push_back(std::move(entity));
  return true;
}

}  // namespace

CtyDatScan scanCtyDat(std::string_view text) {
  CtyDatScan cty;
  // Today's file holds some 6 bytes of alias texts in 12 of the file.
  cty.text.reserve(text.size() / 2);
  cty.aliases.reserve(text.size() / 12);
  bool inList = false;
  std::string pending;
  size_t from = 0;
  for (int number = 1; from < text.size(); ++number) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trim(line).empty()) continue;
    if (!inList) {
      if (!readHeader(cty, line)) {
        cty.fault = "line " + std::to_string(number) +
                    " is no entity header of a cty.dat (eight fields, each "
                    "ended by a colon, and nothing after them)";
        return cty;
      }
      inList = true;
      continue;
    }
    if (line.front() != ' ' && line.front() != '\t') {
      cty.fault = "line " + std::to_string(number) +
                  " is no alias line of a cty.dat (these begin with a blank):"
                  " the alias list of " +
                  cty.entities.back().name + " has no closing \";\"";
      return cty;
    }
    readAliasLine(cty, line, inList, pending);
  }
  if (inList) addAlias(cty, pending);
  cty.cutShort = inList;
  if (cty.entities.empty()) {
    cty.fault = "no entity of a cty.dat in it";
  } else if (cty.cutShort) {
    cty.fault = "cut short: the alias list of " + cty.entities.back().name +
                " has no closing \";\"";
  }
  return cty;
}

std::string_view aliasContinent(const CtyDatScan& cty,
                                const CtyDatAliasPlace& alias) {
  std::string_view overrides = cty.at(alias.overridesAt, alias.overridesSize);
  std::string_view continent = trim(enclosed(overrides, '{', '}'));
  if (!continent.empty()) return continent;
  return cty.entities[static_cast<size_t>(alias.entity)].continent;
}

CtyDatFile readCtyDat(std::string_view text) {
  CtyDatScan scan = scanCtyDat(text);
  CtyDatFile cty;
  cty.aliases.reserve(scan.aliases.size());
  for (const CtyDatAliasPlace& place : scan.aliases) {
    const CtyDatEntity& entity =
        scan.entities[static_cast<size_t>(place.entity)];
    std::string_view overrides =
        scan.at(place.overridesAt, place.overridesSize);
    CtyDatAlias alias;
    alias.prefix = std::string(scan.at(place.prefixAt, place.prefixSize));
    alias.exact = place.exact;
    alias.entity = place.entity;
    std::string_view cqZone = enclosed(overrides, '(', ')');
    alias.cqZone = cqZone.empty() ? entity.cqZone : zoneText(cqZone);
    std::string_view ituZone = enclosed(overrides, '[', ']');
    alias.ituZone = ituZone.empty() ? entity.ituZone : zoneText(ituZone);
    alias.continent = std::string(aliasContinent(scan, place));
    cty.aliases.push_back(std::move(alias));
  }
  cty.entities = std::move(scan.entities);
  cty.cutShort = scan.cutShort;
  cty.fault = std::move(scan.fault);
  return cty;
}
