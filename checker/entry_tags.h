// The four header tags of a Cabrillo log that the entry is settled by
// (CALLSIGN, CATEGORY-STATION, CONTEST, CATEGORY-MODE), and the one rule
// for a tag that stands more than once: the first line whose value is one
// the tag knows counts, and an empty or unknown line never does, before it
// or after it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "checker/log.h"

/// The tags the entry is settled by, in the order notes name them.
inline constexpr std::string_view kEntryTags[] = {
    "CALLSIGN", "CATEGORY-STATION", "CONTEST", "CATEGORY-MODE"};

/// True for one of kEntryTags.
bool isEntryTag(std::string_view tag);

/// What a CONTEST value says of the Field Day.
enum class FieldDayName : uint8_t {
  none,     ///< another contest, or no name at all
  anyPart,  ///< the Field Day, no part named
  cw,       ///< the Field Day's CW part
  ssb       ///< the Field Day's SSB part
};

/// The Field Day name contest is, in any case, without the blanks around
/// it: "FD CW", "FD SSB", "IARU-FD-R1-DARC-CW", "IARU-FD-R1-DARC-SSB",
/// "IARU-R1-FIELD-DAY-CW", "IARU-R1-FIELD-DAY-SSB", or with no part
/// "FIELDDAY-REGION-1" and "DARC-FIELDDAY".
FieldDayName fieldDayName(std::string_view contest);

/// True when value is one that the entry tag tag knows: a call (isCall, in
/// any case) for CALLSIGN; PORTABLE or FIXED for CATEGORY-STATION; a Field
/// Day name for CONTEST; CW, SSB or PH for CATEGORY-MODE (any case). False
/// for any other tag.
bool isKnownValue(std::string_view tag, std::string_view value);

/// The first line of tag in header whose value is known (isKnownValue), or
/// nullptr when none is.
const HeaderTag* entryTag(const std::vector<HeaderTag>& header,
                          std::string_view tag);

/// Sets the own call and station kind of a Cabrillo log from its header:
/// its CALLSIGN in upper case (empty without one) and the kind that its
/// CATEGORY-STATION names (unstated without one), each by entryTag.
void takeHeaderStation(ContestLog& log);
