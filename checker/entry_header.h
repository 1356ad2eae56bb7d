// The header of the entry fdcheck writes, as the organiser reads it: the
// lines of a --header file, the tags that decide the entry, the header as
// written (made once per run, for the written entry and the notes), and
// what it still lacks or has wrong, which the report lists so that the
// entrant puts it right before the upload.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/entry_tags.h"
#include "checker/log.h"
#include "checker/rules.h"

/// Reads the lines "TAG: value" of a header file; blank lines are passed
/// over. False, with error naming the line, for a line that holds a
/// control character (firstControlAt), that is no such tag, that is a line
/// of the log's structure (START-OF-LOG, END-OF-LOG, QSO, X-QSO), that sets
/// a tag the writer works out (CLAIMED-SCORE, CREATED-BY), a CALLSIGN
/// that is no call (isCall), as --call refuses it, or a second line of a
/// tag that decides the entry (kEntryTags).
bool readHeaderTags(std::string_view text, std::vector<HeaderTag>& tags,
                    std::string& error);

/// The header lines of the Cabrillo text after START-OF-LOG: CONTEST (the
/// log's own when it is a Field Day name of no part or of the part scored,
/// keptContest; else IARU-FD-R1-DARC-CW or -SSB), CALLSIGN, CATEGORY-MODE,
/// CATEGORY-STATION, the log's other header tags, CLAIMED-SCORE and
/// CREATED-BY; each tag of replace stands instead of the lines of that tag
/// (or is added before CLAIMED-SCORE), but for the tags that decide the
/// entry (kEntryTags), which are written as it was scored, once each.
/// Control characters of the log's lines are dropped from them.
std::vector<HeaderTag> cabrilloHeader(const ContestLog& log,
                                      const CheckResult& result,
                                      const std::vector<HeaderTag>& replace,
                                      std::string_view createdBy);

/// The log's CONTEST value that the written entry keeps: the one that
/// counts (entryTag) when it is a Field Day name of no part or of part;
/// else empty, and the entry gets the default name of part.
std::string keptContest(const ContestLog& log, ContestPart part);

/// Puts the tags of a header file that decide the entry (kEntryTags, each
/// given once) into log's header, each instead of the log's lines of that
/// tag, where the first of them stood; the log's own call and station kind
/// follow them (takeHeaderStation). So the log is settled by them before
/// it is scored, below what the command line sets. The other tags change
/// nothing here.
void takeEntryTags(const std::vector<HeaderTag>& tags, ContestLog& log);

/// One thing the written header lacks or has wrong.
struct HeaderNote {
  std::string tag;     ///< the header tag, "CATEGORY-POWER"
  const char* reason;  ///< "other-contest", "repeated" or "missing"
  std::string text;    ///< one English sentence saying what to do
  /// The log's lines of the tag that hold a value ("repeated" only).
  std::vector<int> lines{};
  /// What text names, by name: "contest" (other-contest); "count", and
  /// "line" and "value" of the line that counts (repeated).
  std::vector<NoteValue> values{};
};

/// The notes on an entry of log whose written header lines are written (in
/// their order, as cabrilloHeader gives them), in this order:
///  - CONTEST other-contest: no CONTEST line of the log names the Field
///    Day, and one names something (a log of another contest given by
///    mistake);
///  - TAG repeated, for each of kEntryTags that stands on more than one of
///    the log's lines with a value (only one counts, entryTag);
///  - CATEGORY-OPERATOR missing, CATEGORY-POWER missing: no line of the tag
///    with a value in written.
/// Empty when all is well.
std::vector<HeaderNote> headerNotes(const ContestLog& log,
                                    const std::vector<HeaderTag>& written);
