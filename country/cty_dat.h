// The country file cty.dat of today's contest loggers. Each entity stands on
// a header line of eight colon-ended fields (name, CQ zone, ITU zone,
// continent, latitude, longitude, UTC offset, main prefix with "*" in front
// for an entity on the WAE list only), followed by its aliases separated by
// "," and closed by ";". An alias is a prefix, or with "=" in front a whole
// call, followed by optional overrides: (CQ zone) [ITU zone] <lat/long>
// {continent} ~UTC offset~. Loggers classify a call by its exact alias, else
// by the longest prefix alias that begins it.
//
// This reader only parses: it keeps every entity and every alias as the file
// has them, in file order, and leaves lookups and selections to its users.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The largest cty.dat its readers take, far above today's (some 330 KB): a
/// larger file is refused before it is read.
constexpr std::size_t kMaxCtyDatBytes = std::size_t{16} << 20;

/// One entity of cty.dat, as its header line gives it.
struct CtyDatEntity {
  std::string name;        ///< the entity's name
  std::string cqZone;      ///< two digits
  std::string ituZone;     ///< two digits
  std::string continent;   ///< "EU", "AS", "AF", "NA", "SA" or "OC"
  std::string mainPrefix;  ///< without the "*"
  bool waeOnly = false;    ///< "*" before the main prefix
};

/// One alias of an entity's list, with its overrides applied.
struct CtyDatAlias {
  std::string prefix;   ///< the prefix, or the whole call when exact
  bool exact = false;   ///< "=" in front: this call only
  std::string cqZone;   ///< two digits: the "(nn)" override, else the entity's
  std::string ituZone;  ///< two digits: the "[nn]" override, else the entity's
  std::string continent;  ///< the "{XX}" override, else the entity's
  int entity = 0;         ///< index into CtyDatFile::entities
};

/// A whole cty.dat as parsed, nothing selected or left out.
struct CtyDatFile {
  std::vector<CtyDatEntity> entities;  ///< in file order
  /// Every alias of every list in file order, repeats and aliases with "/"
  /// included; none with an empty prefix.
  std::vector<CtyDatAlias> aliases;
  /// The text ended inside an alias list, before its ";": a file cut short.
  bool cutShort = false;
  /// Why the text is no whole cty.dat, as the end of a message after the
  /// file's name; empty when it is one. See readCtyDat.
  std::string fault;
};

/// One alias as scanCtyDat keeps it: its prefix and its overrides as places
/// in CtyDatScan::text.
struct CtyDatAliasPlace {
  uint32_t prefixAt = 0;       ///< the prefix, or the whole call when exact
  uint32_t prefixSize = 0;     ///< never 0
  uint32_t overridesAt = 0;    ///< what follows the prefix: "(14){EU}", ...
  uint32_t overridesSize = 0;  ///< 0 when there is none
  int32_t entity = 0;          ///< index into CtyDatScan::entities
  bool exact = false;          ///< "=" in front: this call only
};

/// A whole cty.dat in a lean form: the same entities, aliases, cutShort and
/// fault as readCtyDat gives, each alias as places in one text instead of
/// strings of its own, so that the 27,000 aliases of today's file take one
/// block of memory.
struct CtyDatScan {
  std::vector<CtyDatEntity> entities;     ///< in file order
  std::vector<CtyDatAliasPlace> aliases;  ///< in file order
  std::string text;                       ///< the aliases' texts
  bool cutShort = false;                  ///< as CtyDatFile::cutShort
  std::string fault;                      ///< as CtyDatFile::fault

  /// The text of a place.
  std::string_view at(uint32_t from, uint32_t size) const {
    return std::string_view(text).substr(from, size);
  }
};

/// Reads cty.dat's text as readCtyDat does, into the lean form.
CtyDatScan scanCtyDat(std::string_view text);

/// One alias as nextCtyDatAlias gives it.
struct CtyDatAliasText {
  std::string_view prefix;     ///< never empty
  std::string_view overrides;  ///< what follows the prefix: "(14){EU}", ...
  int32_t entity = 0;          ///< index into the entities read so far
  bool exact = false;          ///< "=" in front: this call only
  /// The alias ran on over a line end: its texts are views into the
  /// cursor, valid until the next call, not into the file's text.
  bool joined = false;
};

/// A reading of cty.dat's text one alias at a time, for users that keep
/// less than every alias. Make it with the text (which must outlive it)
/// and call nextCtyDatAlias until it gives false.
struct CtyDatCursor {
  explicit CtyDatCursor(std::string_view of) : text(of) {}

  std::string_view text;
  size_t from = 0;        ///< where the next line begins
  int number = 0;         ///< the number of the line last read
  std::string_view line;  ///< the alias line being read, from `at` on
  size_t at = 0;
  bool inLine = false;  ///< line has entries not yet given
  bool inList = false;  ///< between an entity's header and its ";"
  bool done = false;
  std::string pending;  ///< the beginning of an entry that a line ended in
  std::string joined;   ///< the text of the last alias with joined set
};

/// The next alias of the text in file order, as scanCtyDat keeps them, into
/// alias; false at the end. The entities, cutShort and fault go to cty as
/// scanCtyDat sets them (cty.text and cty.aliases stay untouched); the
/// fault is set, and every alias given, once it gives false.
bool nextCtyDatAlias(CtyDatCursor& cursor, CtyDatScan& cty,
                     CtyDatAliasText& alias);

/// The continent of an alias: its "{XX}" override, else its entity's.
std::string_view aliasContinent(const CtyDatScan& cty,
                                const CtyDatAliasPlace& alias);
/// The same for an alias of that entity and those overrides.
std::string_view aliasContinent(const CtyDatScan& cty, int32_t entity,
                                std::string_view overrides);

/// Reads cty.dat's text (lines ended by LF or CR LF); blank lines are
/// skipped. Outside an alias list every line is an entity's header line: it
/// begins in column 1 and holds eight fields, each ended by a colon, with
/// nothing but blanks after the eighth. Inside a list every line is an alias
/// line and begins with a blank. An alias list that the text ends before its
/// ";" keeps its last alias and sets cutShort. The fault says the first of:
/// a line that is not what its place needs (the reading stops before it), no
/// entity at all, a list cut short. Another file given in cty.dat's place
/// (TAVO's FD.CTY, whose header lines carry their aliases after the eighth
/// colon, a log, random bytes) would be taken for a cty.dat with few
/// entities, and its calls for other countries: its users refuse it.
CtyDatFile readCtyDat(std::string_view text);
