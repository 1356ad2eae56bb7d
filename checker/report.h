// What fdcheck prints: the result as text for a reader, or as one JSON
// object for a program.
#pragma once

#include <string>
#include <vector>

#include "checker/entry_header.h"
#include "checker/rules.h"

/// The own call, part, year, station kind and period; the table of the six
/// bands with totals and score; then every flagged QSO and every warning
/// with its line in the file, call and reason; then under "Header:" each of
/// header, the notes on the written entry's header, as "TAG: REASON", and
/// under "Log:" each note on the log as a whole (logNotes) as "REASON:
/// TEXT" (no heading where there is no note).
std::string resultText(const CheckResult& result,
                       const std::vector<HeaderNote>& header);

/// One JSON object, ended by a line feed: call, part, year, station, the
/// bands from 160 to 10 m, the totals and score, the flagged QSOs and the
/// warnings in log order (each {"qso", "line", "call", "reason", "time"
/// as "YYYY-MM-DD HH:MM" or "" for a malformed QSO, "band" as its label or
/// "", "sent" and "received" as the RST and serial logged, and for a
/// duplicate "repeats", the line of the QSO it repeats}),
/// "header": the notes of header as objects {"tag", "reason", "text"}
/// ("repeated" with "lines" before "text"),
/// "log": the notes on the log as a whole (logNotes) as objects {"reason",
/// "text"}, "dropped" with its "count", "period": {"start", "end"} in UTC as
/// "YYYY-MM-DD HH:MM", and "hours": for each band in the order of "bands",
/// the QSOs that passed by the hour of the period, 24 counts from its start,
/// and "messages": every note above as {"code", "values"} for a reader that
/// words them itself (the header's, the log's, then each flagged QSO and
/// each warning in log order). A header note's code is its reason,
/// "missing" and "repeated" with the tag in lower case after a hyphen
/// ("missing-category-power"); its values are "tag" and what it names
/// ("lines", "count", "line", "value", "contest"). A log note's code is its
/// reason, with what it counts or names; a QSO's is its reason, with
/// "qso", "line", "call" and for a duplicate "repeats".
std::string resultJson(const CheckResult& result,
                       const std::vector<HeaderNote>& header);

/// A JSON string literal of text: quotes, backslashes and control
/// characters escaped; bytes that are no UTF-8 become U+FFFD.
std::string jsonString(std::string_view text);

/// fdcheck's refusal as one JSON object, ended by a line feed:
/// {"error": {"code", "values"}}, values as resultJson writes a message's.
std::string refusalJson(std::string_view code,
                        const std::vector<NoteValue>& values);
