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
/// warnings in log order (each {"qso", "line", "call", "reason"}),
/// "header": the notes of header as objects {"tag", "reason", "text"}
/// ("repeated" with "lines" before "text"),
/// "log": the notes on the log as a whole (logNotes) as objects {"reason",
/// "text"}, "dropped" with its "count", "period": {"start", "end"} in UTC as
/// "YYYY-MM-DD HH:MM", and "hours": for each band in the order of "bands",
/// the QSOs that passed by the hour of the period, 24 counts from its start.
std::string resultJson(const CheckResult& result,
                       const std::vector<HeaderNote>& header);

/// A JSON string literal of text: quotes, backslashes and control
/// characters escaped; bytes that are no UTF-8 become U+FFFD.
std::string jsonString(std::string_view text);
