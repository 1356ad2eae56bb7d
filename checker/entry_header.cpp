/*
 * Matches CONTEST values against a fixed table of Field Day names and brings a log's header in
 * line with the entry to be written. takeEntryTags changes the log itself, its own call and
 * station kind included, so it has to run before the log is settled and scored. keptContest and
 * headerNotes only read: both judge the log's first CONTEST line, while headerNotes looks for the
 * class tags in the written lines instead.
 */
#include "checker/entry_header.h"

#include <algorithm>

#include "checker/text.h"

namespace {

struct KnownName {
  const char* name;  ///< in upper case
  FieldDayName says;
};
// Compared with a value already put in capitals, so a small letter in a name here would keep it
// from matching.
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

/// The header tags that the entry is settled by.
constexpr std::string_view kEntryTags[] = {"CALLSIGN", "CATEGORY-STATION",
                                           "CONTEST", "CATEGORY-MODE"};

/// A class tag the organiser places the entry by, and how to give it.
struct ClassTag {
  const char* tag;
  const char* text;
};
constexpr ClassTag kClassTags[] = {
    {"CATEGORY-OPERATOR",
     "The entry does not say who operated; give --operator SINGLE-OP, "
     "MULTI-OP or CHECKLOG, or a CATEGORY-OPERATOR line in the --header "
     "file."},
    {"CATEGORY-POWER",
     "The entry does not say its power; give --power QRP, LOW or HIGH, or a "
     "CATEGORY-POWER line in the --header file."},
};

/// The value of the log's first CONTEST line, or nullptr when it has none.
const std::string* logContest(const ContestLog& log) {
  auto first =
      std::find_if(log.header.begin(), log.header.end(),
                   [](const HeaderTag& h) { return h.tag == "CONTEST"; });
  // Points into log.header, so it holds only until that vector changes.
  return first == log.header.end() ? nullptr : &first->value;
}

}  // namespace

FieldDayName fieldDayName(std::string_view contest) {
  std::string name = upperCase(trimmed(contest));
  for (const KnownName& k : kFieldDayNames) {
    // The whole name must match: " fd cw " gives cw, but "FD CW 2" gives none.
    if (name == k.name) return k.says;
  }
  return FieldDayName::none;
}

std::string keptContest(const ContestLog& log, ContestPart part) {
  const std::string* contest = logContest(log);
  if (contest == nullptr) return {};
  FieldDayName says = fieldDayName(*contest);
  FieldDayName scored =
      part == ContestPart::cw ? FieldDayName::cw : FieldDayName::ssb;
  // A log that names FD SSB but is scored as CW gives empty; FIELDDAY-REGION-1 is kept for either
  // part.
  return says == FieldDayName::anyPart || says == scored ? *contest
                                                         : std::string();
}

void takeEntryTags(const std::vector<HeaderTag>& tags, ContestLog& log) {
  for (std::string_view tag : kEntryTags) {
    auto ofTag = [tag](const HeaderTag& h) { return h.tag == tag; };
    auto last = std::find_if(tags.rbegin(), tags.rend(), ofTag);
    if (last == tags.rend()) continue;
    auto first = std::find_if(log.header.begin(), log.header.end(), ofTag);
    // An index, since erasing and inserting invalidate iterators. No line of the tag stands before
    // it, so the erase does not shift it; without such a line it is the end. With CONTEST,
    // CALLSIGN, NAME, CALLSIGN and two new CALLSIGN lines it is 1, and they go in at 1 and 2,
    // before NAME.
    auto at = first - log.header.begin();
    std::erase_if(log.header, ofTag);
    for (const HeaderTag& h : tags) {
      if (ofTag(h)) log.header.insert(log.header.begin() + at++, h);
    }
    if (tag == "CALLSIGN") log.ownCall = upperCase(last->value);
    if (tag == "CATEGORY-STATION") {
      log.stationKind = stationKindOfText(last->value);
    }
  }
}

std::vector<HeaderNote> headerNotes(const ContestLog& log,
                                    const std::vector<HeaderTag>& written) {
  std::vector<HeaderNote> notes;
  const std::string* contest = logContest(log);
  if (contest != nullptr && !contest->empty() &&
      fieldDayName(*contest) == FieldDayName::none) {
    notes.push_back({"CONTEST", "other-contest",
                     "The log names the contest " + *contest +
                         ", not the Field Day; check that it is the right "
                         "log."});
  }
  for (const ClassTag& c : kClassTags) {
    // A line of the tag with an empty value still counts as missing.
    bool given = std::any_of(
        written.begin(), written.end(),
        [&](const HeaderTag& h) { return h.tag == c.tag && !h.value.empty(); });
    if (!given) notes.push_back({c.tag, "missing", c.text});
  }
  return notes;
}
