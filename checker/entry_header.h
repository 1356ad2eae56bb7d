// The header of the entry fdcheck writes, as the organiser reads it: which
// CONTEST names are the Field Day's, and what the header as written still
// lacks or has wrong, which the report lists so that the entrant puts it
// right before the upload.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/log.h"
#include "checker/rules.h"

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

/// The log's CONTEST value that the written entry keeps: the first CONTEST
/// line of the log when it is a Field Day name of no part or of part; else
/// empty, and the entry gets the default name of part.
std::string keptContest(const ContestLog& log, ContestPart part);

/// Puts the tags of a header file that decide the entry (CALLSIGN,
/// CATEGORY-STATION, CONTEST, CATEGORY-MODE) into log's header, each
/// instead of the log's lines of that tag, where the first of them stood;
/// the log's own call and station kind follow them as a reader of the
/// written entry takes them (the last line of the tag). So the log is
/// scored as the entry is written. The other tags change nothing here.
void takeEntryTags(const std::vector<HeaderTag>& tags, ContestLog& log);

/// One thing the written header lacks or has wrong.
struct HeaderNote {
  std::string tag;     ///< the header tag, "CATEGORY-POWER"
  const char* reason;  ///< "missing" or "other-contest"
  std::string text;    ///< one English sentence saying what to do
};

/// The notes on an entry of log whose written header lines are written (in
/// their order, as cabrilloHeader gives them), in this order:
///  - CONTEST other-contest: the log's first CONTEST line that names
///    something names no Field Day (a log of another contest given by
///    mistake);
///  - CATEGORY-OPERATOR missing, CATEGORY-POWER missing: no line of the tag
///    with a value in written.
/// Empty when all is well.
std::vector<HeaderNote> headerNotes(const ContestLog& log,
                                    const std::vector<HeaderTag>& written);
