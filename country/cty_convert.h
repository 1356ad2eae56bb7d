// From today's country file cty.dat to the one-line FD.CTY that TAVO reads.
// fdcty converts the prefix aliases of cty.dat (exact calls and aliases with
// "/" have no place in FD.CTY); cty.dat classifies a call by the longest of
// them that begins it. The written lines make TAVO's reader and classifier
// give the same answer to "is it European": European aliases on lines of a
// European zone, and the non-European aliases that begin with a European one
// on look-alike lines.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "country/cty_dat.h"

/// A prefix alias of cty.dat as fdcty converts it, its overrides applied.
struct FdCtyPrefix {
  std::string prefix;     ///< the alias without its overrides
  std::string cqZone;     ///< two digits, the entity's or "(nn)"
  std::string continent;  ///< the entity's or "{XX}"
  int entity = 0;         ///< index into FdCtySource::entities
};

/// What fdcty converts of a cty.dat (the parsed CtyDatFile): the entities,
/// the unique prefix aliases, and what is left out.
struct FdCtySource {
  std::vector<CtyDatEntity> entities;  ///< in file order
  std::vector<FdCtyPrefix> aliases;  ///< prefix aliases, in file order, unique
  /// Whether each alias prefix is European (continent EU).
  std::map<std::string, bool, std::less<>> european;
  int exactCalls = 0;                     ///< "=" entries, left out
  int duplicateAliases = 0;               ///< repeats; the first one counts
  std::vector<std::string> slashAliases;  ///< aliases with "/", left out
  bool cutShort = false;  ///< the text ended inside an alias list
  std::string fault;      ///< CtyDatFile::fault: why it is no whole cty.dat
};

/// Reads cty.dat's text with readCtyDat and keeps what fdcty converts.
FdCtySource readFdCtySource(std::string_view text);

/// True when the longest alias of cty that begins call is European.
bool ctyIsEuropean(const FdCtySource& cty, std::string_view call);

/// The one-line country file and what went into it.
struct FdCty {
  std::vector<std::string> lines;  ///< code page 437, without line ends
  int europeanEntries = 0;         ///< prefixes on European lines
  int lookAlikeEntries = 0;        ///< prefixes on look-alike lines
  /// Entries left out because they need more than 6 characters.
  std::vector<std::string> overLong;
  /// European aliases left out because they hold "AS" or "NA".
  std::vector<std::string> notOnEuropeanLine;
  /// Non-European aliases written as their one-character extensions; a call
  /// that is nothing but such an alias is classified by the shorter
  /// European alias.
  std::vector<std::string> extended;
};

/// Builds the lines of FD.CTY from cty.
FdCty convertCty(const FdCtySource& cty);

/// A call that TAVO and cty.dat classify differently.
struct CheckDifference {
  std::string call;          ///< the call as checked
  bool ctyEuropean = false;  ///< cty.dat's answer
  bool fdEuropean = false;   ///< TAVO's answer on the written lines
};

struct SelfCheck {
  int callsChecked = 0;                      ///< calls classified both ways
  std::vector<CheckDifference> differences;  ///< every call that differs
};

/// Every alias, and every alias followed by each one-character extension
/// (A-Z, 0-9, "/"), classified by TAVO's reader and classifier on fd.lines
/// and by cty's longest-alias rule. An alias written as its extensions (as a
/// call of its own it would be European) is checked through them only. A text
/// that ends in "/" is checked as a call with as many letters after the slash
/// as before it, as TAVO looks such a call up as it stands.
SelfCheck selfCheck(const FdCtySource& cty, const FdCty& fd);
