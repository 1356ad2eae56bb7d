// The header of the entry fdcheck writes, as the organiser reads it: which
// CONTEST names are the Field Day's, and what the header as written still
// lacks or has wrong, which the report lists so that the entrant puts it
// right before the upload.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/entry_tags.h"
#include "checker/log.h"
#include "checker/rules.h"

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
