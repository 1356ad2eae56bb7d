/*
 * Decides which line of a log's header counts for a tag. isKnownValue judges a value by the rule
 * of its tag, entryTag stops at the first line that passes, and takeHeaderStation stores what two
 * of the tags say in the log.
 */
#include "checker/entry_tags.h"

#include "checker/text.h"
#include "common/one_of.h"

namespace {

struct KnownName {
  const char* name;  ///< in upper case
  FieldDayName says;
};
constexpr KnownName kFieldDayNames[] = {
    {"FD CW", FieldDayName::cw},
    {"FD SSB", FieldDayName::ssb},
    {"IARU-FD-R1-DARC-CW", FieldDayName::cw},
    {"IARU-FD-R1-DARC-SSB", FieldDayName::ssb},
    {"IARU-R1-FIELD-DAY-CW", FieldDayName::cw},
    {"IARU-R1-FIELD-DAY-SSB", FieldDayName::ssb},
    {"FIELDDAY-REGION-1", FieldDayName::anyPart},
    {"DARC-FIELDDAY", FieldDayName::anyPart},
};

/// The CATEGORY-MODE words that name a part.
constexpr std::string_view kPartModes[] = {"CW", "SSB", "PH"};

}  // namespace

bool isEntryTag(std::string_view tag) { return isOneOf(tag, kEntryTags); }

FieldDayName fieldDayName(std::string_view contest) {
  std::string name = upperCase(trimmed(contest));
  for (const KnownName& k : kFieldDayNames) {
    if (name == k.name) return k.says;
  }
  return FieldDayName::none;
}

bool isKnownValue(std::string_view tag, std::string_view value) {
  if (tag == "CALLSIGN") return isCall(upperCase(value));
  if (tag == "CATEGORY-STATION") {
    return stationKindOfText(value) != StationKind::unstated;
  }
  if (tag == "CONTEST") return fieldDayName(value) != FieldDayName::none;
  if (tag == "CATEGORY-MODE") {
    return isOneOf(upperCase(trimmed(value)), kPartModes);
  }
  // Any other tag has no known value, so entryTag gives nullptr for it whatever its lines hold.
  return false;
}

// The result points into header and is good only until that vector changes.
const HeaderTag* entryTag(const std::vector<HeaderTag>& header,
                          std::string_view tag) {
  for (const HeaderTag& h : header) {
    if (h.tag == tag && isKnownValue(tag, h.value)) return &h;
  }
  return nullptr;
}

// Both fields are set even when no line counts, so calling it again after the header changed
// leaves no call or kind of the earlier header behind.
void takeHeaderStation(ContestLog& log) {
  const HeaderTag* call = entryTag(log.header, "CALLSIGN");
  log.ownCall = call == nullptr ? std::string() : upperCase(call->value);
  const HeaderTag* station = entryTag(log.header, "CATEGORY-STATION");
  log.stationKind = station == nullptr ? StationKind::unstated
                                       : stationKindOfText(station->value);
}
