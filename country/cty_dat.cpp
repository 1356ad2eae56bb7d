#include "country/cty_dat.h"

#include <cstdint>
#include <utility>

#include "common/byte_scan.h"

namespace {

// s without the blanks and tabs around it, and a CR at its end. It runs
// for every alias of the file: inline, by pointers.
inline std::string_view trim(std::string_view s) {
  const char* begin = s.data();
  const char* end = begin + s.size();
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r'))
    --end;
  return std::string_view(begin, static_cast<size_t>(end - begin));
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

// The bytes that end an entry of an alias list, and those that open an
// override.
constexpr ByteSet kEntrySeparators = ByteSet::of(",;");
constexpr ByteSet kOverrideOpeners = ByteSet::of("([<{~");

// The end of the entry that begins at from in text: its separator, or end
// when the entry runs to end. Its first override opener goes to open
// (npos when there is none). The bytes of text past end may be read.
size_t entryEnd(std::string_view text, size_t from, size_t end, size_t& open) {
  size_t at = firstOfBytes<kEntrySeparators>(text, from, end);
  open = firstOfBytes<kOverrideOpeners>(text, from, at);
  if (open == at) open = std::string_view::npos;
  return at;
}

// The alias of one entry of an alias list, between two separators, with
// the place of its first override opener in entry (npos when none); false
// for an entry without a prefix.
bool aliasOfEntry(std::string_view entry, size_t open, int32_t entity,
                  CtyDatAliasText& alias) {
  std::string_view token = trim(entry);
  if (token.empty()) return false;
  // Blanks and "=" open no override, so the opener lies inside the token.
  const char* end = token.data() + token.size();
  const char* overrides =
      open == std::string_view::npos ? end : entry.data() + open;
  alias.exact = token.front() == '=';
  const char* prefix = token.data() + (alias.exact ? 1 : 0);
  alias.prefix =
      trim(std::string_view(prefix, static_cast<size_t>(overrides - prefix)));
  alias.overrides =
      std::string_view(overrides, static_cast<size_t>(end - overrides));
  alias.entity = entity;
  return !alias.prefix.empty();
}

// The first override opener of an entry, or npos.
size_t overrideOpenOf(std::string_view entry) {
  size_t at = firstOfBytes<kOverrideOpeners>(entry, 0, entry.size());
  return at == entry.size() ? std::string_view::npos : at;
}

// The alias of an entry whose beginning is in cursor.pending.
bool joinedAlias(CtyDatCursor& cursor, std::string_view entry, int32_t entity,
                 CtyDatAliasText& alias) {
  cursor.joined.assign(cursor.pending);
  cursor.joined.append(entry);
  cursor.pending.clear();
  alias.joined = true;
  return aliasOfEntry(cursor.joined, overrideOpenOf(cursor.joined), entity,
                      alias);
}

// The next alias of the alias line in the cursor, up to its ";" (then the
// list is closed and the rest of the line left). An entry that the line
// ends in runs on into the next line: it is kept in pending.
bool nextAliasOfLine(CtyDatCursor& cursor, int32_t entity,
                     CtyDatAliasText& alias) {
  std::string_view line = cursor.line;
  while (cursor.inLine) {
    // The line is a view into the text, which goes on past it: the search
    // may read ahead into the rest.
    const char* bytes = line.data();
    std::string_view rest(
        bytes,
        static_cast<size_t>(cursor.text.data() + cursor.text.size() - bytes));
    size_t from = cursor.at;
    size_t size = line.size();
    size_t open = 0;
    size_t at = entryEnd(rest, from, size, open);
    if (open != std::string_view::npos) open -= from;
    std::string_view entry(bytes + from, at - from);
    if (at == size) {
      cursor.pending.append(entry);
      cursor.inLine = false;
      return false;
    }
    cursor.at = at + 1;
    if (line[at] == ';') {
      cursor.inList = false;
      cursor.inLine = false;
    }
    alias.joined = false;
    bool found = cursor.pending.empty()
                     ? aliasOfEntry(entry, open, entity, alias)
                     : joinedAlias(cursor, entry, entity, alias);
    if (found) return true;
  }
  return false;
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

bool nextCtyDatAlias(CtyDatCursor& cursor, CtyDatScan& cty,
                     CtyDatAliasText& alias) {
  std::string_view text = cursor.text;
  if (cursor.number == 0 && cty.entities.empty()) {
    // Today's file holds an entity in some 960 bytes.
    cty.entities.reserve(text.size() / 768 + 1);
  }
  for (;;) {
    int32_t entity = static_cast<int32_t>(cty.entities.size()) - 1;
    if (nextAliasOfLine(cursor, entity, alias)) return true;
    if (cursor.done) return false;
    if (cursor.from >= text.size()) {
      cursor.done = true;
      cty.cutShort = cursor.inList;
      if (cty.entities.empty()) {
        cty.fault = "no entity of a cty.dat in it";
      } else if (cty.cutShort) {
        cty.fault = "cut short: the alias list of " + cty.entities.back().name +
                    " has no closing \";\"";
      }
      // The last alias of a list cut short.
      if (cursor.inList) {
        alias.joined = true;
        cursor.joined = std::move(cursor.pending);
        cursor.pending.clear();
        return aliasOfEntry(cursor.joined, overrideOpenOf(cursor.joined),
                            entity, alias);
      }
      return false;
    }
    size_t end = text.find('\n', cursor.from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(cursor.from, end - cursor.from);
    cursor.from = end + 1;
    ++cursor.number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trim(line).empty()) continue;
    if (!cursor.inList) {
      if (!readHeader(cty, line)) {
        cty.fault = "line " + std::to_string(cursor.number) +
                    " is no entity header of a cty.dat (eight fields, each "
                    "ended by a colon, and nothing after them)";
        cursor.done = true;
        return false;
      }
      cursor.inList = true;
      continue;
    }
    if (line.front() != ' ' && line.front() != '\t') {
      cty.fault = "line " + std::to_string(cursor.number) +
                  " is no alias line of a cty.dat (these begin with a blank):"
                  " the alias list of " +
                  cty.entities.back().name + " has no closing \";\"";
      cursor.done = true;
      return false;
    }
    cursor.line = line;
    cursor.at = 0;
    cursor.inLine = true;
  }
}

CtyDatScan scanCtyDat(std::string_view text) {
  CtyDatScan cty;
  // Today's file holds some 6 bytes of alias texts in 12 of the file.
  cty.text.reserve(text.size() / 2);
  cty.aliases.reserve(text.size() / 12);
  CtyDatCursor cursor(text);
  CtyDatAliasText alias;
  while (nextCtyDatAlias(cursor, cty, alias)) {
    CtyDatAliasPlace place;
    place.exact = alias.exact;
    place.entity = alias.entity;
    place.prefixAt = static_cast<uint32_t>(cty.text.size());
    place.prefixSize = static_cast<uint32_t>(alias.prefix.size());
    cty.text.append(alias.prefix);
    place.overridesAt = static_cast<uint32_t>(cty.text.size());
    place.overridesSize = static_cast<uint32_t>(alias.overrides.size());
    cty.text.append(alias.overrides);
    cty.aliases.push_back(place);
  }
  return cty;
}

std::string_view aliasContinent(const CtyDatScan& cty,
                                const CtyDatAliasPlace& alias) {
  return aliasContinent(cty, alias.entity,
                        cty.at(alias.overridesAt, alias.overridesSize));
}

std::string_view aliasContinent(const CtyDatScan& cty, int32_t entity,
                                std::string_view overrides) {
  std::string_view continent = trim(enclosed(overrides, '{', '}'));
  if (!continent.empty()) return continent;
  return cty.entities[static_cast<size_t>(entity)].continent;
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
